// The application object: launch steps, background and foreground.
#pragma once
#include "engine/application.h"

class AppDelegate : public ve::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr const char* kMusic = "sound 1 (bg_sound) (2).mp3";
};
