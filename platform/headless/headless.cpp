/*
 * Steps the shared Director and feeds it input, reading no real clock here. All stepping ends in
 * frame(), which hands the director its own interval as the elapsed time. Touches and the back key
 * are only queued, so the gesture helpers run a frame after each phase they queue.
 */
#include "platform/headless/headless.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/notification.h"
#include "engine/texture.h"

namespace ve::headless {

void frame() {
    Director& d = Director::instance();
    d.mainLoop(float(d.frameInterval()));
}

void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void advance(double seconds) {
    // At an interval of 1/60 s, 0.25 s gives 15 frames and 0.01 s gives 0.6, which rounds to one.
    frames(int(std::lround(seconds / Director::instance().frameInterval())));
}

void touches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& t) {
    Director::instance().queueTouches(phase, t);
}

void touchAt(TouchPhase phase, Vec2 design, int id) {
    touches(phase, {{id, Director::instance().sceneToView(design)}});
}

void tap(Vec2 p, int id) {
    touchAt(TouchPhase::Began, p, id);
    frame();
    touchAt(TouchPhase::Ended, p, id);
    frame();
}

void drag(Vec2 a, Vec2 b, int steps, int id) {
    touchAt(TouchPhase::Began, a, id);
    frame();
    // Starts at 1 because Began already sits at a: 4 steps give t = 0.25, 0.5, 0.75 and 1. With 0
    // steps the loop and its division are skipped.
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchAt(TouchPhase::Moved, a + (b - a) * t, id);
        frame();
    }
    touchAt(TouchPhase::Ended, b, id);
    frame();
}

void resetEngine() {
    Director::instance().reset();
    // A fresh process loads (and logs) every picture anew.
    TextureCache::instance().removeAll();
    HttpClient::instance().reset();
    AudioEngine::instance().reset();
    NoticeBoard::instance().clear();
    LogRecorder::instance().clear();
    recordSession();
}

void recordSession() {
    LogRecorder::instance().startRecording();
    HttpClient::instance().setRecording(true);
}

void backKey() {
    Director::instance().queueBackKey();
    frame();
}

}  // namespace ve::headless
