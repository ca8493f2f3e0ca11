// The styling tools: straightener, curler and the two rollers restyle the regions they pass over
// with the picture of each region's current length; the dryer makes the pieces flutter while it
// blows on them; the comb tilts them; the braid tools swap the hair for braids, or refuse when
// the hair has been cut too short.
#include "engine/action.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"

using salon::kRegionTable;

namespace {
constexpr ve::Vec2 kToolPark{20000, 20000};
// A restyled region's marker goes to this x and y, well beyond the marker spots, which all stay
// below 900.
constexpr float kRestyledMarker = 2000;
constexpr float kCombedMarker = 20000;
constexpr float kCombTiltOfTool = 180;
// Added to the dryer's position to get the point that meets the hair: with the dryer at (300, 500)
// the air is at (280, 570).
constexpr ve::Vec2 kAirOffset{-20, 70};
constexpr ve::Vec2 kAirParked{20000, 200000};
// The interval is two halves long, so a flutter has time to go out and back before the timer
// starts the next.
constexpr float kFlutterInterval = 0.2f, kFlutterHalf = 0.1f;
constexpr ve::Vec2 kBraidToolPark{2000, 20000};
constexpr ve::Vec2 kRightBackBraided{290, 834}, kLeftBackBraided{446, 850};
// Shelf positions of the tools.
constexpr int kDryerItem = 3, kCombItem = 2, kStraightenerItem = 5, kCurlerItem = 6, kBigRollerItem = 7,
              kSmallRollerItem = 8, kDoubleBraidItem = 9, kSingleBraidItem = 10;

// The braid each side shows, by the length stage of its tip (3 long, 2 medium).
struct BraidSide {
    // The region whose length stage decides for the whole side; the crown and middle stages are
    // not looked at.
    int tip;
    int first, last;  // the regions the braid replaces
    ve::Sprite* new_hair_sallon::*braid;
    ve::Sprite* new_hair_sallon::*backHair;
    ve::Vec2 backHairSpot;
    const char* longBraid;
    const char* mediumBraid;
};
// The right side is handled before the left. Regions 0 to 3 and 4 to 7 are the two sides, with
// tips 2 and 6.
const BraidSide kBraidSides[2] = {
    {2, 0, 3, &new_hair_sallon::rightBraid, &new_hair_sallon::upRightBackHair, kRightBackBraided, "choti_right_1.png",
     "choti_right_2.png"},
    {6, 4, 7, &new_hair_sallon::leftBraid, &new_hair_sallon::upLeftBackHair, kLeftBackBraided, "choti_left1_ipad.png",
     "choti_left2_ipad.png"},
};
}  // namespace

// ---- restyling ----------------------------------------------------------------------------------

void new_hair_sallon::restyle(int r, int style) {
    const salon::Region& region = kRegionTable[r];
    // The length stays and the style changes. hairPicture answers null for a stage outside 1..3,
    // so lengthStage must hold one of those.
    kit::swapPicture(regionPiece[r], hairPicture(r, style, lengthStage[r]));
    styleKind[r] = style;
    // With its marker moved away the region is not hit again on the next move, which lets the tool
    // reach regions later in the search.
    parkMarker(r, kRestyledMarker, kRestyledMarker);
    if (region.backHair)
        kit::swapPicture(this->*region.backHair, style == salon::Curly ? region.backCurled : region.backPlain);
    // A short tip or back region ends up hidden although its picture was just swapped: restyling
    // region 2 or 3 at stage 1 hides pieces 2 and 3, region 6 or 7 hides 6 and 7.
    if (region.hidesAtShort >= 0 && lengthStage[r] == 1) {
        regionPiece[region.hidesAtShort]->setVisible(false);
        regionPiece[region.hidesAtShort + 1]->setVisible(false);
    }
    // The roller belongs to the middle regions 1 and 5; at stages 2 and 3 a big roll shows through
    // the region's own picture alone.
    if (style == salon::BigRoll && region.roller && lengthStage[r] == 1) (this->*region.roller)->setVisible(true);
}

void new_hair_sallon::styleMoved(ve::Vec2 p, ve::Sprite* tool, int position, int style) {
    shelf().hold(heldTool(tool, position), p);
    hideShortTips();
    closeEyes();
    auto firstOverlapped = [&](int from, int to) {
        for (int r = from; r <= to; ++r)
            if (kit::overlaps(tool, regionMarker[r])) return r;
        return -1;
    };
    if (style == salon::Curly) {
        // The curler works the crown-to-tip side and the rest independently: one of each a move.
        for (auto [from, to] : {std::pair{0, 2}, std::pair{3, 7}})
            if (int r = firstOverlapped(from, to); r >= 0) restyle(r, style);
        return;
    }
    if (int r = firstOverlapped(0, kRegions - 1); r >= 0) restyle(r, style);
}

