/*
 * Keeps the tree of nodes: who owns whom, where each node sits, and in what order they are drawn.
 * A parent holds one reference to each child, and the child points back without owning. Entering
 * and leaving the running scene spread down the tree and resume or pause a node's actions and
 * timers, which the director's managers hold. Child order is sorted lazily, when the list is next
 * asked for. Drawing walks the same tree, passing each node's world transform to its children.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/render_queue.h"

namespace ve {
namespace {
// One counter for all nodes; it breaks ties between siblings of equal z in favour of the one added
// or reordered first.
unsigned long g_arrival = 0;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

Node::Node() = default;

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::~Node() {
    // A node may die with timers or actions still registered (never cleaned up); drop them.
    Director::instance().actionManager().removeActionsOf(this);
    Director::instance().scheduler().unscheduleAllForTarget(this);
    for (Node* c : children_) {
        // Others may still hold a reference to the child, so it must not keep a pointer to this
        // dying parent.
        c->parent_ = nullptr;
        c->release();
    }
}

Affine Node::toParentTransform() const {
    Vec2 ap = anchorInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos = pos + ap;  // the position names the bottom-left corner
    // Most nodes are not rotated: no trigonometry for them (cos 0 and sin 0 are exact anyway).
    float c = 1, s = 0;
    if (rotation_ != 0) {
        double r = rotation_ * kPi / 180.0;
        c = float(std::cos(r));
        s = float(std::sin(r));
    }
    // Clockwise rotation in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
    Affine t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // Solves for the offset that puts the anchor point exactly on pos. With ap (50, 25), pos (200,
    // 100) and scale 2, tx is 200 - 100 = 100 and ty is 100 - 50 = 50, so the anchor maps back to
    // (200, 100).
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::toWorldTransform() const {
    Affine t = toParentTransform();
    // Each ancestor is applied after what has been gathered so far, so the order of concat
    // matters.
    for (Node* p = parent_; p; p = p->parent_) t = p->toParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return toParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return toWorldTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// The shorter forms keep the z and tag the child already has. Null is passed on and rejected by
// the full version.
void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child->parent_) return;  // adding twice would corrupt the tree
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Under a running parent the child enters at once, after it is linked, so its onEnter can
    // already use its parent. Otherwise it enters along with the parent.
    if (running_) {
        child->onEnter();
        child->onEntered();
    }
}

void Node::removeChild(Node* child, bool doCleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (running_) child->onExit();
    // Without cleanup the node's actions and timers stay registered, only paused by onExit, and
    // resume if it is added to a running parent again.
    if (doCleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    // Comes last, since dropping the parent's reference may destroy the child.
    child->release();
}

void Node::removeChildWithTag(int tag, bool doCleanup) {
    if (Node* c = childByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    std::vector<Node*> kids;
    // The list is emptied first, so changes that onExit or cleanup make to the children cannot
    // disturb this loop.
    kids.swap(children_);
    for (Node* c : kids) {
        if (running_) c->onExit();
        if (doCleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent(bool doCleanup) {
    if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A fresh arrival number moves the child behind its siblings of the same z in the order, so it
    // is drawn after them, even when z itself is unchanged.
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Const because it changes only the order, not the set of children. Code that changes z or arrival
// must set childrenDirty_, or the old order stays in use.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](Node* a, Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, so a caller that may add or remove children while walking it needs a
// copy, as onEnter makes.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

std::vector<Node*>& Node::mutableChildren() {
    sortChildren();
    return children_;
}

void Node::onEnter() {
    // Set before the walk, so a child added by another child's onEnter is entered by addChild; it
    // is missing from the copy and so is not entered twice.
    running_ = true;
    // Children may be added or removed by a child's onEnter; walk a retained copy.
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    // The parent check skips children that were removed earlier in the walk.
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnter();
    Director::instance().scheduler().resumeActionsOf(this);
    Director::instance().actionManager().resumeActionsOf(this);
}

void Node::onEntered() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onEntered();
}

void Node::onExit() {
    Director::instance().scheduler().pauseActionsOf(this);
    Director::instance().actionManager().pauseActionsOf(this);
    running_ = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onExit();
}

// Drops actions and timers through the whole subtree but leaves the children attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    for (Node* c : children_) c->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node outside the running scene starts paused, and onEnter resumes it.
    // Timers follow the same rule below.
    Director::instance().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeActionsOf(this); }
void Node::stopAction(Action* a) { Director::instance().actionManager().removeAction(a); }
void Node::stopActionWithTag(int tag) { Director::instance().actionManager().removeActionWithTag(tag, this); }
Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, const_cast<Node*>(this));
}
unsigned Node::runningActionCount() const {
    return Director::instance().actionManager().runningActionsOn(const_cast<Node*>(this));
}

void Node::scheduleKeyed(const SelectorKey& key, Scheduler::Callback cb, float interval, unsigned repeat,
                         float delay) {
    Director::instance().scheduler().schedule(this, key, std::move(cb), interval, repeat, delay, !running_);
}
void Node::unscheduleKeyed(const SelectorKey& key) { Director::instance().scheduler().unschedule(this, key); }
bool Node::isScheduledKeyed(const SelectorKey& key) const {
    return Director::instance().scheduler().isScheduled(const_cast<Node*>(this), key);
}
void Node::scheduleEveryFrame(int priority) {
    // The callback holds a bare this pointer; the destructor unschedules the node's timers, so it
    // does not outlive the node.
    Director::instance().scheduler().scheduleEveryFrame(this, [this](float dt) { update(dt); }, priority, !running_);
}
void Node::unscheduleEveryFrame() { Director::instance().scheduler().unscheduleEveryFrame(this); }
void Node::unscheduleAll() { Director::instance().scheduler().unscheduleAllForTarget(this); }

// A hidden node hides its whole subtree. The list is sorted by z, so one index serves both loops:
// with children at -1, 0 and 2, the order is -1, the node itself, 0, then 2.
void Node::visit(RenderQueue& q, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine world = parentToWorld.concat(toParentTransform());
    const auto& kids = getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(q, world);
    draw(q, world);
    for (; i < kids.size(); ++i) kids[i]->visit(q, world);
}

}  // namespace ve
