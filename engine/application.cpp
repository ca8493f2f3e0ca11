/*
 * Tracks the most recently constructed Application, launches it once, and hands the drawing
 * surface's frame size on to the Director.
 */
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
Application* Application::current() { return g_app; }

int Application::run() {
    // Later calls return 0 without launching, whatever the first one returned.
    if (launched_) return 0;
    launched_ = true;
    return onLaunch() ? 0 : 1;
}

DrawingSurface& DrawingSurface::instance() {
    static DrawingSurface* v = new DrawingSurface();
    return *v;
}

void DrawingSurface::setFrameSize(float w, float h) {
    frame_ = {w, h};
    Director::instance().setFrameSize(frame_);
}

}  // namespace ve
