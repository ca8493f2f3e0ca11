// The application object: launch steps, background and foreground.
#pragma once
#include "engine/application.h"

class GameApp : public ve::Application {
public:
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;

    static constexpr const char* kMusic = "sound 1 (bg_sound) (2).mp3";
};