void new_hair_sallon::styleEnded(ve::Sprite* tool, int position, int& flag) {
    shelf().putBack(heldTool(tool, position), kToolPark);
    flag = 0;
    showOpenEyes();
}

void new_hair_sallon::straightenerMoved(ve::Vec2 p) { styleMoved(p, straightenerSprite, kStraightenerItem, salon::Straight); }
void new_hair_sallon::curlerMoved(ve::Vec2 p) { styleMoved(p, curlerSprite, kCurlerItem, salon::Curly); }
void new_hair_sallon::bigRollerMoved(ve::Vec2 p) { styleMoved(p, bigRollerSprite, kBigRollerItem, salon::BigRoll); }
void new_hair_sallon::smallRollerMoved(ve::Vec2 p) { styleMoved(p, smallRollerSprite, kSmallRollerItem, salon::SmallRoll); }
void new_hair_sallon::straightenerEnded(ve::Vec2) { styleEnded(straightenerSprite, kStraightenerItem, straightenerActive); }
void new_hair_sallon::curlerEnded(ve::Vec2) { styleEnded(curlerSprite, kCurlerItem, curlerActive); }
void new_hair_sallon::bigRollerEnded(ve::Vec2) { styleEnded(bigRollerSprite, kBigRollerItem, bigRollerActive); }
void new_hair_sallon::smallRollerEnded(ve::Vec2) { styleEnded(smallRollerSprite, kSmallRollerItem, smallRollerActive); }

// ---- dryer --------------------------------------------------------------------------------------

void new_hair_sallon::flutter(int r, bool scales) {
    ve::Sprite* piece = regionPiece[r];
    // Both axes go to one common scale, the mean: with scaleX 1.0 and scaleY 0.9 the piece dips to
    // 0.9405 and returns to 0.95. The dryer code later sets the two exact scales back.
    const float base = (scaleX + scaleY) / 2;
    if (scales) {
        piece->runAction(ve::Sequence::create(
            {ve::ScaleTo::create(kFlutterHalf, 0.99f * base), ve::ScaleTo::create(kFlutterHalf, base)}));
    } else {
        // The two turns cancel out, so a complete flutter keeps a comb tilt: a piece at 3 goes to
        // 2 and back to 3.
        piece->runAction(
            ve::Sequence::create({ve::RotateBy::create(kFlutterHalf, -1), ve::RotateBy::create(kFlutterHalf, 1)}));
    }
}

// One method per region, because the timer is started and stopped by method pointer and has no way
// to pass a region number. The back regions 3 and 7 have none.
void new_hair_sallon::dryer_anim1(float) { flutter(0, true); }
void new_hair_sallon::dryer_anim2(float) { flutter(1, false); }
void new_hair_sallon::dryer_anim3(float) { flutter(2, false); }
void new_hair_sallon::dryer_anim4(float) { flutter(4, true); }
void new_hair_sallon::dryer_anim5(float) { flutter(5, false); }
void new_hair_sallon::dryer_anim6(float) { flutter(6, false); }

void new_hair_sallon::dryerMoved(ve::Vec2 p) {
    shelfItems[kDoubleBraidItem]->setEnabled(false);
    hideShortTips();
    // Only the double braid is locked; the air blows from a point below the dryer.
    kit::HeldTool dryer = heldTool(dryerSprite, kDryerItem);
    dryer.dot = airPoint;
    dryer.dotOffset = kAirOffset;
    dryer.follow(p);
    shelfItems[kDryerItem]->setVisible(false);
    shelfItems[kDryerItem]->setEnabled(false);
    closeEyes();
    for (const salon::Flutter& f : salon::kFlutters) {
        if (kit::overlaps(airPoint, regionMarker[f.region])) {
            schedule(f.method, kFlutterInterval);
            continue;
        }
        ve::Sprite* piece = regionPiece[f.region];
        piece->stopAllActions();
        unschedule(f.method);
        scaled(piece);
    }
}

void new_hair_sallon::dryerEnded(ve::Vec2) {
    shelf().putBack(heldTool(dryerSprite, kDryerItem), {2000, 2000});
    for (const salon::Flutter& f : salon::kFlutters) unschedule(f.method);
    // Every flutter still running stops: a tilt runs from wherever its piece stood, so on a
    // combed piece it would turn the piece back to its comb tilt after the reset below.
    for (const salon::Flutter& f : salon::kFlutters) {
        ve::Sprite* piece = regionPiece[f.region];
        piece->stopAllActions();
        scaled(piece);
        piece->setRotation(0);
    }
    placeMarkers(salon::kHomeSpots);
    airPoint->setPosition(kAirParked);
    showOpenEyes();
    dryerActive = 0;
}

