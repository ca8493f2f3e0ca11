#include "engine/scheduler.h"

#include <algorithm>

#include "engine/ref.h"

namespace ve {
namespace {
// Virtual 1/60 s frames add up to 0.49999 rather than 0.5; a timer due "after 0.5 s" must
// fire on the 30th frame, not the 31st.
constexpr double kEps = 1e-5;
}  // namespace

void Scheduler::schedule(Ref* target, const SelectorKey& key, Callback cb, float interval, unsigned repeat,
                         float delay, bool paused) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            t->interval = interval;
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->useDelay = delay > 0;
    t->paused = paused;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Ref* target, const SelectorKey& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    for (auto& u : updates_)
        if (u->target == target) u->dead = true;
    compact();
}

bool Scheduler::isScheduled(Ref* target, const SelectorKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::scheduleEveryFrame(Ref* target, std::function<void(float)> fn, int priority, bool paused) {
    for (auto& u : updates_)
        if (!u->dead && u->target == target) return;
    auto u = std::make_unique<Update>();
    u->target = target;
    u->fn = std::move(fn);
    u->priority = priority;
    u->paused = paused;
    u->seq = seq_++;
    auto pos = std::find_if(updates_.begin(), updates_.end(), [&](auto& o) { return o->priority > priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleEveryFrame(Ref* target) {
    for (auto& u : updates_)
        if (u->target == target) u->dead = true;
    compact();
}

void Scheduler::pauseActionsOf(Ref* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = true;
    for (auto& u : updates_)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeActionsOf(Ref* target) {
    for (auto& t : timers_)
        if (t->target == target) t->paused = false;
    for (auto& u : updates_)
        if (u->target == target) u->paused = false;
}

size_t Scheduler::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->dead; });
}

void Scheduler::compact() {
    if (iterating_) return;
    std::erase_if(timers_, [](auto& t) { return t->dead; });
    std::erase_if(updates_, [](auto& u) { return u->dead; });
}

void Scheduler::update(float dt) {
    ++iterating_;
    // Entries added during this pass wait for the next frame.
    size_t nUpdates = updates_.size();
    for (size_t i = 0; i < nUpdates; ++i) {
        Update* u = updates_[i].get();
        if (u->dead || u->paused) continue;
        RefPtr<Ref> keep(u->target);
        u->fn(dt);
    }
    size_t nTimers = timers_.size();
    for (size_t i = 0; i < nTimers; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kEps < due) continue;
        float passed = static_cast<float>(t->elapsed);
        t->elapsed = 0;
        if (t->useDelay) t->useDelay = false;
        ++t->timesRun;
        bool last = t->repeat != kRepeatForever && t->timesRun > t->repeat;
        if (last) t->dead = true;
        RefPtr<Ref> keep(t->target);
        // Called in place: rescheduling only changes the interval, and an entry unscheduled by
        // its own callback is only marked dead until the pass ends, so the function stays alive.
        // (A copy would allocate for every callback bigger than std::function's small buffer.)
        t->cb(passed);
    }
    --iterating_;
    compact();
}

}  // namespace ve
