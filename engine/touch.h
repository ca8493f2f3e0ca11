// Touch dispatch. Targeted (single-touch) handlers run first, ordered by priority (lower first)
// and, among equal priorities, the one registered later first. A targeted handler that claims a
// touch when it begins receives that touch's moves and end; a swallowing handler removes the
// claimed touch from the set. Standard (all-touches) handlers, the scene layers, then receive
// whatever is left of the set, in every phase. Registration changes made during a dispatch take
// effect after it. Cancellation is delivered like an end.
#pragma once
#include <set>
#include <vector>

#include "engine/base.h"

namespace ve {

class Touch {
public:
    Touch(int id, Vec2 view) : id_(id), view_(view), prevView_(view), startView_(view) {}
    int getID() const { return id_; }
    // Scene coordinates (design units, origin bottom left).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getLocationInView() const { return view_; }
    void setViewLocation(Vec2 v) { prevView_ = view_; view_ = v; }

private:
    int id_;
    Vec2 view_, prevView_, startView_;
};

using TouchSet = std::vector<Touch*>;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool ccTouchBegan(Touch*) { return false; }
    virtual void ccTouchMoved(Touch*) {}
    virtual void ccTouchEnded(Touch*) {}
    virtual void ccTouchCancelled(Touch* t) { ccTouchEnded(t); }
};

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void ccTouchesBegan(const TouchSet&) {}
    virtual void ccTouchesMoved(const TouchSet&) {}
    virtual void ccTouchesEnded(const TouchSet&) {}
    virtual void ccTouchesCancelled(const TouchSet& t) { ccTouchesEnded(t); }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;

    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows);
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    void removeDelegate(TargetedTouchDelegate* d);
    void removeDelegate(StandardTouchDelegate* d);
    void removeAllDelegates();

    void dispatch(TouchPhase phase, const TouchSet& touches);
    // Drops a finished touch from every claim, so a new touch at the same address starts clean.
    void forgetTouch(Touch* t) { for (auto& h : targeted_) h.claimed.erase(t); }

    size_t targetedCount() const { return targeted_.size(); }
    size_t standardCount() const { return standard_.size(); }
    bool isDispatching() const { return locked_; }

private:
    struct Targeted {
        TargetedTouchDelegate* d;
        int priority;
        bool swallows;
        std::set<Touch*> claimed;
    };
    struct Standard {
        StandardTouchDelegate* d;
        int priority;
    };
    struct Pending {
        enum Kind { AddT, AddS, RemoveT, RemoveS } kind;
        TargetedTouchDelegate* t;
        StandardTouchDelegate* s;
        int priority;
        bool swallows;
    };
    void apply(const Pending& p);
    std::vector<Targeted> targeted_;
    std::vector<Standard> standard_;
    std::vector<Pending> pending_;
    bool locked_ = false;
};

}  // namespace ve
