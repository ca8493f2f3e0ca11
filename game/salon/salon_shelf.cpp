// The steps every tool shares, the shelf's paging, the tool buttons, the close button, and the
// fixed order in which the three touch phases hand a touch to the tools.
#include "engine/action.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"
#include "game/shell/globals.h"

using Salon = new_hair_sallon;

namespace {
// Both homes lie 20 above the spots the braid tools use (854 against 834, 870 against 850), so
// putting the back hair here undoes a braid's shift.
constexpr ve::Vec2 kUpRightBackHome{290, 854}, kUpLeftBackHome{446, 870};
constexpr float kPageStep = 300;
// Where the close button waits outside the station and the colour panel.
constexpr float kPark = 2000, kFarPark = 20000;

using Tool = kit::DragTool<Salon>;
using kit::member;
// A touch begins: the scissors while selected, then the close button and the washing tools
// under the finger, then the colour tint while the panel is open.
const Tool kBeganOrder[] = {
    {"scissors", &Salon::scissorsActive, &Salon::scissorsBegan},
    {"close", nullptr, &Salon::closeBegan, nullptr, nullptr, member<&Salon::closeButton>},
    {"bottle", nullptr, &Salon::bottleBegan, nullptr, nullptr, member<&Salon::shampooBottle>},
    {"brush", nullptr, &Salon::brushBegan, nullptr, nullptr, member<&Salon::brushSprite>},
    {"shower", nullptr, &Salon::showerBegan, nullptr, nullptr, member<&Salon::showerSprite>},
    {"towel", nullptr, &Salon::towelBegan, nullptr, nullptr, member<&Salon::towelSprite>},
    {"tint", &Salon::colourMode, &Salon::tintBegan},
};

// A touch moves: the bottle, once touched, comes before everything else.
const Tool kMoveOrder[] = {
    {"shampoo", &Salon::shampooHeld, nullptr, &Salon::bottleMoved, nullptr},
    {"scissors", &Salon::scissorsActive, nullptr, &Salon::scissorsMoved, nullptr},
    {"straightener", &Salon::straightenerActive, nullptr, &Salon::straightenerMoved, nullptr},
    {"curler", &Salon::curlerActive, nullptr, &Salon::curlerMoved, nullptr},
    {"dryer", &Salon::dryerActive, nullptr, &Salon::dryerMoved, nullptr},
    {"comb", &Salon::combActive, nullptr, &Salon::combMoved, nullptr},
    {"double braid", &Salon::doubleBraidActive, nullptr, &Salon::doubleBraidMoved, nullptr},
    {"single braid", &Salon::singleBraidActive, nullptr, &Salon::singleBraidMoved, nullptr},
    {"brush", &Salon::brushHeld, nullptr, &Salon::brushMoved, nullptr},
    {"shower", &Salon::showerHeld, nullptr, &Salon::showerMoved, nullptr},
    {"towel", &Salon::towelHeld, nullptr, &Salon::towelMoved, nullptr},
    {"big roller", &Salon::bigRollerActive, nullptr, &Salon::bigRollerMoved, nullptr},
    {"small roller", &Salon::smallRollerActive, nullptr, &Salon::smallRollerMoved, nullptr},
};
// A touch ends: the scissors while in use, else the tools in this order. The bottle has no
// ending step: released anywhere, it stays where it was dropped.
const Tool kEndOrder[] = {
    {"scissors", &Salon::scissorsActive, nullptr, nullptr, &Salon::scissorsEnded},
    {"straightener", &Salon::straightenerActive, nullptr, nullptr, &Salon::straightenerEnded},
    {"curler", &Salon::curlerActive, nullptr, nullptr, &Salon::curlerEnded},
    {"dryer", &Salon::dryerActive, nullptr, nullptr, &Salon::dryerEnded},
    {"comb", &Salon::combActive, nullptr, nullptr, &Salon::combEnded},
    {"double braid", &Salon::doubleBraidActive, nullptr, nullptr, &Salon::doubleBraidEnded},
    {"single braid", &Salon::singleBraidActive, nullptr, nullptr, &Salon::singleBraidEnded},
    {"brush", &Salon::brushHeld, nullptr, nullptr, &Salon::brushEnded},
    {"shower", &Salon::showerHeld, nullptr, nullptr, &Salon::showerEnded},
    {"towel", &Salon::towelHeld, nullptr, nullptr, &Salon::towelEnded},
    {"big roller", &Salon::bigRollerActive, nullptr, nullptr, &Salon::bigRollerEnded},
    {"small roller", &Salon::smallRollerActive, nullptr, nullptr, &Salon::smallRollerEnded},
};
}  // namespace

// ---- common steps -------------------------------------------------------------------------------