// ---- comb ---------------------------------------------------------------------------------------

void new_hair_sallon::combMoved(ve::Vec2 p) {
    hideShortTips();
    showOpenEyes();
    combSprite->setRotation(kCombTiltOfTool);
    shelf().hold(heldTool(combSprite, kCombItem), p);
    for (const salon::CombTilt& t : salon::kCombTilts) {
        if (!kit::overlaps(combSprite, regionMarker[t.region])) continue;
        regionPiece[t.region]->setRotation(t.rotation);
        parkMarker(t.region, kCombedMarker, kCombedMarker);
    }
}

void new_hair_sallon::combEnded(ve::Vec2) {
    shelf().putBack(heldTool(combSprite, kCombItem), {2000, 20000});
    combActive = 0;
}

// ---- braids -------------------------------------------------------------------------------------

void new_hair_sallon::takeBraidTool(ve::Sprite* tool, int position, ve::Vec2 p) {
    showOpenEyes();
    shelf().hold(heldTool(tool, position), p);
}

void new_hair_sallon::refuseBraid(ve::Sprite* tool, int position, int& flag) {
    showTooShort();
    shelf().putBack(heldTool(tool, position), kBraidToolPark);
    flag = 0;
}

void new_hair_sallon::doubleBraidMoved(ve::Vec2 p) {
    // Placed afresh on each move, so marker 0 is on the crown even if an earlier tool parked it.
    placeMarkers(salon::kBraidSpots);
    takeBraidTool(doubleBraidSprite, kDoubleBraidItem, p);
    // Each side braids when the tool is on the crown marker, by its own tip's length; a side cut
    // short refuses and deselects the tool, which leaves the other side's result of this move.
    for (const BraidSide& side : kBraidSides) {
        const int stage = lengthStage[side.tip];
        // Tested before the overlap, so a short tip refuses wherever the tool is.
        if (stage == 1) {
            refuseBraid(doubleBraidSprite, kDoubleBraidItem, doubleBraidActive);
            continue;
        }
        if (!kit::overlaps(doubleBraidSprite, regionMarker[0])) continue;
        putSprite(this->*side.backHair, side.backHairSpot.x, side.backHairSpot.y);
        // The braid stands in for the whole side, its back region included.
        for (int r = side.first; r <= side.last; ++r) regionPiece[r]->setVisible(false);
        ve::Sprite* braid = this->*side.braid;
        braid->setVisible(true);
        // With the right tip at stage 3 and the left at 2, the pictures are choti_right_1.png and
        // choti_left2_ipad.png.
        kit::swapPicture(braid, stage == 3 ? side.longBraid : side.mediumBraid);
    }
}

void new_hair_sallon::doubleBraidEnded(ve::Vec2) {
    shelf().putBack(heldTool(doubleBraidSprite, kDoubleBraidItem), kBraidToolPark);
    doubleBraidActive = 0;
}

void new_hair_sallon::singleBraidMoved(ve::Vec2 p) {
    // Unlike the double braid, this move does not place the markers; it relies on the shelf
    // button's spots for marker 0.
    takeBraidTool(singleBraidSprite, kSingleBraidItem, p);
    // One braid needs all the hair: any cut on either tip is too short.
    if (lengthStage[2] < 3 || lengthStage[6] < 3) {
        // Tips at stages 3 and 2 end here, though the double braid accepts them.
        refuseBraid(singleBraidSprite, kSingleBraidItem, singleBraidActive);
        return;
    }
    if (!kit::overlaps(singleBraidSprite, regionMarker[0])) return;
    putSprite(upRightBackHair, kRightBackBraided.x, kRightBackBraided.y);
    putSprite(upLeftBackHair, kLeftBackBraided.x, kLeftBackBraided.y);
    for (ve::Sprite* piece : regionPiece) piece->setVisible(false);
    rightBraid->setVisible(true);
    leftBraid->setVisible(true);
    // The double braid uses the same two sprites, so their pictures have to be set again here.
    kit::swapPicture(rightBraid, "single_choti_right.png");
    kit::swapPicture(leftBraid, "single_choti_left.png");
}

void new_hair_sallon::singleBraidEnded(ve::Vec2) {
    shelf().putBack(heldTool(singleBraidSprite, kSingleBraidItem), kBraidToolPark);
    singleBraidActive = 0;
}
