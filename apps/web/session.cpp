#include "apps/web/session.h"

#include <deque>
#include <memory>

#include "apps/velvet-play/script.h"
#include "engine/director.h"
#include "game/shell/entries.h"

namespace velvet::web {
namespace {

struct Item {
    enum class Kind { Touch, Back } kind;
    ve::TouchPhase phase = ve::TouchPhase::Began;
    float x = 0, y = 0;  // canvas pixels
};

struct Session {
    bool wanted = false;  // set once recording is started
    std::string text;
    std::unique_ptr<play::SessionScript> script;
    std::deque<Item> queue;
    int finger = -1;  // the one touch id followed, -1 while no finger is down
} session;

using Entry = void (*)(int, const int*, const float*, const float*);

Entry entryFor(ve::TouchPhase p) {
    switch (p) {
        case ve::TouchPhase::Began: return velvet::touchesBegin;
        case ve::TouchPhase::Moved: return velvet::touchesMove;
        case ve::TouchPhase::Ended: return velvet::touchesEnd;
        case ve::TouchPhase::Cancelled: return velvet::touchesCancel;
    }
    return velvet::touchesEnd;
}

void deliver(const Item& it) {
    if (it.kind == Item::Kind::Back) {
        velvet::backKey();
        session.script->stepLine("back");
        return;
    }
    // The point the line will hold, delivered as the runner will deliver it (the same surface,
    // the same conversion), so the replay's touch lands on the same spot to the last bit.
    ve::Director& d = ve::Director::instance();
    ve::Vec2 design = play::SessionScript::asWritten(d.viewToScene({it.x, it.y}));
    ve::Vec2 view = d.sceneToView(design);
    int id = 0;
    // The script has no cancel: the runner ends a touch with `up`, and so does the game here.
    ve::TouchPhase phase = it.phase == ve::TouchPhase::Cancelled ? ve::TouchPhase::Ended : it.phase;
    entryFor(phase)(1, &id, &view.x, &view.y);
    const char* word = phase == ve::TouchPhase::Began ? "down" : phase == ve::TouchPhase::Moved ? "move" : "up";
    session.script->stepLine(play::SessionScript::touchLine(word, design));
}

}  // namespace

void wantSession() { session.wanted = true; }

void startSession(int w, int h) {
    session.script = std::make_unique<play::SessionScript>([](const std::string& line) { session.text += line + "\n"; });
    session.script->comment("velvet-parlor web session; replay with: velvet-play FILE");
    session.script->instantLine("surface " + std::to_string(w) + " " + std::to_string(h));
}

bool sessionRecording() { return session.script != nullptr; }

void sessionTouches(ve::TouchPhase phase, int n, const int* ids, const float* xs, const float* ys) {
    if (!session.script && !session.wanted) {
        entryFor(phase)(n, ids, xs, ys);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (phase == ve::TouchPhase::Began) {
            if (session.finger >= 0) continue;  // a second finger is not in the script
            session.finger = ids[i];
        } else if (ids[i] != session.finger) {
            continue;
        }
        if (phase == ve::TouchPhase::Ended || phase == ve::TouchPhase::Cancelled) session.finger = -1;
        Item it{Item::Kind::Touch, phase, xs[i], ys[i]};
        // Moves waiting for the same frame are one move: the finger is where it is now.
        if (phase == ve::TouchPhase::Moved && !session.queue.empty() && session.queue.back().kind == Item::Kind::Touch &&
            session.queue.back().phase == ve::TouchPhase::Moved) {
            session.queue.back() = it;
        } else {
            session.queue.push_back(it);
        }
    }
}

void sessionBack() {
    if (!session.script && !session.wanted) {
        velvet::backKey();
        return;
    }
    session.queue.push_back({Item::Kind::Back});
}

void sessionBeforeFrame() {
    if (!session.script || session.queue.empty()) return;
    Item it = session.queue.front();
    session.queue.pop_front();
    deliver(it);
}

void sessionFrameDone() {
    if (session.script) session.script->frameDone();
}

void sessionLifecycle(bool background) {
    if (session.script) session.script->instantLine(background ? "background" : "foreground");
}

void sessionSurface(int w, int h) {
    if (session.script) session.script->instantLine("surface " + std::to_string(w) + " " + std::to_string(h));
}

std::string sessionScript() {
    if (!session.script) return {};
    std::string pending = session.script->pendingLine();
    return session.text + (pending.empty() ? "" : pending + "\n");
}

}  // namespace velvet::web
