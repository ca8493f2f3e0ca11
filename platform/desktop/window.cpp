#include "platform/desktop/window.h"

#include <SDL2/SDL.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"

#ifdef VELVET_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace ve::desktop {
namespace {
constexpr int kDesignW = 768, kDesignH = 1024;

#ifdef VELVET_HAVE_X11
int (*previousXHandler)(Display*, XErrorEvent*) = nullptr;

// Xlib's own handler ends the process on any error. A request about a window that is already
// gone is harmless (SDL's wake-up message can reach the window just as it closes at quit, and
// the game would then end with a failure after quitting cleanly): it is logged and the game goes
// on. Any other error is handled as before.
int onXError(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        char text[160] = "";
        XGetErrorText(d, e->error_code, text, sizeof text);
        logAs(LogLevel::Warning, LogCategory::Host, "X error ignored: %s (request %d, resource 0x%lx)", text,
              int(e->request_code), static_cast<unsigned long>(e->resourceid));
        return 0;
    }
    return previousXHandler ? previousXHandler(d, e) : 0;
}

bool xHandlerInstalled = false;

void keepXErrorsFromEndingTheGame() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (xHandlerInstalled || !driver || std::strcmp(driver, "x11") != 0) return;
    previousXHandler = XSetErrorHandler(onXError);
    xHandlerInstalled = true;
}

// Before SDL's video starts: SDL saves the handler it finds and restores it at quit. Harmless
// when SDL picks another video driver (no Xlib call ever reaches it then).
void keepXErrorsFromEndingTheGameBeyondQuit() {
    if (xHandlerInstalled) return;
    previousXHandler = XSetErrorHandler(onXError);
    xHandlerInstalled = true;
}
#else
void keepXErrorsFromEndingTheGame() {}
void keepXErrorsFromEndingTheGameBeyondQuit() {}
#endif

void setEs2Attributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No alpha in the window: a compositor would otherwise show the desktop through the game.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
}  // namespace

bool startVideo(std::string* error) {
    keepXErrorsFromEndingTheGameBeyondQuit();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

PixelSize fitWindowSize(int screenW, int screenH) {
    double s = 1.0;
    if (screenW > 0) s = std::min(s, double(screenW) / kDesignW);
    if (screenH > 0) s = std::min(s, double(screenH) / kDesignH);
    // Floor, not round: a rounded-up size could be one pixel taller than the screen.
    int w = std::max(1, int(std::floor(kDesignW * s + 1e-9)));
    int h = std::max(1, int(std::floor(kDesignH * s + 1e-9)));
    return {w, h};
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& o, std::string* error) {
    PixelSize size = o.size;
    if (size.w <= 0 || size.h <= 0) {
        SDL_Rect usable{0, 0, kDesignW, kDesignH};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        size = fitWindowSize(usable.w, usable.h);
    }
    std::string why;
    for (bool forceEgl : {false, true}) {
        // Some X servers offer OpenGL ES only through EGL, not through GLX.
        if (forceEgl) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        setEs2Attributes();
        std::unique_ptr<DesktopWindow> win(new DesktopWindow());
        win->wantVsync_ = o.vsync;
        win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                        size.h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!win->window_) {
            why = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        if (win->makeContext(&why)) {
            keepXErrorsFromEndingTheGame();
            return win;
        }
    }
    if (error) *error = why;
    return nullptr;
}

bool DesktopWindow::makeContext(std::string* error) {
    SDL_GLContext c = SDL_GL_CreateContext(window_);
    if (!c) {
        if (error) *error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
        return false;
    }
    context_ = c;
    SDL_GL_MakeCurrent(window_, c);
    vsync_ = wantVsync_ && SDL_GL_SetSwapInterval(1) == 0;
    if (!wantVsync_) SDL_GL_SetSwapInterval(0);
    return true;
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

PixelSize DesktopWindow::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.w, &s.h);
    return s;
}

PixelSize DesktopWindow::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.w, &s.h);
    return s;
}

unsigned DesktopWindow::id() const { return SDL_GetWindowID(window_); }

bool DesktopWindow::recreateContext(std::string* error) {
    void* old = context_;
    SDL_GL_MakeCurrent(window_, nullptr);
    context_ = nullptr;
    if (!makeContext(error)) {
        context_ = old;
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(old));
        return false;
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(old));
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    return true;
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

std::string DesktopWindow::describeContext() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace ve::desktop
