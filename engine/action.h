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

class Action : public Ref {
public:
    VE_CREATABLE
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a known duration, driven by progress t in [0, 1].
class FiniteTimeAction : public Action {
public:
    VE_CREATABLE
    float duration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    double elapsed() const { return elapsed_; }

protected:
    explicit FiniteTimeAction(float d) : duration_(d) {}
    float duration_;
    double elapsed_ = 0;
};

class MoveTo : public FiniteTimeAction {
public:
    VE_CREATABLE
    static MoveTo* create(float duration, Vec2 to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    MoveTo(float d, Vec2 to) : FiniteTimeAction(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public FiniteTimeAction {
public:
    VE_CREATABLE
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    MoveBy(float d, Vec2 delta) : FiniteTimeAction(d), delta_(delta) {}
    Vec2 from_, delta_;
};

class ScaleTo : public FiniteTimeAction {
public:
    VE_CREATABLE
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    ScaleTo(float d, float sx, float sy) : FiniteTimeAction(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns the shortest way: the difference is brought into -180..180.
class RotateTo : public FiniteTimeAction {
public:
    VE_CREATABLE
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    RotateTo(float d, float a) : FiniteTimeAction(d), dst_(a) {}
    float dst_, start_ = 0, diff_ = 0;
};

class RotateBy : public FiniteTimeAction {
public:
    VE_CREATABLE
    static RotateBy* create(float duration, float delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    RotateBy(float d, float a) : FiniteTimeAction(d), delta_(a) {}
    float delta_, start_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    VE_CREATABLE
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    FadeTo(float d, uint8_t o) : FiniteTimeAction(d), to_(o) {}
    uint8_t from_ = 255, to_;
};

class DelayTime : public FiniteTimeAction {
public:
    VE_CREATABLE
    static DelayTime* create(float duration);
    void update(float) override {}
private:
    explicit DelayTime(float d) : FiniteTimeAction(d) {}
};

class CallFunc : public FiniteTimeAction {
public:
    VE_CREATABLE
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    void startWithTarget(Node* t) override;
private:
    explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    std::function<void()> fn_;
    bool called_ = false;
};

class Show : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Show* create();
    void update(float) override;
private:
    Show() : FiniteTimeAction(0) {}
};

class Hide : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Hide* create();
    void update(float) override;
private:
    Hide() : FiniteTimeAction(0) {}
};

// A frame animation: each frame is a whole picture; the sprite is resized to each frame.
// Frame i shows from i * delay; the animation ends on its last frame.
class Animation : public Ref {
public:
    VE_CREATABLE
    static Animation* create(float delayPerFrame);
    // Loads the picture through the texture cache.
    void addFrameWithFileName(const char* file);
    void addFrame(Texture* tex);
    float delayPerFrame() const { return delay_; }
    const std::vector<RefPtr<Texture>>& frames() const { return frames_; }
private:
    explicit Animation(float d) : delay_(d) {}
    float delay_;
    std::vector<RefPtr<Texture>> frames_;
};

class Animate : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Animate* create(Animation* animation);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    explicit Animate(Animation* a);
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

class Sequence : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

class Repeat : public FiniteTimeAction {
public:
    VE_CREATABLE
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
private:
    Repeat(FiniteTimeAction* a, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_, done_ = 0;
};

class RepeatForever : public Action {
public:
    VE_CREATABLE
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
private:
    explicit RepeatForever(FiniteTimeAction* a) : inner_(a) {}
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;
};

// Runs the actions of every node; paused targets (nodes not in the running scene) wait.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    size_t size() const;

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool paused;
        bool dead = false;
    };
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    int iterating_ = 0;
};

}  // namespace ve
