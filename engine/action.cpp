/*
 * Moves node properties over time. ActionManager::update steps the entries that are neither dead
 * nor paused, TimedAction::step turns accumulated time into a progress t from 0 to 1, and
 * update(t) writes the matching value to the target. Containers call startOn, update and stop on
 * their children themselves, so a child's own elapsed_ stays at 0 there. startOn has to come
 * before update, because it stores the target and the start values that update works from.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace ve {
namespace {
// Frame steps of 1/60 s add up with rounding; an action of 0.1 s must end on its 6th frame.
constexpr double kEps = 1e-5;
}  // namespace

void TimedAction::startOn(Node* t) {
    Action::startOn(t);
    elapsed_ = 0;
}

// A duration of zero or less counts as complete at once. Near the end t snaps to exactly 1, so the
// final value is written in full in the same step that makes isDone() true.
void TimedAction::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.f : float(std::min(1.0, std::max(0.0, elapsed_ / duration_)));
    if (elapsed_ + kEps >= duration_) t = 1.f;
    update(t);
}

// This has to stay the same test as in step(); a looser one would let the manager drop the action
// before its end value is written.
bool TimedAction::isDone() const { return elapsed_ + kEps >= duration_; }

MoveTo* MoveTo::create(float d, Vec2 to) { return makeAutoreleased<MoveTo>(d, to); }
void MoveTo::startOn(Node* t) {
    TimedAction::startOn(t);
    from_ = t->getPosition();
}
// Works from the stored start each time instead of adding to the current position, so rounding
// does not build up: from x 10 to x 30, t = 0.25 gives 15.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

MoveBy* MoveBy::create(float d, Vec2 delta) { return makeAutoreleased<MoveBy>(d, delta); }
void MoveBy::startOn(Node* t) {
    TimedAction::startOn(t);
    from_ = t->getPosition();
}
// The offset is applied to from_, not to the current position, so two MoveBy running together on a
// node do not add up; the later write replaces the earlier one.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(from_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return makeAutoreleased<ScaleTo>(d, sx, sy); }
void ScaleTo::startOn(Node* t) {
    TimedAction::startOn(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
    target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
}

RotateTo* RotateTo::create(float d, float a) { return makeAutoreleased<RotateTo>(d, a); }
void RotateTo::startOn(Node* t) {
    TimedAction::startOn(t);
    start_ = t->getRotation();
    // fmod keeps the sign of the start angle, so 730 becomes 10 and -450 becomes -90.
    start_ = start_ > 0 ? std::fmod(start_, 360.f) : std::fmod(start_, -360.f);
    diff_ = dst_ - start_;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns on to 370 instead
    // of back. One correction is enough while the difference lies within -540..540.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float d, float a) { return makeAutoreleased<RotateBy>(d, a); }
void RotateBy::startOn(Node* t) {
    TimedAction::startOn(t);
    start_ = t->getRotation();
}
// The delta is not wrapped, so 720 makes two full turns.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float d, uint8_t o) { return makeAutoreleased<FadeTo>(d, o); }
void FadeTo::startOn(Node* t) {
    TimedAction::startOn(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step: 255 to 0 at t = 0.5 is 127.5 and gives 128. With t in 0..1 the
    // result stays between the two ends, so the cast cannot wrap.
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

Delay* Delay::create(float d) { return makeAutoreleased<Delay>(d); }

Call* Call::create(std::function<void()> fn) { return makeAutoreleased<Call>(std::move(fn)); }
void Call::startOn(Node* t) {
    TimedAction::startOn(t);
    // Cleared on each start so that a surrounding Repeat or Endless runs the function once per
    // round.
    called_ = false;
}
void Call::update(float) {
    if (called_) return;
    // Set before the call, so a function that leads back into update() does not run a second time.
    // Spawn also keeps updating an instant child every frame, which this flag absorbs.
    called_ = true;
    if (fn_) fn_();
}

Show* Show::create() { return makeAutoreleased<Show>(); }
void Show::update(float) { if (target_) target_->setVisible(true); }
Hide* Hide::create() { return makeAutoreleased<Hide>(); }
void Hide::update(float) { if (target_) target_->setVisible(false); }

Animation* Animation::create(float d) { return makeAutoreleased<Animation>(d); }
void Animation::addFrameFile(const char* file) { addFrame(TextureCache::instance().load(file)); }
// Null textures are dropped, so Animate can use each frame without a check and a null adds no
// display time.
void Animation::addFrame(Texture* tex) { if (tex) frames_.emplace_back(tex); }

Animate* Animate::create(Animation* a) { return makeAutoreleased<Animate>(a); }
// The duration is fixed here, 4 frames at 0.25 s giving 1 s; frames added to the animation
// afterwards do not lengthen it. A null animation gives 0.
Animate::Animate(Animation* a) : TimedAction(a ? a->delayPerFrame() * float(a->frames().size()) : 0), animation_(a) {}
void Animate::startOn(Node* t) {
    TimedAction::startOn(t);
    // -1 matches no frame index, so the first update always sets a picture.
    shown_ = -1;
}
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    int n = int(animation_->frames().size());
    // Frame i is due from i * delay; compare in elapsed time to avoid float drift at the edges.
    // Containers (Sequence, Repeat, Endless) drive their children through update(t) alone,
    // so the time also comes from t; a directly stepped Animate has its own elapsed time.
    double now = std::max(elapsed_, double(t) * duration_);
    // At t = 1 the division would give n, one past the end, so the last frame is chosen directly.
    // With a delay of 0.1 s, a time of 0.25 s picks frame 2.
    int idx = t >= 1.f ? n - 1 : int(std::floor((now + kEps) / animation_->delayPerFrame()));
    idx = std::clamp(idx, 0, n - 1);
    if (idx != shown_) {
        shown_ = idx;
        sprite->showPicture(animation_->frames()[size_t(idx)].get());
    }
}

Sequence* Sequence::create(std::initializer_list<TimedAction*> a) {
    return create(std::vector<TimedAction*>(a));
}
Sequence* Sequence::create(const std::vector<TimedAction*>& a) { return makeAutoreleased<Sequence>(a); }
Sequence::Sequence(const std::vector<TimedAction*>& a) : TimedAction(0) {
    for (auto* x : a)
        if (x) {
            actions_.emplace_back(x);
            duration_ += x->duration();
        }
}
// No child is started here. Each starts in update() when its turn comes, so it reads the start
// values its predecessor left behind.
void Sequence::startOn(Node* t) {
    TimedAction::startOn(t);
    current_ = 0;
    currentStarted_ = false;
}
void Sequence::stop() {
    // Only the current child can still be running; earlier ones were stopped as they finished.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    TimedAction::stop();
}
void Sequence::update(float t) {
    // Walk the children by elapsed time: finish each one whose slot has passed, then drive the
    // current one. Instant children run when their moment is reached.
    double now = t >= 1.f ? duration_ : double(t) * duration_;
    // Start time of the current child, summed from those already finished. With children of 0.2, 0
    // and 0.3 s, one jump to 0.3 s finishes the first, runs the instant one and drives the third
    // at 0.1 / 0.3.
    double offset = 0;
    for (size_t i = 0; i < current_; ++i) offset += actions_[i]->duration();
    // A child's callback may remove this sequence, and stop() then clears target_, which ends the
    // walk before another child starts.
    while (current_ < actions_.size() && target_) {
        TimedAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startOn(target_);
            currentStarted_ = true;
        }
        double local = now - offset;
        if (local + kEps >= a->duration()) {
            a->update(1.f);
            a->stop();
            offset += a->duration();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(a->duration() > 0 ? float(local / a->duration()) : 1.f);
        break;
    }
}

Spawn* Spawn::create(std::initializer_list<TimedAction*> a) {
    return makeAutoreleased<Spawn>(std::vector<TimedAction*>(a));
}
Spawn::Spawn(const std::vector<TimedAction*>& a) : TimedAction(0) {
    for (auto* x : a)
        if (x) {
            actions_.emplace_back(x);
            // Children run side by side, so the longest one sets the length.
            duration_ = std::max(duration_, x->duration());
        }
}
void Spawn::startOn(Node* t) {
    TimedAction::startOn(t);
    for (auto& a : actions_) a->startOn(t);
}
// update() does not stop children as they finish, so all of them are stopped here.
void Spawn::stop() {
    for (auto& a : actions_) a->stop();
    TimedAction::stop();
}
void Spawn::update(float t) {
    double now = t >= 1.f ? duration_ : double(t) * duration_;
    for (auto& a : actions_)
        a->update(a->duration() <= 0 ? 1.f : float(std::min(1.0, now / a->duration())));
}

Repeat* Repeat::create(TimedAction* a, unsigned times) { return makeAutoreleased<Repeat>(a, times); }
Repeat::Repeat(TimedAction* a, unsigned times)
    : TimedAction(a ? a->duration() * float(times) : 0), inner_(a), times_(times) {}
void Repeat::startOn(Node* t) {
    TimedAction::startOn(t);
    done_ = 0;
    if (inner_ && times_) inner_->startOn(t);
}
void Repeat::stop() {
    // Once done_ reaches times_, update() has already stopped the last round.
    if (inner_ && done_ < times_) inner_->stop();
    TimedAction::stop();
}
// One long step can complete several rounds. With a 0.5 s body repeated 3 times, time 1.2 finishes
// two rounds and drives the third at 0.4.
void Repeat::update(float t) {
    if (!inner_ || !times_ || !target_) return;
    double now = t >= 1.f ? duration_ : double(t) * duration_;
    double d = inner_->duration();
    while (done_ < times_) {
        double local = now - d * done_;
        if (local + kEps >= d) {
            inner_->update(1.f);
            inner_->stop();
            ++done_;
            // Starting again rereads the node's values, so a repeated MoveBy carries on from where
            // the last round ended.
            if (done_ < times_) inner_->startOn(target_);
            continue;
        }
        inner_->update(d > 0 ? float(local / d) : 1.f);
        break;
    }
}

Endless* Endless::create(TimedAction* a) { return makeAutoreleased<Endless>(a); }
void Endless::startOn(Node* t) {
    Action::startOn(t);
    elapsed_ = 0;
    if (inner_) inner_->startOn(t);
}
void Endless::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}
void Endless::step(float dt) {
    if (!inner_ || !target_) return;
    double d = inner_->duration();
    if (d <= 0) {  // an instant body would spin forever within one frame; run it once a frame
        inner_->update(1.f);
        inner_->startOn(target_);
        return;
    }
    elapsed_ += dt;
    while (elapsed_ + kEps >= d && target_) {
        inner_->update(1.f);
        inner_->stop();
        // Time left over goes into the next round, which keeps the rhythm steady: a 1 s body at
        // 1.2 s restarts and is driven at 0.2.
        elapsed_ -= d;
        // The tolerance can end a round slightly early, which would leave a tiny negative time.
        if (elapsed_ < 0) elapsed_ = 0;
        inner_->startOn(target_);
    }
    inner_->update(float(elapsed_ / d));
}

// --- ActionManager -----------------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    e->paused = paused;
    entries_.push_back(std::move(e));
    // Starts at once even when paused, so start values are those at the time of adding, not of
    // resuming.
    action->startOn(target);
}

void ActionManager::removeActionsOf(Node* target) {
    for (auto& e : entries_)
        if (e->target == target && !e->dead) {
            // Marking before stopping tells a running update() pass that this entry has been dealt
            // with; the entry itself is erased by compact().
            e->dead = true;
            e->action->stop();
        }
    compact();
}

void ActionManager::removeAction(Action* a) {
    for (auto& e : entries_)
        if (e->action.get() == a && !e->dead) {
            e->dead = true;
            e->action->stop();
        }
    compact();
}

// Removes only the earliest added live match; others with the same tag keep running.
void ActionManager::removeActionWithTag(int tag, Node* target) {
    for (auto& e : entries_)
        if (e->target == target && !e->dead && e->action->tag() == tag) {
            e->dead = true;
            e->action->stop();
            break;
        }
    compact();
}

Action* ActionManager::actionByTag(int tag, Node* target) const {
    for (auto& e : entries_)
        if (e->target == target && !e->dead && e->action->tag() == tag) return e->action.get();
    return nullptr;
}

// Paused actions are counted too.
unsigned ActionManager::runningActionsOn(Node* target) const {
    return unsigned(std::count_if(entries_.begin(), entries_.end(),
                                  [&](auto& e) { return e->target == target && !e->dead; }));
}

// Affects only entries present now; one added later takes its state from the argument of
// addAction.
void ActionManager::pauseActionsOf(Node* target) {
    for (auto& e : entries_) if (e->target == target) e->paused = true;
}
void ActionManager::resumeActionsOf(Node* target) {
    for (auto& e : entries_) if (e->target == target) e->paused = false;
}

size_t ActionManager::size() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; }));
}

void ActionManager::compact() {
    // Erasing during a pass would shift the indexes update() walks by and free the entry it is
    // using.
    if (iterating_) return;
    std::erase_if(entries_, [](auto& e) { return e->dead; });
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, so a nested pass leaves the erasing to the outermost one.
    ++iterating_;
    size_t n = entries_.size();  // actions added during this pass start next frame
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        // The step may run a callback that releases the node or the action; these references keep
        // both alive until the entry has been handled.
        RefPtr<Node> keepTarget(e->target);
        RefPtr<Action> keep(e->action);
        e = entries_[i].get();
        e->action->step(dt);
        // If the action was removed during its own step it is already stopped, so it is not
        // stopped again.
        if (!e->dead && e->action->isDone()) {
            e->dead = true;
            e->action->stop();
        }
    }
    --iterating_;
    compact();
}

}  // namespace ve
