// The scrolling strip: a colour layer holding a long row (or column) of content inside a fixed
// window. It follows the finger while dragged, coasts after release with a per-frame friction of
// 0.96 and snaps back when its content has been pulled away from an edge of the window.
//
// It also keeps the shared drag guard `temp`: every move of a touch it tracks sets it to 2, and
// the end of a touch that travelled 4 units or less sets it back to 1, so item buttons elsewhere
// can tell a tap from a drag.
//
// It receives single touches as a targeted handler with priority 0 that does not swallow, like
// a MenuPanel: a button that entered the scene after the strip handles each touch phase first.
#pragma once
#include "engine/layer.h"

// 0 = vertical, 1 = horizontal.
enum SlideDirection : int { kSlideVertical = 0, kSlideHorizontal = 1 };

// How addChildWithSize places a child across the content: its anchor point and x.
// Any other value leaves the child's anchor and x as they are.
enum Alignment : int {
    kAlignCenter = 0,  // anchor (0.5, 0.5), x = content width * 0.5
    kAlignLeft = 1,    // anchor (0, 0.5),   x = sideMargin
    kAlignRight = 2,   // anchor (1, 0.5),   x = content width - sideMargin
    kAlignTop = 3,     // anchor (0.5, 1),   x = content width * 0.5
    kAlignBottom = 4,  // anchor (0.5, 0),   x = content width * 0.5
};

class CCSlidingLayer : public ve::ColorLayer {
public:
    // Null (nothing allocated) when the colour layer cannot be initialised.
    static CCSlidingLayer* create(SlideDirection direction, ve::Size contentSize, ve::Rect viewRect,
                                  ve::Rgba colour);
    const char* typeName() const override { return "CCSlidingLayer"; }

    ~CCSlidingLayer() override;
    void update(float dt) override;
    void onEnter() override;
    void onEntered() override;
    void onExit() override;
    bool onTouchBegan(ve::Touch* touch) override;
    void touchAreas(std::vector<ve::TouchArea>& out) const override;
    bool claimsAt(ve::Vec2 scenePoint) const;
    void onTouchMoved(ve::Touch* touch) override;
    void onTouchEnded(ve::Touch* touch) override;
    void registerForTouches() override;

    virtual bool initSlidingLayer(SlideDirection direction, ve::Size contentSize, ve::Rect viewRect,
                                  ve::Rgba colour);

    // Stacks `child` below the children added so far, from the top of the content, growing the
    // content upwards when it does not fit. The child gets the tag childCount.
    void addChildWithSize(ve::Node* child, ve::Size size, Alignment alignment);

    // A speed within 0.1 of zero (but not zero) becomes 0 and frees the strip from its edge state.
    float round(float v);

    // --- state (public so the scene dump and tests can read it) ------------------------------
    ve::Vec2 startPoint;      // the current touch: where it began, then every move
    ve::Vec2 endPoint;        // where the last touch ended
    int startX = 0;           // x of the touch-begin location, truncated
    int endX = 0;             // x of the touch-end location, truncated
    int movedX = 0;           // x of the last move, truncated; kept from touch to touch
    SlideDirection direction = kSlideVertical;
    ve::Rect viewRect;        // the window, in scene coordinates
    // 0 free; horizontal 2 = gap at the left edge, 3 = gap at the right edge;
    // vertical 1 = gap at the bottom edge, -1 = gap at the top edge.
    int bounceState = 0;
    bool dragging = false;    // between a move and the end of that touch
    ve::Vec2 previousPoint;   // the touch location at the previous begin or move
    float lastCoordinate = 0; // x (horizontal) or y (vertical) at the previous dragging frame
    float velocity = 0;       // design units per frame
    int childCount = 0;       // children added through addChildWithSize
    float stackPadding = 0;   // 0.025 x window height
    float sideMargin = 0;     // 0.04 x window width

protected:
    VE_CREATABLE
    CCSlidingLayer();
};
