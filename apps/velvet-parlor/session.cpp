#include "session.h"

#include <cmath>

#include "engine/director.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "apps/velvet-parlor/script_recorder.h"

namespace parlor {

using ve::desktop::HostEvent;
using ve::desktop::HostEventKind;

namespace {
// One axis of the director's view-to-scene mapping (x and y are independent).
float toScene(float view, bool isX) {
    ve::Vec2 v = isX ? ve::Vec2(view, 0) : ve::Vec2(0, view);
    ve::Vec2 g = ve::Director::instance().viewToScene(v);
    return isX ? g.x : g.y;
}

// A view value that the director maps to exactly `want`, searched a few ulps around the plain
// inverse; false when the frame scale skips that value (it can when the scale is above 1).
bool exactView(float want, bool isX, float& out) {
    ve::Vec2 guess = ve::Director::instance().sceneToView(isX ? ve::Vec2(want, 0) : ve::Vec2(0, want));
    const float start = isX ? guess.x : guess.y;
    for (int k = 0; k <= 8; ++k) {
        for (float dir : {INFINITY, -INFINITY}) {
            float c = start;
            for (int i = 0; i < k; ++i) c = std::nextafter(c, dir);
            if (toScene(c, isX) == want) {
                out = c;
                return true;
            }
            if (k == 0) break;
        }
    }
    return false;
}

// The nearest whole design unit that some view value reaches exactly.
float snapAxis(float view, bool isX) {
    float base = std::round(toScene(view, isX)), unused;
    for (float off : {0.f, 1.f, -1.f, 2.f, -2.f})
        if (exactView(base + off, isX, unused)) return base + off;
    return base;
}
}  // namespace

ve::Vec2 Session::toDesign(ve::Vec2 view) { return {snapAxis(view.x, true), snapAxis(view.y, false)}; }

ve::Vec2 Session::viewFor(ve::Vec2 design) {
    ve::Vec2 v = ve::Director::instance().sceneToView(design);
    exactView(design.x, true, v.x);  // keeps the plain inverse when there is no exact value
    exactView(design.y, false, v.y);
    return v;
}

void Session::push(const HostEvent& e) {
    Item it{};
    switch (e.kind) {
    case HostEventKind::TouchBegin:
    case HostEventKind::TouchMove:
    case HostEventKind::TouchEnd:
        it.kind = Item::Kind::Touch;
        it.phase = e.kind == HostEventKind::TouchBegin ? ve::TouchPhase::Began
                   : e.kind == HostEventKind::TouchMove ? ve::TouchPhase::Moved
                                                        : ve::TouchPhase::Ended;
        it.view = {e.x, e.y};
        // Motion faster than the frame rate: only where the finger is at the frame counts.
        if (it.phase == ve::TouchPhase::Moved && !queue_.empty() && queue_.back().kind == Item::Kind::Touch &&
            queue_.back().phase == ve::TouchPhase::Moved) {
            queue_.back().view = it.view;
            return;
        }
        break;
    case HostEventKind::Back: it.kind = Item::Kind::Back; break;
    case HostEventKind::Background: it.kind = Item::Kind::Background; break;
    case HostEventKind::Foreground: it.kind = Item::Kind::Foreground; break;
    default: return;
    }
    queue_.push_back(it);
}

void Session::setGirl(int girl) {
    Item it{};
    it.kind = Item::Kind::SetGirl;
    it.value = girl;
    queue_.push_back(it);
}

void Session::startScene(SceneId id) {
    Item it{};
    it.kind = Item::Kind::Scene;
    it.scene = id;
    queue_.push_back(it);
}

void Session::surfaceRecreated(int w, int h) {
    velvet::surfaceReady(w, h);
    instant("surface " + std::to_string(w) + " " + std::to_string(h));
}

void Session::instant(const std::string& line) {
    if (rec_) rec_->instantLine(line);
}
void Session::step(const std::string& line) {
    if (rec_) rec_->stepLine(line);
}

void Session::deliver(const Item& it) {
    switch (it.kind) {
    case Item::Kind::Touch: {
        ve::Vec2 design = toDesign(it.view);
        ve::Vec2 v = viewFor(design);
        int id = 0;
        float x = v.x, y = v.y;
        const char* word = "down";
        switch (it.phase) {
        case ve::TouchPhase::Began: velvet::touchesBegin(1, &id, &x, &y); break;
        case ve::TouchPhase::Moved: velvet::touchesMove(1, &id, &x, &y); word = "move"; break;
        default: velvet::touchesEnd(1, &id, &x, &y); word = "up"; break;
        }
        step(ve::desktop::ScriptRecorder::touchLine(word, design));
        break;
    }
    case Item::Kind::Back:
        velvet::backKey();
        step("back");
        break;
    case Item::Kind::Scene:
        changeScene(it.scene);
        step(std::string("scene ") + sceneClassName(it.scene));
        break;
    case Item::Kind::SetGirl:
        girlid = it.value;
        instant("set girlid " + std::to_string(it.value));
        break;
    case Item::Kind::Background:
        background_ = true;
        velvet::pause();
        instant("background");
        break;
    case Item::Kind::Foreground:
        background_ = false;
        velvet::resume();
        instant("foreground");
        break;
    }
}

bool Session::beginFrame() {
    // The first frame after start-up only brings the first scene up, as in the runner.
    if (!started_) return true;
    while (!queue_.empty()) {
        if (queue_.front().instant()) {
            Item it = queue_.front();
            queue_.pop_front();
            deliver(it);
        } else if (background_) {
            queue_.pop_front();  // nothing reaches a game in the background but its return
        } else {
            break;
        }
    }
    if (background_) return false;
    // One phase for this frame, and with it whatever lies beyond the backlog's bound (up to the
    // next lifecycle change, which waits for a frame of its own as in a replay).
    size_t steps = 0;
    for (const Item& it : queue_) steps += !it.instant();
    bool first = true;
    while (!queue_.empty() && !queue_.front().instant() && (first || steps > kMaxBacklog)) {
        Item it = queue_.front();
        queue_.pop_front();
        --steps;
        first = false;
        deliver(it);
    }
    return true;
}

void Session::endFrame() {
    ++frames_;
    if (!started_) {
        started_ = true;  // the runner's start-up frame is implied, not a script line
        return;
    }
    if (rec_) rec_->frameDone();
}

}  // namespace parlor
