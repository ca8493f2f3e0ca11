#include "apps/web/input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "apps/web/session.h"
#include "game/shell/entries.h"

namespace velvet::web {
namespace {

std::string canvas;
bool mouseDown = false;
// While held, no new finger reaches the game; fingers already down still end.
bool held = false;
std::set<int> ignoredTouches;
float lastX = 0, lastY = 0;

// Where the canvas is in the window now (left, top, width, height in CSS pixels).
EM_JS(void, canvas_rect, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

// A point in the window (CSS pixels) to canvas pixels (more of them on a high-density screen),
// kept on the canvas.
void toView(double clientX, double clientY, float& x, float& y) {
    double r[4] = {0, 0, 0, 0};
    canvas_rect(canvas.c_str(), r);
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size(canvas.c_str(), &pw, &ph);
    double sx = r[2] > 0 ? pw / r[2] : 1, sy = r[3] > 0 ? ph / r[3] : 1;
    x = float(std::clamp((clientX - r[0]) * sx, 0.0, double(std::max(pw - 1, 0))));
    y = float(std::clamp((clientY - r[1]) * sy, 0.0, double(std::max(ph - 1, 0))));
}

// Through the session, which records them under ?record and passes them on at once otherwise.
using Phase = ve::TouchPhase;
void send(Phase e, int id, float x, float y) { sessionTouches(e, 1, &id, &x, &y); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void*) {
    Phase e = type == EMSCRIPTEN_EVENT_TOUCHSTART ? Phase::Began
              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Moved
              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::Ended
                                                   : Phase::Cancelled;
    std::vector<int> ids;
    std::vector<float> xs, ys;
    bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < ev->numTouches; ++i) {
        const EmscriptenTouchPoint& t = ev->touches[i];
        if (!t.isChanged) continue;
        int id = int(t.identifier) + 1;
        if (held && type == EMSCRIPTEN_EVENT_TOUCHSTART) ignoredTouches.insert(id);
        if (ignoredTouches.count(id)) {
            if (ending) ignoredTouches.erase(id);
            continue;
        }
        float x, y;
        toView(double(t.clientX), double(t.clientY), x, y);
        // Touch ids 0 and up are the touch screen's; the mouse's finger is kept apart from them.
        ids.push_back(int(t.identifier) + 1);
        xs.push_back(x);
        ys.push_back(y);
    }
    if (!ids.empty()) sessionTouches(e, int(ids.size()), ids.data(), xs.data(), ys.data());
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events on the game
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void*) {
    float x, y;
    toView(double(ev->clientX), double(ev->clientY), x, y);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (ev->button != 0 || mouseDown) return EM_FALSE;
        if (held) return EM_TRUE;
        mouseDown = true;
        send(Phase::Began, 0, x, y);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!mouseDown) return EM_FALSE;
        send(Phase::Moved, 0, x, y);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (ev->button != 0 || !mouseDown) return EM_FALSE;
        mouseDown = false;
        send(Phase::Ended, 0, x, y);
        break;
    default:
        return EM_FALSE;
    }
    lastX = x;
    lastY = y;
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* ev, void*) {
    std::string key = ev->key;
    if (key != "Escape" && key != "Backspace" && key != "GoBack" && key != "BrowserBack") return EM_FALSE;
    if (!ev->repeat) sessionBack();  // holding the key is one press
    return EM_TRUE;
}

}  // namespace

void releaseFinger() {
    if (!mouseDown) return;
    mouseDown = false;
    send(Phase::Ended, 0, lastX, lastY);
}

void holdInput(bool hold) {
    if (hold && !held) releaseFinger();  // a drag under way ends where it was
    held = hold;
}

void installInput(const char* canvasSelector) {
    canvas = canvasSelector;
    const char* c = canvas.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(c, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, onMouse);
    // Moves and the release are followed on the whole page: the finger may leave the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
}

}  // namespace velvet::web
