// Timed actions. Start values are read when an action starts running on its node, so a MoveTo
// started during another MoveTo starts from wherever the node is. Several actions may drive one
// node at once; the one added later runs later in the frame and so wins where they overlap.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace ve {

class Node;
class Sprite;
class Texture;

// Life cycle: startOn binds the action to a node, step advances it, isDone is asked after each
// step, and stop unbinds it. An object holds one target at a time, so it should not run on two
// nodes at once.
class Action : public Ref {
public:
    VE_CREATABLE
    virtual void startOn(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    // Plain pointer that owns nothing. It is null before startOn and after stop, which is why the
    // updates test it before writing.
    Node* target_ = nullptr;
    // Untagged actions share -1, so looking up tag -1 finds the first untagged one.
    int tag_ = -1;
};

// An action with a known duration, driven by progress t in [0, 1].
class TimedAction : public Action {
public:
    VE_CREATABLE
    float duration() const { return duration_; }
    void startOn(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Sets the state for progress t outright, not as an increment. It may be called repeatedly
    // with the same t, and instant actions get t = 1.
    virtual void update(float t) = 0;
    double elapsed() const { return elapsed_; }

protected:
    explicit TimedAction(float d) : duration_(d) {}
    // Containers start from 0 and work out their length from their children while being
    // constructed.
    float duration_;
    // Only step() advances this. A double, because many small frame steps are summed.
    double elapsed_ = 0;
};

class MoveTo : public TimedAction {
public:
    VE_CREATABLE
    static MoveTo* create(float duration, Vec2 to);
    void startOn(Node* t) override;
    void update(float t) override;
protected:
    MoveTo(float d, Vec2 to) : TimedAction(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public TimedAction {
public:
    VE_CREATABLE
    static MoveBy* create(float duration, Vec2 delta);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    MoveBy(float d, Vec2 delta) : TimedAction(d), delta_(delta) {}
    Vec2 from_, delta_;
};

// The axes are interpolated separately, so going from 1 to -1 passes through 0 at the halfway
// point.
class ScaleTo : public TimedAction {
public:
    VE_CREATABLE
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    ScaleTo(float d, float sx, float sy) : TimedAction(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns the shortest way: the difference is brought into -180..180.
class RotateTo : public TimedAction {
public:
    VE_CREATABLE
    static RotateTo* create(float duration, float angle);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    RotateTo(float d, float a) : TimedAction(d), dst_(a) {}
    // dst_ is kept as given, start_ is reduced to less than one turn either way, and diff_ is the
    // signed turn between them.
    float dst_, start_ = 0, diff_ = 0;
};

// Unlike RotateTo, keeps the sign and size of the turn as given.
class RotateBy : public TimedAction {
public:
    VE_CREATABLE
    static RotateBy* create(float duration, float delta);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    RotateBy(float d, float a) : TimedAction(d), delta_(a) {}
    float delta_, start_ = 0;
};

class FadeTo : public TimedAction {
public:
    VE_CREATABLE
    static FadeTo* create(float duration, uint8_t opacity);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    FadeTo(float d, uint8_t o) : TimedAction(d), to_(o) {}
    uint8_t from_ = 255, to_;
};

// Changes nothing on the node; its duration merely takes up time, for example between two steps of
// a Sequence.
class Delay : public TimedAction {
public:
    VE_CREATABLE
    static Delay* create(float duration);
    void update(float) override {}
private:
    explicit Delay(float d) : TimedAction(d) {}
};

// Has no length, so on its own it finishes on its first step. The function runs in the manager's
// next pass, not inside addAction.
class Call : public TimedAction {
public:
    VE_CREATABLE
    static Call* create(std::function<void()> fn);
    void update(float t) override;
    void startOn(Node* t) override;
private:
    explicit Call(std::function<void()> fn) : TimedAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

// Takes effect on the first update rather than in startOn, so inside a Sequence it waits for its
// turn.
class Show : public TimedAction {
public:
    VE_CREATABLE
    static Show* create();
    void update(float) override;
private:
    Show() : TimedAction(0) {}
};

class Hide : public TimedAction {
public:
    VE_CREATABLE
    static Hide* create();
    void update(float) override;
private:
    Hide() : TimedAction(0) {}
};

// A frame animation: each frame is a whole picture; the sprite is resized to each frame.
// Frame i shows from i * delay; the animation ends on its last frame.
class Animation : public Ref {
public:
    VE_CREATABLE
    static Animation* create(float delayPerFrame);
    // Loads the picture through the texture cache.
    void addFrameFile(const char* file);
    void addFrame(Texture* tex);
    float delayPerFrame() const { return delay_; }
    const std::vector<RefPtr<Texture>>& frames() const { return frames_; }
private:
    explicit Animation(float d) : delay_(d) {}
    float delay_;
    std::vector<RefPtr<Texture>> frames_;
};

// Works only on a Sprite target; on another kind of node the time passes without any change.
class Animate : public TimedAction {
public:
    VE_CREATABLE
    static Animate* create(Animation* animation);
    void startOn(Node* t) override;
    void update(float t) override;
private:
    explicit Animate(Animation* a);
    RefPtr<Animation> animation_;
    // Index of the frame last set, so the sprite is touched only when the frame changes.
    int shown_ = -1;
};

// Runs its children one after another; its length is the sum of theirs, and null children are left
// out.
class Sequence : public TimedAction {
public:
    VE_CREATABLE
    static Sequence* create(std::initializer_list<TimedAction*> actions);
    static Sequence* create(const std::vector<TimedAction*>& actions);
    void startOn(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    explicit Sequence(const std::vector<TimedAction*>& actions);
    std::vector<RefPtr<TimedAction>> actions_;
    // Index of the running child; it equals the number of children once all have finished.
    size_t current_ = 0;
    // Tells whether the current child has had its startOn, so update() starts it just once and
    // stop() leaves an unstarted child alone.
    bool currentStarted_ = false;
};

// Starts all children together, so each reads its start values before any of them has changed the
// node.
class Spawn : public TimedAction {
public:
    VE_CREATABLE
    static Spawn* create(std::initializer_list<TimedAction*> actions);
    void startOn(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    explicit Spawn(const std::vector<TimedAction*>& actions);
    std::vector<RefPtr<TimedAction>> actions_;
};

// Restarts one child object for each round instead of copying it, so the child must reset its
// state in startOn. Zero times gives zero length and runs nothing.
class Repeat : public TimedAction {
public:
    VE_CREATABLE
    static Repeat* create(TimedAction* action, unsigned times);
    void startOn(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    Repeat(TimedAction* a, unsigned times);
    RefPtr<TimedAction> inner_;
    // done_ counts finished rounds, from 0 up to times_.
    unsigned times_, done_ = 0;
};

// Ends only when removed, since isDone is constantly false. It has no duration and is not a
// TimedAction, so it cannot be placed inside Sequence, Spawn or Repeat, which need a finite
// length.
class Endless : public Action {
public:
    VE_CREATABLE
    static Endless* create(TimedAction* action);
    void startOn(Node* t) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
private:
    explicit Endless(TimedAction* a) : inner_(a) {}
    RefPtr<TimedAction> inner_;
    // Time within the current round, not since the start.
    double elapsed_ = 0;
};

// Runs the actions of every node; paused targets (nodes not in the running scene) wait.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeActionsOf(Node* target);
    void removeAction(Action* action);
    void removeActionWithTag(int tag, Node* target);
    Action* actionByTag(int tag, Node* target) const;
    unsigned runningActionsOn(Node* target) const;
    void pauseActionsOf(Node* target);
    void resumeActionsOf(Node* target);
    void update(float dt);
    size_t size() const;

private:
    struct Entry {
        RefPtr<Action> action;
        // Not owned, so a node's entries must be removed before the node is destroyed.
        Node* target;
        bool paused;
        // Set once the action has finished or been removed. A dead entry is ignored by lookups and
        // counts until compact() erases it.
        bool dead = false;
    };
    void compact();
    // Kept in the order added, which is also the order of stepping. Each entry is allocated on its
    // own so its address holds when a callback adds actions and the vector grows.
    std::vector<std::unique_ptr<Entry>> entries_;
    // Number of update() passes in progress; entries are erased only at 0.
    int iterating_ = 0;
};

}  // namespace ve