void new_hair_sallon::hideShortTips() {
    // A tip at stage 1 takes the back piece behind it along: with lengthStage[2] at 1, pieces 2
    // and 3 are hidden. It only ever hides, so the tools can repeat it on each move, but whoever
    // lengthens a tip must show the pairs again.
    for (int tip : {2, 6}) {
        if (lengthStage[tip] != 1) continue;
        regionPiece[tip]->setVisible(false);
        regionPiece[tip + 1]->setVisible(false);
    }
}

// Undoes a braid by showing all eight pieces and hiding both braids. That also shows tips already
// cut to stage 1, so hideShortTips has to come last.
void new_hair_sallon::showHair() {
    for (ve::Sprite* piece : regionPiece) piece->setVisible(true);
    rightBraid->setVisible(false);
    leftBraid->setVisible(false);
    hideShortTips();
}

// closeEyes and showOpenEyes each set both sprites, so exactly one pair of eyes is visible after
// either call.
void new_hair_sallon::closeEyes() {
    openEyes->setVisible(false);
    closedEyes->setVisible(true);
}

void new_hair_sallon::showOpenEyes() {
    openEyes->setVisible(true);
    closedEyes->setVisible(false);
}

// Moves only the regions listed in the spots. With the two rows of kBraidSpots, for example, the
// remaining markers stay where the last tool left them, parked ones included.
void new_hair_sallon::placeMarkers(const salon::MarkerSpot* spots, size_t n) {
    for (size_t i = 0; i < n; ++i) putSprite(regionMarker[spots[i].region], spots[i].x, spots[i].y);
}

// Sets the position directly instead of going through putSprite. Restyling and combing use it to
// move a marker out of reach, so one drag does not work the same region again on its next move.
void new_hair_sallon::parkMarker(int region, float x, float y) { regionMarker[region]->setPosition(x, y); }

// Only the two back markers change. The scale stays until the next call, since selecting a tool
// does not touch it.
void new_hair_sallon::setBackMarkerScale(const kit::Scale& scale) {
    for (int r : {3, 7}) kit::applyScale(*this, regionMarker[r], scale);
}

// Shelf positions count from 1, so the span starts at element 1 and covers positions 1 to
// kShelfItems; element 0 is left out.
kit::ToolShelf new_hair_sallon::shelf() const { return {toolShelf, {shelfItems + 1, size_t(kShelfItems)}}; }

// The position is the shelf position counted from 1, such as 4 for the scissors. The result
// carries no dot; dryerMoved adds the air point to its own copy.
kit::HeldTool new_hair_sallon::heldTool(ve::Sprite* tool, int position) const {
    return {tool, shelfItems[position], nullptr, {}, kit::AtHome::Shown};
}

// The label is shown and hidden by moving it, not by visibility. tooShortShown_ has to change
// together with the position, so use this pair rather than moving the label directly.
void new_hair_sallon::showTooShort() {
    tooShortLabel->setPosition(winSize.width / 2, winSize.height / 2);
    tooShortShown_ = true;
}

void new_hair_sallon::parkTooShort(float x, float y) {
    tooShortLabel->setPosition(x, y);
    tooShortShown_ = false;
}

// ---- paging -------------------------------------------------------------------------------------

void new_hair_sallon::turnPanel(int direction, ve::ImageItem* button) {
    // The arrows page the tool shelf, or the colour panel while it is open.
    constexpr kit::PageRule kTools{1, 13}, kColours{0, 5};
    // The local kColours is a page rule and hides the number of the same name that bounds the
    // loops over the colour items.
    const ve::Vec2 by{-kPageStep, 0};
    // color_method sets the mode to 100 and closeWashing sets it back to 0. With any other value
    // the arrows do nothing.
    if (pagingMode == 0) kit::pressPage(toolPage, direction, kTools, button, (scaleX + scaleY) / 2, {toolShelf}, by);
    else if (pagingMode == 100)
        kit::pressPage(colourPage, direction, kColours, button, (scaleX + scaleY) / 2, {colourPanel}, by);
}

void new_hair_sallon::next_btn_method() { turnPanel(+1, nextPageItem); }
void new_hair_sallon::pre_btn_method() { turnPanel(-1, prevPageItem); }

// ---- tool buttons -------------------------------------------------------------------------------

void new_hair_sallon::selectTool(const salon::ToolButton& b) {
    // Selecting only prepares the scene. The raised flag is what the move and end tables test to
    // pass touches on to the tool, and the tool's end step or a refused braid lowers it again.
    parkTooShort(b.labelPark.x, b.labelPark.y);
    if (b.flag) this->*b.flag = 1;
    placeMarkers(b.markers.data(), b.markers.size());
    if (b.showsHair) showHair();
    if (b.resetsBackHair) {
        putSprite(upRightBackHair, kUpRightBackHome.x, kUpRightBackHome.y);
        putSprite(upLeftBackHair, kUpLeftBackHome.x, kUpLeftBackHome.y);
    }
}

