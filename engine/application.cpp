#include "engine/application.h"

#include "engine/director.h"

namespace ve {
namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::sharedApplication() { return g_app; }

int Application::run() {
    if (launched_) return 0;
    launched_ = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

GLView& GLView::shared() {
    static GLView* v = new GLView();
    return *v;
}

void GLView::setFrameSize(float w, float h) {
    frame_ = {w, h};
    Director::instance().setFrameSize(frame_);
}

}  // namespace ve
