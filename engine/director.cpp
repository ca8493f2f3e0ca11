#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/layer.h"
#include "engine/render_queue.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace ve {

Director::Director() : queue_(std::make_unique<RenderQueue>()) {}

Director& Director::instance() {
    static Director* d = new Director();  // outlives every node at exit
    return *d;
}

void Director::setDesignSize(float w, float h, DesignFit) { designSize_ = {w, h}; }

// Divides out the surface-to-design scale and flips y. With a 768x1024 frame and a 384x512 design
// size, view (100, 200) becomes (50, 512 - 100) = (50, 412). An empty frame axis uses scale 1.
Vec2 Director::viewToScene(Vec2 view) const {
    Size win = windowSize();
    float sx = frameSize_.width > 0 ? frameSize_.width / win.width : 1.f;
    float sy = frameSize_.height > 0 ? frameSize_.height / win.height : 1.f;
    return {view.x / sx, win.height - view.y / sy};
}

// Exact reverse of viewToScene(): it flips y before scaling, so (50, 412) in the same setup
// returns to (100, 200).
Vec2 Director::sceneToView(Vec2 gl) const {
    Size win = windowSize();
    float sx = frameSize_.width > 0 ? frameSize_.width / win.width : 1.f;
    float sy = frameSize_.height > 0 ? frameSize_.height / win.height : 1.f;
    return {gl.x * sx, (win.height - gl.y) * sy};
}

void Director::run(Scene* s) { replace(s); }

void Director::replace(Scene* s) {
    // Null is ignored. Until the swap, a later call overwrites an earlier one, and the scene
    // passed over never enters.
    if (s) next_ = s;
}

Layer* Director::runningLayer() const {
    if (!running_) return nullptr;
    for (Node* c : running_->getChildren())
        if (auto* l = dynamic_cast<Layer*>(c)) return l;
    return nullptr;
}

void Director::swapScene() {
    if (!next_) return;
    RefPtr<Scene> old = running_;
    running_ = next_;
    next_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old.reset();
    running_->onEnter();
    running_->onEntered();
    purgeAfterFrame_ = true;
}

void Director::queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> t) {
    Input in{false, {phase, std::move(t)}};
    input_.push_back(std::move(in));
}

void Director::queueBackKey() { input_.push_back(Input{true, {}}); }

// Collects the layers first and calls them afterwards, because a handler may change the tree. The
// references keep collected layers alive, and isRunning() is asked again in case an earlier
// handler took one out.
void Director::dispatchBackKey() {
    if (!running_) return;
    // Every running layer with back-key input on, in tree order.
    std::vector<RefPtr<Layer>> layers;
    std::vector<Node*> stack{running_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (auto* l = dynamic_cast<Layer*>(n); l && l->hasBackKeyInput()) layers.emplace_back(l);
        const auto& kids = n->getChildren();
        // Pushed in reverse so the stack pops them in child order: for children A, B it takes A
        // and A's subtree before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    for (auto& l : layers)
        if (l->isRunning()) l->onBackKey();
}

void Director::dispatchInput() {
    while (!input_.empty()) {
        Input in = std::move(input_.front());
        input_.pop_front();
        if (in.back) {
            dispatchBackKey();
            continue;
        }
        dispatchTouches(in.touch);
    }
}

namespace {
// A coordinate beyond any real surface (or not a number at all) is no place a finger can be.
// Clamping keeps every later conversion of a location to whole units inside the int range.
constexpr float kFarthestView = 1e6f;
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vec2 clampView(Vec2 v) {
    return {std::clamp(v.x, -kFarthestView, kFarthestView), std::clamp(v.y, -kFarthestView, kFarthestView)};
}
}  // namespace

void Director::dispatchTouches(const TouchEvent& ev) {
    // Hosts send whatever they are given: an id twice in one set, ids that never began, ends
    // before begins, points that are not numbers. Each id counts once per set (its first entry),
    // a begin needs a place, a move without one is dropped and an end without one ends where the
    // touch was last seen, so no handler is left tracking a touch that is gone.
    TouchSet set;
    std::vector<int> seen;
    std::vector<std::unique_ptr<Touch>> finished, stale;
    for (const auto& [id, rawView] : ev.touches) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        const bool placed = finite(rawView);
        const Vec2 view = placed ? clampView(rawView) : Vec2();
        auto it = liveTouches_.find(id);
        if (ev.phase == TouchPhase::Began) {
            if (!placed) continue;
            if (it != liveTouches_.end()) {
                // Its end was lost: whoever tracks it hears it cancelled before it starts afresh.
                stale.push_back(std::move(it->second));
                liveTouches_.erase(it);
            }
            auto t = std::make_unique<Touch>(id, view);
            set.push_back(t.get());
            liveTouches_[id] = std::move(t);
        } else {
            if (it == liveTouches_.end()) continue;  // a move or end of a touch never begun
            if (placed) it->second->setViewLocation(view);
            else if (ev.phase == TouchPhase::Moved) continue;
            set.push_back(it->second.get());
            if (ev.phase == TouchPhase::Ended || ev.phase == TouchPhase::Cancelled) {
                finished.push_back(std::move(it->second));
                liveTouches_.erase(it);
            }
        }
    }
    if (!stale.empty()) {
        TouchSet lost;
        for (auto& t : stale) lost.push_back(t.get());
        touches_.dispatch(TouchPhase::Cancelled, lost);
        for (auto& t : stale) touches_.forgetTouch(t.get());
    }
    touches_.dispatch(ev.phase, set);
    for (auto& t : finished) touches_.forgetTouch(t.get());
}

