// The application object the platform notifies at launch and around background/foreground,
// and the drawing surface whose frame size is the size the platform draws into.
#pragma once
#include "engine/base.h"

namespace ve {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* current();

    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;

    // Starts the application: runs onLaunch once.
    int run();
    bool hasLaunched() const { return launched_; }

private:
    bool launched_ = false;
};

class DrawingSurface {
public:
    static DrawingSurface& instance();
    void setFrameSize(float w, float h);
    Size getFrameSize() const { return frame_; }
    bool isAttached() const { return attached_; }
    void setAttached(bool a) { attached_ = a; }

private:
    Size frame_{0, 0};
    bool attached_ = false;
};

}  // namespace ve
