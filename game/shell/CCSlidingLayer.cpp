#include "game/shell/CCSlidingLayer.h"

#include <cmath>
#include <limits>

#include "engine/director.h"
#include "game/shell/globals.h"

namespace {
// Truncation toward zero of a touch coordinate. A value outside the int range (or NaN) cannot
// come from a real surface; it is clamped instead of being converted with undefined behaviour.
int truncated(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

CCSlidingLayer::CCSlidingLayer() {
    field("startPoint", startPoint);
    field("endPoint", endPoint);
    field("startX", startX);
    field("endX", endX);
    field("movedX", movedX);
    field("viewRect", viewRect);
    field("bounceState", bounceState);
    field("dragging", dragging);
    field("previousPoint", previousPoint);
    field("lastCoordinate", lastCoordinate);
    field("velocity", velocity);
    field("childCount", childCount);
    field("stackPadding", stackPadding);
    field("sideMargin", sideMargin);
}

CCSlidingLayer::~CCSlidingLayer() = default;

CCSlidingLayer* CCSlidingLayer::create(SlideDirection direction, ve::Size contentSize, ve::Rect viewRect,
                                       ve::Rgba colour) {
    return ve::makeInitialized<CCSlidingLayer>(
        [&](CCSlidingLayer& s) { return s.initSlidingLayer(direction, contentSize, viewRect, colour); });
}

bool CCSlidingLayer::initSlidingLayer(SlideDirection dir, ve::Size contentSize, ve::Rect rect, ve::Rgba colour) {
    if (!initColor(colour)) return false;
    direction = dir;
    setContentSize(contentSize);
    dragging = false;
    lastCoordinate = 0;
    velocity = 0;
    bounceState = 0;
    viewRect = rect;
    childCount = 0;
    stackPadding = static_cast<float>(0.025 * static_cast<double>(viewRect.size.height));
    sideMargin = static_cast<float>(0.04 * static_cast<double>(viewRect.size.width));
    if (direction == kSlideVertical)
        setPosition(viewRect.origin.x, viewRect.size.height - contentSize_.height);
    else
        setPosition(viewRect.origin.x, viewRect.origin.y);
    scheduleEveryFrame();
    setTouchInput(true);
    return true;
}

void CCSlidingLayer::addChildWithSize(ve::Node* child, ve::Size size, Alignment alignment) {
    if (!child) return;
    bounceState = 0;
    // Content heights of the children stacked so far (tags 0 .. childCount - 1).
    double stacked = 0;
    for (int i = 0; i < childCount; ++i)
        if (ve::Node* c = childByTag(i)) stacked += c->getContentSize().height;

    float needed = static_cast<float>(stackPadding + size.height + stacked);
    float oldHeight = contentSize_.height;
    if (oldHeight < needed) {
        setContentSize({contentSize_.width, needed});
        float rise = needed - oldHeight;
        for (ve::Node* c : getChildren()) c->setPosition(c->getPositionX(), c->getPositionY() + rise);
    }

    float y = static_cast<float>(static_cast<double>(contentSize_.height) - stackPadding - 0.5 * size.height - stacked);
    float x = child->getPositionX();
    float w = contentSize_.width;
    switch (alignment) {
        case kAlignCenter: child->setAnchorPoint({0.5f, 0.5f}); x = w * 0.5f; break;
        case kAlignLeft: child->setAnchorPoint({0.f, 0.5f}); x = sideMargin; break;
        case kAlignRight: child->setAnchorPoint({1.f, 0.5f}); x = w - sideMargin; break;
        case kAlignTop: child->setAnchorPoint({0.5f, 1.f}); x = w * 0.5f; break;
        case kAlignBottom: child->setAnchorPoint({0.5f, 0.f}); x = w * 0.5f; break;
        default: break;
    }
    child->setPosition(x, y);
    child->setTag(childCount);
    addChild(child, 0, childCount);
    ++childCount;
    setPositionY(viewRect.size.height - contentSize_.height);
}

float CCSlidingLayer::round(float v) {
    double d = v;
    if ((d > 0 && d < 0.1) || (d < 0 && d > -0.1)) {
        bounceState = 0;
        return 0;
    }
    return v;
}

void CCSlidingLayer::onEnter() { ColorLayer::onEnter(); }
void CCSlidingLayer::onEntered() { ColorLayer::onEntered(); }
void CCSlidingLayer::onExit() { ColorLayer::onExit(); }

void CCSlidingLayer::registerForTouches() {
    ve::Director::instance().touchRouter().addHandler(this, 0, false);
    registered_ = true;
}

// Only the window decides; where the strip itself is drawn plays no part.
bool CCSlidingLayer::claimsAt(ve::Vec2 scenePoint) const { return viewRect.containsPoint(scenePoint); }

void CCSlidingLayer::touchAreas(std::vector<ve::TouchArea>& out) const {
    out.push_back({this, ve::Affine::identity(), viewRect});
}

bool CCSlidingLayer::onTouchBegan(ve::Touch* touch) {
    ve::Vec2 loc = touch->getLocation();
    startPoint = loc;
    startX = truncated(loc.x);
    if (!claimsAt(loc)) return false;
    previousPoint = loc;
    return true;
}

void CCSlidingLayer::onTouchMoved(ve::Touch* touch) {
    ve::Vec2 loc = touch->getLocation();
    dragging = true;
    startPoint = loc;
    movedX = truncated(loc.x);
    ve::Vec2 p = getPosition();
    if (direction == kSlideHorizontal)
        p = {p.x + loc.x - previousPoint.x, p.y};
    else
        p = {p.x, p.y + loc.y - previousPoint.y};
    setPosition(p);
    previousPoint = loc;
    temp = 2;
}

void CCSlidingLayer::onTouchEnded(ve::Touch* touch) {
    ve::Vec2 loc = touch->getLocation();
    endPoint = loc;
    endX = truncated(loc.x);
    dragging = false;
    // A short travel counts as a tap. The comparison is against the x of the last move, which is
    // kept from earlier touches, so a touch without moves is judged against an older drag.
    // Differences are signed: ending on the far side of the start also counts as a tap.
    bool tap = (startX < movedX && endX - startX <= 4) ||
               (startX > movedX && (endX == startX || startX - endX <= 4));
    if (tap) temp = 1;
}

void CCSlidingLayer::update(float) {
    velocity = round(velocity);

    const ve::Vec2 pos = getPosition();
    const float W = contentSize_.width, H = contentSize_.height;
    const float rx = viewRect.origin.x, ry = viewRect.origin.y;
    const float rw = viewRect.size.width, rh = viewRect.size.height;
    const float left = pos.x, right = pos.x + W, bottom = pos.y, top = pos.y + H;
    const float viewTop = ry + rh;
    const bool horizontal = direction == kSlideHorizontal;

    // Content at least as wide (tall) as the window must cover it: its left edge may not open a
    // gap right of rx, its right edge none left of rx + rw, and so on. Content that fits inside
    // the window instead rests against one side of it: a horizontal strip at x = rx, or at
    // x = rw - W once pushed right of rx; a vertical strip with its y at rh - H (its top at rh).
    // For narrow content the quantity held against `rightmost` is therefore the strip's x.
    const bool narrow = horizontal ? W < rw : H < rh;
    const float rightmost = (horizontal && narrow) ? rw - W : rx + rw;
    const float rightEdge = (horizontal && narrow) ? left : right;
    const float lowestY = (!horizontal && narrow) ? rh - H : ry;

    if (dragging) {
        if (horizontal) {
            if (left <= rx || rightEdge >= rightmost) bounceState = 0;
            if (bounceState != 0) return;
            velocity = (pos.x - lastCoordinate) * 0.5f;
            lastCoordinate = pos.x;
        } else {
            if (bottom <= lowestY || top >= viewTop) bounceState = 0;
            if (bounceState != 0) return;
            velocity = (pos.y - lastCoordinate) * 0.5f;
            lastCoordinate = pos.y;
        }
        return;  // the finger moves the strip; no speed is added while dragging
    }

    if (horizontal) {
        const bool gapLeft = narrow ? left < rx : left > rx;
        const bool gapRight = narrow ? left > rx : right < rightmost;
        if (gapLeft && bounceState != 2) {
            velocity = 0;
            bounceState = 2;
        } else if (gapRight && bounceState != 3) {
            velocity = 0;
            bounceState = 3;
        }
    } else {
        const bool gapBottom = narrow ? top > viewTop : bottom > lowestY;
        if (gapBottom && bounceState != 1) {
            velocity = 0;
            bounceState = 1;
        } else if (top < viewTop && bounceState != -1) {
            velocity = 0;
            bounceState = -1;
        }
    }

    float x = pos.x, y = pos.y;
    switch (bounceState) {
        case 3:
            // Narrow content may have to travel either way to its rest, so it always heads there.
            if (velocity >= 0 || (horizontal && narrow)) velocity = rightmost - rightEdge;
            if (static_cast<double>(rightEdge) + 0.5 == static_cast<double>(rightmost)) {
                x = narrow ? rightEdge : rightEdge - W;
                velocity = 0;
                bounceState = 0;
            }
            break;
        case 2:
            if (velocity <= 0 || (horizontal && narrow)) velocity = rx - left;
            if (static_cast<double>(left) + 0.5 == static_cast<double>(rx)) {
                velocity = 0;
                bounceState = 0;
            }
            break;
        case -1:
            if (velocity >= 0) velocity = viewTop - top;
            if (static_cast<double>(top) + 0.5 == static_cast<double>(viewTop)) {
                y = top - H;
                velocity = 0;
                bounceState = 0;
            }
            break;
        case 1:
            if (velocity <= 0) velocity = lowestY - bottom;
            if (static_cast<double>(bottom) + 0.5 == static_cast<double>(lowestY)) {
                velocity = 0;
                bounceState = 0;
            }
            break;
        default:
            velocity = velocity * 0.96f;
            break;
    }

    if (horizontal)
        x += velocity;
    else
        y += velocity;
    setPosition(x, y);
}
