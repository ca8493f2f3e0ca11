// The scene graph: nodes with a transform, children drawn and entered in (z, order of arrival),
// enter/exit notifications, actions and timers. Colour and opacity belong to the node and do not
// cascade to children. Hit tests in the game use boundingBox(), which ignores visibility.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/base.h"
#include "engine/ref.h"
#include "engine/scheduler.h"

namespace ve {

class RenderQueue;

class Node : public Ref {
public:
    VE_CREATABLE
    static Node* create();
    ~Node() override;

    virtual const char* typeName() const { return "Node"; }

    // --- transform -----------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    void setPositionFromCorner(bool v) { ignoreAnchor_ = v; }
    bool positionFromCorner() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    int getZOrder() const { return z_; }
    unsigned long arrivalOrder() const { return arrival_; }

    Affine toParentTransform() const;
    Affine toWorldTransform() const;
    Affine fromWorldTransform() const { return toWorldTransform().inverse(); }
    Vec2 worldToLocal(Vec2 world) const { return fromWorldTransform().apply(world); }
    Vec2 localToWorld(Vec2 local) const { return toWorldTransform().apply(local); }
    // The content rectangle in the parent's space (axis-aligned box of the transformed rect).
    Rect boundingBox() const;
    // The same box in world space.
    Rect worldBoundingBox() const;

    // --- colour (not cascaded) ---------------------------------------------------------------
    virtual void setColor(Rgb c) { color_ = c; }
    Rgb getColor() const { return color_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }

    // --- tree ----------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildWithTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* childByTag(int tag) const;
    // Children sorted by (z, order of arrival).
    const std::vector<Node*>& getChildren() const;
    Node* getParent() const { return parent_; }
    bool isRunning() const { return running_; }

    virtual void onEnter();
    virtual void onEntered();
    virtual void onExit();
    // Stops actions and timers of this node and all its descendants.
    virtual void cleanup();

    // --- actions -------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionWithTag(int tag);
    Action* actionByTag(int tag) const;
    unsigned runningActionCount() const;

    // --- timers ----------------------------------------------------------------------------------
    template <class T>
    void schedule(void (T::*sel)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        scheduleKeyed(selectorKey(sel), [this, sel](float dt) { (static_cast<T*>(this)->*sel)(dt); }, interval,
                      repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*sel)(float), float delay) {
        scheduleKeyed(selectorKey(sel), [this, sel](float dt) { (static_cast<T*>(this)->*sel)(dt); }, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*sel)(float)) { unscheduleKeyed(selectorKey(sel)); }
    template <class T>
    bool isScheduled(void (T::*sel)(float)) const { return isScheduledKeyed(selectorKey(sel)); }
    void scheduleKeyed(const SelectorKey& key, Scheduler::Callback cb, float interval, unsigned repeat, float delay);
    void unscheduleKeyed(const SelectorKey& key);
    bool isScheduledKeyed(const SelectorKey& key) const;
    // Calls update(dt) every frame while the node is running.
    void scheduleEveryFrame(int priority = 0);
    void unscheduleEveryFrame();
    void unscheduleAll();
    virtual void update(float) {}

    // --- drawing -------------------------------------------------------------------------------
    // Visits this node and its children in draw order into the queue (hidden subtrees draw nothing).
    virtual void visit(RenderQueue& q, const Affine& parentToWorld);
    virtual void draw(RenderQueue&, const Affine&) {}

protected:
    Node();
    std::vector<Node*>& mutableChildren();
    void sortChildren() const;

    Vec2 position_, anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true, ignoreAnchor_ = false, running_ = false;
    int tag_ = -1, z_ = 0;
    unsigned long arrival_ = 0;
    Rgb color_;
    uint8_t opacity_ = 255;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
};

}  // namespace ve
