// What the desktop window's events mean to the game: the left mouse button is the finger
// (touch id 0), Escape and Backspace are the back key, minimising is going to the background.
// The translator is pure bookkeeping over SDL events, so it is tested without a window.
#pragma once
#include <optional>

#include <SDL2/SDL_events.h>

namespace ve::desktop {

enum class HostEventKind {
    TouchBegin,
    TouchMove,
    TouchEnd,
    Back,
    Background,
    Foreground,
    Resize,        // the drawable changed size (read it from the window)
    Quit,
    Screenshot,    // F12
    ReloadGraphics // F5: drop and re-create the GL context, as a device does after a loss
};

struct HostEvent {
    HostEventKind kind;
    float x = 0, y = 0;  // touches: drawable pixels, origin top left, y down
};

class InputTranslator {
public:
    // Window points to drawable pixels (2 on a typical high-DPI screen).
    void setPixelRatio(float rx, float ry) { rx_ = rx; ry_ = ry; }
    // The drawable's size in pixels; touches are kept inside it, as a finger stays on the screen.
    void setDrawableSize(int w, int h) { w_ = w; h_ = h; }
    std::optional<HostEvent> translate(const SDL_Event& e);
    bool fingerDown() const { return down_; }
    bool inBackground() const { return background_; }

private:
    HostEvent touch(HostEventKind k, int x, int y);
    float rx_ = 1, ry_ = 1;
    int w_ = 0, h_ = 0;
    bool down_ = false, background_ = false;
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace ve::desktop
