// The desktop window: an SDL2 window with an OpenGL ES 2 context. Sized to the 768 x 1024
// portrait design, scaled down to fit a smaller screen; resizable; on high-DPI screens the
// drawable (what GL draws into, and what the game's frame size follows) has more pixels than the
// window has points.
#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace ve::desktop {

struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

// The largest size with the design's 3:4 aspect that fits the usable screen area, never larger
// than the design size itself (768 x 1024) and never smaller than 1 x 1.
PixelSize fitWindowSize(int screenW, int screenH);

struct WindowOptions {
    std::string title = "Velvet Parlor";
    PixelSize size;      // in screen points; 0 x 0 fits the screen
    bool vsync = true;
};

// Starts SDL's video and event subsystems. The X error rule below is put in place first, so that
// SDL keeps it as the process's handler and puts it back when its video shuts down: an error
// that arrives while SDL_Quit closes its X connections (a wake-up message to the window that has
// just closed) is then logged instead of ending a game that already quit cleanly. False with
// SDL's reason when video cannot start.
bool startVideo(std::string* error);

class DesktopWindow {
public:
    // Needs SDL's video subsystem initialised. Null with a reason when no window or no OpenGL ES 2
    // context can be made.
    static std::unique_ptr<DesktopWindow> open(const WindowOptions& o, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    PixelSize drawableSize() const;
    PixelSize windowSize() const;
    unsigned id() const;
    SDL_Window* sdlWindow() const { return window_; }
    // True when the swap waits for the display's refresh; otherwise the caller paces frames.
    bool hasVsync() const { return vsync_; }
    // Drops the GL context and makes a new one: every GPU object is gone afterwards, exactly as
    // after a device's context loss. False (with the old context kept) if no new one can be made.
    bool recreateContext(std::string* error);
    void swap();
    // GL_RENDERER / GL_VERSION of the current context, for the start-up line.
    std::string describeContext() const;

private:
    DesktopWindow() = default;
    bool makeContext(std::string* error);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool wantVsync_ = true, vsync_ = false;
};

}  // namespace ve::desktop