// Opens the washing station by bringing its tools to where kBeganOrder can find them under the
// finger; closeWashing sends them away again.
void new_hair_sallon::shampoo_method() {
    selectTool(salon::kShampooButton);
    stationOpen_ = true;
    foamParked_ = false;
    // The colour panel needs the arrows for its own pages, but the station has nothing to page, so
    // here they go away with the shelf.
    nextPageMenu->setVisible(false);
    prevPageMenu->setVisible(false);
    toolShelf->setVisible(false);
    toolShelf->setEnabled(false);
    // Opacity drops to 0 before the foam is placed, so it arrives on the hair unseen.
    for (ve::Sprite* foam : {foamTop, foamRight, foamLeft}) foam->setOpacity(0);
    putSprite(foamTop, 346, 890);
    putSprite(foamRight, 175, 560);
    putSprite(foamLeft, 562, 550);
    putSprite(closeButton, 712, 380);
    putSprite(showerSprite, 468, 1280);
    putSprite(brushSprite, 547, 85);
    putSprite(shampooBottle, 370, 150);
    putSprite(towelSprite, 239, 316);
}

void new_hair_sallon::comb_method() { selectTool(salon::kCombButton); }
void new_hair_sallon::dryer_method() { selectTool(salon::kDryerButton); }
void new_hair_sallon::sciccer_method() { selectTool(salon::kScissorsButton); }
void new_hair_sallon::strgtner_method() { selectTool(salon::kStraightenerButton); }
void new_hair_sallon::culer_method() { selectTool(salon::kCurlerButton); }
void new_hair_sallon::bigrol_method() { selectTool(salon::kBigRollerButton); }
void new_hair_sallon::smallrol_method() { selectTool(salon::kSmallRollerButton); }
void new_hair_sallon::choticomb_method() { selectTool(salon::kDoubleBraidButton); }
void new_hair_sallon::singlechoticomb_method() { selectTool(salon::kSingleBraidButton); }

// ---- close button -------------------------------------------------------------------------------


void new_hair_sallon::closeBegan(ve::Vec2) { closeWashing(); }

// One close button serves both the washing station and the colour panel, so this resets the state
// of both, whichever was open.
void new_hair_sallon::closeWashing() {
    nextPageMenu->setVisible(true);
    prevPageMenu->setVisible(true);
    pagingMode = 0;
    hideShortTips();
    setTouchInput(true);
    // The bottle has no end step, so its flag must be cleared here. Left at 1, the bottle would
    // still come first for every later move, ahead of the selected tool.
    shampooHeld = brushHeld = towelHeld = showerHeld = 0;
    shampooPour = 0;
    // This covers the whole shelf, including the double braid button that dryerMoved disables.
    shelf().setItemsEnabled(true);
    tag = 0;
    closeButton->setPosition(kPark, kFarPark);
    toolShelf->setVisible(true);
    toolShelf->setEnabled(true);
    // The foam levels keep their values; only the sprites leave.
    for (ve::Node* n : std::initializer_list<ve::Node*>{shampooBottle, showerSprite, towelSprite, brushSprite,
                                                       waterSplash[0], waterSplash[1], waterSplash[2], waterSplash[3],
                                                       foamTop, foamRight, foamLeft})
        n->setPosition(kPark, kFarPark);
    stationOpen_ = false;
    foamParked_ = true;
    // Takes back the enlarged back markers that the scissors and the colour panel set.
    setBackMarkerScale(salon::kMarkerScale);
    placeMarkers(salon::kHomeSpots);
    // placeMarkers moves markers but does not turn them, so rotation given by color_method needs
    // its own reset.
    regionMarker[0]->setRotation(0);
    regionMarker[4]->setRotation(0);
    // After a wash there is no panel and this is skipped. The item pointers are cleared along with
    // the panel they belonged to, and more_color skips null entries.
    if (colourMode == 1 && colourPanel) {
        removeChildWithTag(kColourPanelTag);
        colourPanel = nullptr;
        for (ve::ImageItem*& item : colourItems) item = nullptr;
    }
    // Full opacity is restored as the overlay leaves, so a partial fade does not carry over to its
    // next use.
    headOverlay->setOpacity(255);
    headOverlay->setPosition(3000, 3000);
}

// ---- touch dispatch -----------------------------------------------------------------------------

void new_hair_sallon::touchBegan(ve::Vec2 p) {
    // picking_ is told of the touch before any tool runs, and the same object goes to endTools
    // when the touch ends.
    picking_.touchBegan();
    kit::dispatchTools(*this, kBeganOrder, ve::TouchPhase::Began, p);
}

void new_hair_sallon::touchMoved(ve::Vec2 p) {
    kit::dispatchTools(*this, kMoveOrder, ve::TouchPhase::Moved, p);
}

void new_hair_sallon::touchEnded(ve::Vec2 p) {
    kit::endTools(*this, kEndOrder, p, picking_);
}
