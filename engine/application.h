// The application object the platform notifies at launch and around background/foreground,
// and the shared GL view whose frame size is the drawing surface's size.
#pragma once
#include "engine/base.h"

namespace ve {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* sharedApplication();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Starts the application: runs applicationDidFinishLaunching once.
    int run();
    bool hasLaunched() const { return launched_; }

private:
    bool launched_ = false;
};

class GLView {
public:
    static GLView& shared();
    void setFrameSize(float w, float h);
    Size getFrameSize() const { return frame_; }
    bool isAttached() const { return attached_; }
    void setAttached(bool a) { attached_ = a; }

private:
    Size frame_{0, 0};
    bool attached_ = false;
};

}  // namespace ve
