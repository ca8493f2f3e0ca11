// Timers and per-frame updates. A timer is identified by (target, selector key); scheduling it
// again only changes its interval. Callbacks may unschedule anything, themselves included.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ve {

class Ref;

constexpr unsigned kRepeatForever = 0xfffffffe;

// A selector key made from the bytes of a member-function pointer, so that
// `schedule(&BathView::waterwawanim, ...)` twice names the same timer.
using SelectorKey = std::string;
template <class F>
SelectorKey selectorKey(F f) {
    std::array<char, sizeof(F)> bytes{};
    std::memcpy(bytes.data(), &f, sizeof(F));
    return SelectorKey(bytes.data(), bytes.size());
}

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // interval 0 = every frame; repeat = extra runs after the first (0 = run once);
    // delay = time before the first run (once-timers use repeat 0 and the delay).
    void schedule(Ref* target, const SelectorKey& key, Callback cb, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, const SelectorKey& key);
    void unscheduleAllForTarget(Ref* target);
    bool isScheduled(Ref* target, const SelectorKey& key) const;

    // Per-frame `update(dt)` of a target; lower priority runs first.
    void scheduleEveryFrame(Ref* target, std::function<void(float)> update, int priority, bool paused);
    void unscheduleEveryFrame(Ref* target);

    void pauseActionsOf(Ref* target);
    void resumeActionsOf(Ref* target);

    // Per-frame updates first, then timers. Actions are ticked by the ActionManager before this.
    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer {
        Ref* target;
        SelectorKey key;
        Callback cb;
        double interval, delay, elapsed = 0;
        unsigned repeat, timesRun = 0;
        bool useDelay, paused, dead = false;
    };
    struct Update {
        Ref* target;
        std::function<void(float)> fn;
        int priority;
        bool paused, dead = false;
        unsigned long seq;
    };
    void compact();
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    int iterating_ = 0;
    unsigned long seq_ = 0;
};

}  // namespace ve
