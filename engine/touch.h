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
    Vec2 viewLocation() const { return view_; }
    void setViewLocation(Vec2 v) { prevView_ = view_; view_ = v; }

private:
    int id_;
    Vec2 view_, prevView_, startView_;
};

using TouchSet = std::vector<Touch*>;

class Node;

// Where a targeted handler would claim a touch that begins now: the touch's world point p is
// inside when `rect` contains `toArea.apply(p)`. `node` is what the touch would reach there (a
// menu's item, a strip itself). Handlers list their areas in the order they test them.
struct TouchArea {
    const Node* node = nullptr;
    Affine toArea;
    Rect rect;
};

class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchBegan(Touch*) { return false; }
    // The areas where onTouchBegan would claim a touch beginning now; read-only, so tools can ask
    // what a touch would reach without touching the game. A handler that lists none is never
    // reported as reached.
    virtual void touchAreas(std::vector<TouchArea>&) const {}
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch* t) { onTouchEnded(t); }
};

class AllTouchesHandler {
public:
    virtual ~AllTouchesHandler() = default;
    virtual void onTouchesBegan(const TouchSet&) {}
    virtual void onTouchesMoved(const TouchSet&) {}
    virtual void onTouchesEnded(const TouchSet&) {}
    virtual void onTouchesCancelled(const TouchSet& t) { onTouchesEnded(t); }
    // The node whose handler this is (a scene layer), for tools that show what a touch reaches.
    virtual const Node* touchNode() const { return nullptr; }
};

// One handler a touch would reach, as TouchRouter::reachAt reports it.
struct TouchReach {
    const Node* node = nullptr;  // the item or node that takes the touch (targeted), the layer (all-touches)
    int priority = 0;
    bool targeted = false;       // a single-touch handler (else an all-touches one)
    bool swallows = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchRouter {
public:
    static constexpr int kMenuPriority = -128;

    void addHandler(TouchHandler* d, int priority, bool swallows);
    void addAllTouchesHandler(AllTouchesHandler* d, int priority);
    void removeHandler(TouchHandler* d);
    void removeHandler(AllTouchesHandler* d);
    void removeAllHandlers();

    void dispatch(TouchPhase phase, const TouchSet& touches);
    // Drops a finished touch from every claim, so a new touch at the same address starts clean.
    void forgetTouch(Touch* t) { for (auto& h : targeted_) h.claimed.erase(t); }

    // Every handler a touch beginning at the world point p would reach now, in the order they
    // would be served: the targeted handlers that would claim it, up to the first that swallows
    // it, then (unless swallowed) every all-touches handler. The same order and claim areas as
    // dispatch(); nothing in the game is changed.
    std::vector<TouchReach> reachAt(Vec2 p) const;
    // What reachAt walks: the targeted handlers in serving order with their claim areas, then the
    // all-touches handlers, so a tool can carry the rule elsewhere and apply it to any point.
    struct HandlerView {
        bool targeted = false;
        int priority = 0;
        bool swallows = false;
        const Node* node = nullptr;          // all-touches handlers: their node
        std::vector<TouchArea> areas;        // targeted handlers: where they claim
    };
    std::vector<HandlerView> handlers() const;

    size_t targetedCount() const { return targeted_.size(); }
    size_t standardCount() const { return standard_.size(); }
    bool isDispatching() const { return locked_; }

private:
    struct Targeted {
        TouchHandler* d;
        int priority;
        bool swallows;
        std::set<Touch*> claimed;
    };
    struct Standard {
        AllTouchesHandler* d;
        int priority;
    };
    struct Pending {
        enum Kind { AddT, AddS, RemoveT, RemoveS } kind;
        TouchHandler* t;
        AllTouchesHandler* s;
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