void Director::prepareQueue() {
    trace::Scope span("queue", frames_);
    RenderQueue& q = *queue_;
    q.clear();
    Size win = windowSize();
    // Nothing outside the window can show: its quads are not built or kept.
    q.setBounds(Rect(0, 0, win.width, win.height));
    if (running_) running_->visit(q, Affine::identity());
    if (running_ && !q.unmeasured().empty()) {
        // Pictures shown for the first time are decoded now, side by side, and the frame is
        // queued again with their margins known: it covers what every later frame covers.
        trace::Scope decoding("decode pictures", frames_);
        TextureCache::instance().preparePixels(q.unmeasured());
        q.clear();
        running_->visit(q, Affine::identity());
    }
    stats_.quads = unsigned(q.quads().size());
    stats_.drawCalls = q.drawCalls();
    stats_.pixels = q.coveredPixels();
    prepared_ = true;
}

bool Director::frameChanged() const {
    return redraw_ || !drawnOnce_ || queue_->signature() != drawnSignature_ || (renderer_ && renderer_->wantsFrame());
}

bool Director::present(bool evenIfUnchanged) {
    bool changed = frameChanged();
    prepared_ = false;
    if (!changed && !evenIfUnchanged) {
        if (renderer_) renderer_->keepFrame();
        return false;
    }
    drawnSignature_ = queue_->signature();
    drawnOnce_ = true;
    redraw_ = false;
    ++drawnFrames_;
    if (renderer_) {
        {
            trace::Scope span("submit", frames_);
            renderer_->drawFrame(*queue_);
        }
        // Only a trace waits for the GPU: it shows how long the frame's drawing really took.
        if (trace::enabled()) {
            trace::Scope span("gl", frames_);
            renderer_->finishFrame();
        }
    }
    return true;
}

void Director::runHooks() {
    // A hook may add or remove hooks (its own included): walk a copy of the keys, kept between
    // frames so the walk allocates nothing.
    hookKeys_.clear();
    for (auto& [k, fn] : hooks_) hookKeys_.push_back(k);
    // A hook removed by an earlier one is skipped here; one added under a new key first runs next
    // frame.
    for (const void* k : hookKeys_) {
        auto it = hooks_.find(k);
        if (it == hooks_.end()) continue;
        std::function<void()> fn = it->second;  // survives its own removal
        fn();
    }
}

void Director::endFrame() {
    AutoreleasePool::instance().drain();
    if (!purgeAfterFrame_) return;
    // The old scene and whatever the frame's pool held of it are gone now: the pictures nothing
    // uses any more go with them, so memory comes back to what the new scene needs.
    purgeAfterFrame_ = false;
    TextureCache::instance().purgeUnused();
}

void Director::step(float dt) {
    {
        trace::Scope span("input", frames_);
        dispatchInput();
    }
    if (!stopped_) {
        trace::Scope span("actions and timers", frames_);
        time_ += dt;
        actions_.update(dt);
        scheduler_.update(dt);
        runHooks();
    }
    trace::Scope span("scene swap", frames_);
    swapScene();
}

bool Director::mainLoop(float dt, bool evenIfUnchanged) {
    trace::Scope span("frame", frames_);
    step(dt);
    bool drawn = false;
    if (!stopped_) {
        prepareQueue();
        drawn = present(evenIfUnchanged);
        ++frames_;
    }
    endFrame();
    return drawn;
}

bool Director::advance(float dt) {
    trace::Scope span("frame", frames_);
    step(dt);
    bool changed = false;
    if (!stopped_) {
        prepareQueue();
        changed = frameChanged();
        ++frames_;
    }
    endFrame();
    return changed;
}

bool Director::draw() {
    if (stopped_) return false;
    // Without a preceding advance(), the queue is built from the scene as it stands and the clock
    // does not move.
    if (!prepared_) prepareQueue();
    return present(true);
}

void Director::reset() {
    input_.clear();
    liveTouches_.clear();
    next_.reset();
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    AutoreleasePool::instance().drain();
    purgeAfterFrame_ = false;
    touches_.removeAllHandlers();
    hooks_.clear();
    designSize_ = {};
    frameSize_ = {768, 1024};
    interval_ = 1.0 / 60;
    time_ = 0;
    frames_ = 0;
    drawnFrames_ = 0;
    stopped_ = false;
    drawnSignature_ = 0;
    drawnOnce_ = false;
    redraw_ = true;
    prepared_ = false;
    queue_->clear();
    stats_ = {};
}

}  // namespace ve
