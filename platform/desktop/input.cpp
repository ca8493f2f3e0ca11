#include "platform/desktop/input.h"

#include <algorithm>

namespace ve::desktop {

HostEvent InputTranslator::touch(HostEventKind k, int x, int y) {
    float px = float(x) * rx_, py = float(y) * ry_;
    // SDL keeps reporting a held button's motion outside the window; a finger cannot leave the
    // screen, so the touch stays on the drawable's edge.
    if (w_ > 0) px = std::clamp(px, 0.f, float(w_ - 1));
    if (h_ > 0) py = std::clamp(py, 0.f, float(h_ - 1));
    lastX_ = px;
    lastY_ = py;
    return HostEvent{k, px, py};
}

std::optional<HostEvent> InputTranslator::translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return HostEvent{HostEventKind::Quit};
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || background_) return std::nullopt;
        down_ = true;
        return touch(HostEventKind::TouchBegin, e.button.x, e.button.y);
    case SDL_MOUSEMOTION:
        if (!down_) return std::nullopt;
        return touch(HostEventKind::TouchMove, e.motion.x, e.motion.y);
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !down_) return std::nullopt;
        down_ = false;
        return touch(HostEventKind::TouchEnd, e.button.x, e.button.y);
    case SDL_KEYDOWN:
        if (e.key.repeat) return std::nullopt;  // holding Escape is one back press
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return HostEvent{HostEventKind::Back};
        case SDLK_F12:
            return HostEvent{HostEventKind::Screenshot};
        case SDLK_F5:
            return HostEvent{HostEventKind::ReloadGraphics};
        default:
            return std::nullopt;
        }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return HostEvent{HostEventKind::Quit};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return HostEvent{HostEventKind::Resize};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The button's release may never arrive (another window took the mouse); a touch
            // the game saw begin must end, where the finger was last seen.
            if (!down_) return std::nullopt;
            down_ = false;
            return HostEvent{HostEventKind::TouchEnd, lastX_, lastY_};
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // A window manager reports an iconified window both ways; one background it is.
            if (background_) return std::nullopt;
            background_ = true;
            return HostEvent{HostEventKind::Background};
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (!background_) return std::nullopt;
            background_ = false;
            return HostEvent{HostEventKind::Foreground};
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

}  // namespace ve::desktop
