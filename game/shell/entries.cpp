/*
 * Connects the host's surface, frame, touch and lifecycle calls to the engine's Director and a
 * single GameApp. The first surfaceReady() creates and runs the application; later calls keep it
 * and reload graphics. Touches and the back key are queued on the Director instead of being
 * handled here. After shutdown() the next surfaceReady() launches afresh.
 */
#include "game/shell/entries.h"

#include <climits>
#include <memory>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "engine/log.h"
#include "engine/notification.h"
#include "game/shell/GameApp.h"
#include "game/shell/globals.h"
#include "game/shell/settings.h"

namespace velvet {
namespace {
// A null pointer means not launched. Returning a reference lets surfaceReady() fill the same
// pointer that shutdown() clears.
std::unique_ptr<GameApp>& app() {
    static std::unique_ptr<GameApp> a;
    return a;
}
// Optional hook, null until setGraphicsReloader() is called; shutdown() leaves it in place.
void (*g_reload)() = nullptr;
int g_applications = 0;

// A surface with no drawable area cannot map touches; keep the frame size usable instead.
void setFrameSizeFrom(int width, int height) {
    if (width <= 0 || height <= 0) {
        ve::log("surface %d x %d has no drawable area; keeping %.0f x %.0f", width, height,
                ve::DrawingSurface::instance().getFrameSize().width, ve::DrawingSurface::instance().getFrameSize().height);
        return;
    }
    ve::DrawingSurface::instance().setFrameSize(float(width), float(height));
}

void queue(ve::TouchPhase phase, int n, const int* ids, const float* xs, const float* ys) {
    // A missing array drops the whole batch. Otherwise each array must hold n entries, which are
    // copied, so the caller may reuse its buffers afterwards.
    if (n <= 0 || !ids || !xs || !ys) return;
    std::vector<std::pair<int, ve::Vec2>> t;
    for (int i = 0; i < n; ++i) t.emplace_back(ids[i], ve::Vec2(xs[i], ys[i]));
    ve::Director::instance().queueTouches(phase, std::move(t));
}
}  // namespace

void libraryLoaded() {}

void surfaceReady(int width, int height) {
    if (!app()) {
        // This default has to come first, because setFrameSizeFrom() keeps the old size for an
        // empty surface: a first call with 0 x 0 then launches at 768 x 1024.
        if (ve::DrawingSurface::instance().getFrameSize().width <= 0) ve::DrawingSurface::instance().setFrameSize(768, 1024);
        setFrameSizeFrom(width, height);
        // Stored before run(), so hasLaunched() is already true during the launch steps.
        app() = std::make_unique<GameApp>();
        ++g_applications;
        app()->run();
        return;
    }
    // The GL context was re-created: every GPU object is gone. Scenes and game state stay. The
    // new surface may have another size, and touches arrive in its pixels, so it is taken over.
    setFrameSizeFrom(width, height);
    if (g_reload) g_reload();
    if (auto* r = ve::Director::instance().renderer()) r->reloadAll();
    ve::NoticeBoard::instance().post("event_come_to_foreground", nullptr);
    ve::Director::instance().redrawNextFrame();  // the new surface holds nothing yet
}

bool hasLaunched() { return app() != nullptr; }
int applicationObjectsCreated() { return g_applications; }

int parseAtoi(const char* s) {
    if (!s) return 0;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r') ++s;
    bool neg = false;
    // Takes one sign at most, so "+-5" yields 0.
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // The cap is one above INT_MAX so that "-2147483648" survives the negation below. Capping
        // at every digit also keeps v from overflowing: "99999999999" stops at 2147483648 and ends
        // as 2147483647.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;  // saturate
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

void scaleMyView(const char* text) { ve::log("%d scale", parseAtoi(text)); }

bool renderFrame(double dt, bool evenIfUnchanged) {
    ve::Director& d = ve::Director::instance();
    // A zero, negative or NaN dt falls back to the Director's frame interval.
    return d.mainLoop(float(dt > 0 ? dt : d.frameInterval()), evenIfUnchanged);
}

bool advanceFrame(double dt) {
    ve::Director& d = ve::Director::instance();
    return d.advance(float(dt > 0 ? dt : d.frameInterval()));
}

bool drawPreparedFrame() { return ve::Director::instance().draw(); }
bool framePrepared() { return ve::Director::instance().framePrepared(); }

void touchesBegin(int n, const int* ids, const float* xs, const float* ys) { queue(ve::TouchPhase::Began, n, ids, xs, ys); }
void touchesMove(int n, const int* ids, const float* xs, const float* ys) { queue(ve::TouchPhase::Moved, n, ids, xs, ys); }
void touchesEnd(int n, const int* ids, const float* xs, const float* ys) { queue(ve::TouchPhase::Ended, n, ids, xs, ys); }
void touchesCancel(int n, const int* ids, const float* xs, const float* ys) {
    queue(ve::TouchPhase::Cancelled, n, ids, xs, ys);
}
void backKey() { ve::Director::instance().queueBackKey(); }
void pause() {
    if (app()) app()->onBackground();
}
void resume() {
    if (app()) app()->onForeground();
}
bool setSetting(const std::string& name, const std::string& value) { return setGameSetting(name, value); }
void setGraphicsReloader(void (*reload)()) { g_reload = reload; }

void shutdown() {
    // The application goes first, so its destructor runs before the Director is reset and the
    // textures are dropped.
    app().reset();
    g_applications = 0;
    ve::Director::instance().reset();
    ve::DrawingSurface::instance().setAttached(false);
    ve::DrawingSurface::instance().setFrameSize(768, 1024);
    ve::TextureCache::instance().removeAll();
    resetGlobalsToProcessStart();
}

}  // namespace velvet
