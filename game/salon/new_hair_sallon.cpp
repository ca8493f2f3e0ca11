// Construction of the salon: every sprite and node in creation order, the tool shelf, the page
// buttons and the settings menu, and the nodes the scene parks while they are not in use.
#include "game/salon/new_hair_sallon.h"

#include "engine/action.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"
#include "game/shell/globals.h"

using salon::kRegionTable;
using Salon = new_hair_sallon;

namespace {
const SettingsMenuConfig kSettings{{SceneId::GirlSelection},
     {SceneId::Bath},
     {SceneId::Facial},
     {SceneId::Makeup},
     {SceneId::Dressup},
     0.5f, false};

// One picture for each of the four girls, in the same order in all three tables. The girlBody,
// openEyes and closedEyes rows have null as their own picture and point here instead; addRows is
// given girlid to choose by.
const kit::ByGirl kBodies{"body_hairspa_ipad.png", "hairspa_char_2.png", "hairspa_char_3.png", "hairspa_char_4.png"};
const kit::ByGirl kOpenEyes{"eye0_hairspa_ipad.png", "heirspa_eye2.png", "heirspa_eye3.png", "heirspa_eye4.png"};
const kit::ByGirl kClosedEyes{"closeeye_hairspa_ipad.png", "hair_spa_eye_2.png", "hair_spa_eye_3.png",
                              "hair_spa_eye_4.png"};

using Row = kit::SpriteRow<Salon>;
using kit::element;
using kit::member;

using kit::kHidden;
// Visible but with opacity 0, unlike kHidden: foam made with this look appears as soon as its
// opacity is raised, with no change of visibility.
constexpr kit::Look kClear{true, 0, {255, 255, 255}};
constexpr kit::Look kTinted{true, 255, salon::kStartTint};
// Hidden yet fully opaque and already tinted, so setVisible(true) alone is enough to bring out a
// roller piece or a braid in the starting hair colour.
constexpr kit::Look kHiddenTinted{false, 255, salon::kStartTint};

// Three of the splashes are 0.3 x (scaleX + scaleY) both ways, or only across.
constexpr kit::Scale kSplash = kit::evenScale(0.6f);
// The width takes 0.6 of the mean of the two scales, while the height goes by the vertical scale
// alone. With scaleX 1 and scaleY 2 the mean is 1.5, so the width factor is 0.9.
constexpr kit::Scale kWideSplash{kit::Measure::Mean, kit::Measure::Y, 0.6f};

// Parking spots: far outside the window, so a parked sprite can be neither touched nor overlapped.
constexpr float kPark = 2000, kFarPark = 20000;

// From the girl to the pour target, in creation order (the back pieces come first, from the
// region table). Tools and washing sprites start parked.
const Row kGirlAndTools[] = {
    {"girlBody", member<&Salon::girlBody>, nullptr, 409, 512, 0, {}, {}, &kBodies},
    {"openEyes", member<&Salon::openEyes>, nullptr, 381, 670, 0, {}, {}, &kOpenEyes},
    {"closedEyes", member<&Salon::closedEyes>, nullptr, 381, 670, 1, kHidden, {}, &kClosedEyes},
    {"headOverlay", member<&Salon::headOverlay>, "body_hairspa_ipad.png", 3000, 3000, 20},
    {"closeButton", member<&Salon::closeButton>, "close_btn.png", kFarPark, kFarPark, 25},
    {"eyeball", member<&Salon::eyeball>, "eyeball_hairspa_ipad (2).png", 381, 672, 0},
    {"eyeline", member<&Salon::eyeline>, "eyeline_hairspa_ipad.png", 381, 670, 0},
    {"eyebrow", member<&Salon::eyebrow>, "eyebrow_hairspa_ipad.png", 381, 717, 0},
    {"lips", member<&Salon::lips>, "lips_hairspa_ipad.png", 380, 524, 0},
    {"shelfBoard", member<&Salon::shelfBoard>, "myshelf.png", 384, 65, 10},
    {"scissorsSprite", member<&Salon::scissorsSprite>, "Hairwash_sciccer.png", kPark, kPark, 30},
    {"straightenerSprite", member<&Salon::straightenerSprite>, "Btn_Strightner.png", kPark, kPark, 30},
    {"curlerSprite", member<&Salon::curlerSprite>, "Hairwash_curl.png", kPark, kPark, 30},
    {"dryerSprite", member<&Salon::dryerSprite>, "Btn_Dryer.png", kPark, kPark, 30},
    {"combSprite", member<&Salon::combSprite>, "Hairwash_comb.png", kPark, kPark, 30},
    {"doubleBraidSprite", member<&Salon::doubleBraidSprite>, "double.png", kPark, kPark, 30},
    {"singleBraidSprite", member<&Salon::singleBraidSprite>, "single.png", kPark, kPark, 30},
    {"airPoint", member<&Salon::airPoint>, "Icon.png", kPark, kPark, 500, kHidden},
    {"brushSprite", member<&Salon::brushSprite>, "Hairwash_hairbrush.png", kFarPark, 2000000, 30},
    {"showerSprite", member<&Salon::showerSprite>, "shower_ipad.png", kFarPark, 2000000, 13},
    {"showerMarker", member<&Salon::showerMarker>, "Icon.png", 602, 945, 0, kHidden},
    {"waterSplash[0]", element<&Salon::waterSplash, 0>, "water5.png", kFarPark, kFarPark, 11},
    {"waterSplash[1]", element<&Salon::waterSplash, 1>, "water5.png", kFarPark, kFarPark, 11, {}, kSplash},
    {"waterSplash[2]", element<&Salon::waterSplash, 2>, "water5.png", kFarPark, kFarPark, 11, {}, kSplash},
    {"waterSplash[3]", element<&Salon::waterSplash, 3>, "water5.png", kFarPark, kFarPark, 11, {}, kWideSplash},
    {"foamTop", member<&Salon::foamTop>, "bubble5_ipad.png", 346, 890, 12, kClear},
    {"foamRight", member<&Salon::foamRight>, "bubble4_ipad.png", 175, 560, 12, kClear},
    {"foamLeft", member<&Salon::foamLeft>, "bubble3_ipad.png", 562, 550, 12, kClear},
    {"shampooBottle", member<&Salon::shampooBottle>, "bath_shampoo_bottle_ipad.png", kPark, kFarPark, 12},
    {"towelSprite", member<&Salon::towelSprite>, "Towel_Move.png", kFarPark, 200000, 12},
    {"bigRollerSprite", member<&Salon::bigRollerSprite>, "bigroller.png", kFarPark, 200000, 12},
    {"smallRollerSprite", member<&Salon::smallRollerSprite>, "smallroller.png", kFarPark, 200000, 12},
    {"pourTarget", member<&Salon::pourTarget>, "bath_shampoo_bottle_ipad.png", 330, 930, 20, kHidden, kit::evenScale()},
};

// After the shower particles: the extra roller pieces, the hair behind the head and the braids.
// The left back hair keeps its own colours.
const Row kHairExtras[] = {
    {"leftRollerPiece", member<&Salon::leftRollerPiece>, "left_bigrollhair11_ipad.png", 545, 610, -1, kHiddenTinted},
    {"rightRollerPiece", member<&Salon::rightRollerPiece>, "bigrollhair4_ipad.png", 220, 615, -1, kHiddenTinted},
    {"upRightBackHair", member<&Salon::upRightBackHair>, "up_right_back_hair.png", 290, 854, 6, kTinted},
    {"upLeftBackHair", member<&Salon::upLeftBackHair>, "up_left_back_hair.png", 446, 870, 6},
    {"rightBraid", member<&Salon::rightBraid>, "choti_right_1.png", 240, 475, 9, kHiddenTinted},
    {"leftBraid", member<&Salon::leftBraid>, "choti_left1_ipad.png", 456, 482, 9, kHiddenTinted},
};

// Indexed like waterSplash. The row tables carry no rotation, so addScene applies these once the
// splashes exist.
constexpr float kSplashRotations[4] = {90, 38, 65, 6};

// This position is converted by at() when the shelf is placed; the size and the gap below are
// handed to the panel as they stand.
constexpr ve::Vec2 kShelfAt{2200, 75};
constexpr ve::Size kShelfSize{4500, 200};
constexpr float kShelfGap = 85;

}  // namespace

// The constructor only ties names to members and creates no node; build does that. Sprites listed
// in the row tables are missing here because each row already carries its name together with its
// member. declareParkedNodes later refers to nodes by such names, so a renamed entry has to be
// changed there too.
new_hair_sallon::new_hair_sallon() : SceneLayer("new_hair_sallon", "New_Hair_Salon", kSettings, StartLook::Fresh) {
    field("toolPage", toolPage);
    field("colourPage", colourPage);
    field("pagingMode", pagingMode);
    field("lengthStage", lengthStage);
    field("styleKind", styleKind);
    field("scissorsActive", scissorsActive);
    field("straightenerActive", straightenerActive);
    field("curlerActive", curlerActive);
    field("dryerActive", dryerActive);
    field("combActive", combActive);
    field("doubleBraidActive", doubleBraidActive);
    field("singleBraidActive", singleBraidActive);
    field("bigRollerActive", bigRollerActive);
    field("smallRollerActive", smallRollerActive);
    field("colourMode", colourMode);
    field("shampooHeld", shampooHeld);
    field("showerHeld", showerHeld);
    field("towelHeld", towelHeld);
    field("brushHeld", brushHeld);
    field("shampooPour", shampooPour);
    field("foamLevel", foamLevel);
    field("cutPoint", cutPoint);
    field("cutColour", cutColour);
    field("fallingHair", fallingHair);
    field("fallingHairCount", fallingHairCount);
    field("tooShortLabel", tooShortLabel);
    field("background", background);
    field("nextPageItem", nextPageItem);
    field("prevPageItem", prevPageItem);
    field("nextPageMenu", nextPageMenu);
    field("prevPageMenu", prevPageMenu);
    field("regionPiece", regionPiece);
    field("regionMarker", regionMarker);
    field("showerParticles", showerParticles);
    field("toolShelf", toolShelf);
    // Shelf and colour items are numbered from 1, so both loops run up to and including the count
    // and the arrays have one slot more. Slot 0 is not registered. The pointers are still null at
    // this point.
    for (int i = 1; i <= kShelfItems; ++i) field(kit::indexed("toolShelf", i), shelfItems[i]);
    field("colourPanel", colourPanel);
    for (int n = 1; n <= kColours; ++n) field(kit::indexed("colourPanel", n), colourItems[n]);
}

// Resets the state first, then creates the nodes. The foam levels start at 0 to agree with the
// foam sprites, which are created with opacity 0. The parking rules come last, when the nodes they
// name have been created.
void new_hair_sallon::build() {
    toolPage = 1;
    colourPage = 0;
    pagingMode = 0;
    for (int& s : lengthStage) s = 3;
    for (int& f : foamLevel) f = 0;
    addScene();
    addToolShelf();
    buildSettingsMenu();
    declareParkedNodes();
}

// Takes layout coordinates and converts them with at(), so callers must not pass a point that is
// already in window coordinates. A null node is skipped.
void new_hair_sallon::putSprite(ve::Node* n, float x, float y) const {
    if (n) n->setPosition(at(x, y));
}

// Both buttons get z 100, well above the tool shelf at 20. Each has its own item and menu, so one
// can be handled without the other.
void new_hair_sallon::addPageButtons() {
    kit::addButton(*this, nextPageItem, nextPageMenu, "sliding_nextp.png", {710, 260}, 100,
                   [this](ve::Ref*) { next_btn_method(); });
    kit::addButton(*this, prevPageItem, prevPageMenu, "sliding_Prep.png", {60, 260}, 100,
                   [this](ve::Ref*) { pre_btn_method(); });
}

void new_hair_sallon::addScene() {
    tooShortLabel = scaled(ve::Label::create("sorry your hair is too short", "Arial", 25));
    // The label starts in its parked place, which agrees with tooShortShown_ being false. These
    // numbers are set directly, without at().
    tooShortLabel->setPosition(kPark, kPark);
    addChild(tooShortLabel, 25);
    background = kit::addSprite(*this, "bg_makeover.png", {384, 512}, -1);
    addPageButtons();

    // Every region starts plain and at stage 3. The picture, the length stage and the style kind
    // are set together because later pictures are looked up by style and stage; if they disagreed
    // with what is shown, the next change would start from the wrong hair.
    auto addPiece = [this](int r) {
        const salon::Region& region = kRegionTable[r];
        regionPiece[r] = kit::addSprite(*this, hairPicture(r, salon::Plain, 3), region.piece, region.z, kTinted);
        lengthStage[r] = 3;
        styleKind[r] = salon::Plain;
    };
    // Only regions 7 and 3 lie behind the girl, so they are created before her. The other six
    // follow after the hair extras, and the two groups together cover indices 0 to 7 once each.
    addPiece(7);
    addPiece(3);
    // This call fills the sprite members through the accessors in the rows. The rotations and the
    // anchor below dereference those members, so they have to stay after it.
    kit::addRows(*this, kGirlAndTools, girlid);
    for (int i = 0; i < 4; ++i) waterSplash[i]->setRotation(kSplashRotations[i]);
    // With the anchor at 1, 1 the towel's position is its top right corner, so the picture extends
    // left and down from wherever it is placed.
    towelSprite->setAnchorPoint({1, 1});
    bigRollerSprite->setRotation(90);
    smallRollerSprite->setRotation(90);
    pourTarget->setRotation(90);
    addShowerParticles();
    kit::addRows(*this, kHairExtras, girlid);
    for (int r : {0, 1, 2, 4, 5, 6}) addPiece(r);
    // Markers share their index with regionPiece, so region r is always tested with marker r. They
    // are hidden from the player and serve only for overlap tests.
    for (int r = 0; r < kRegions; ++r) {
        const salon::Region& region = kRegionTable[r];
        regionMarker[r] = kit::addSprite(*this, region.markerPicture, region.markerHome, 11, kHidden, salon::kMarkerScale);
    }
}

void new_hair_sallon::addShowerParticles() {
    // The scale is half the mean of the two window scales: with both at 1 it is 0.5. The starting
    // height of 51200 keeps the spray far above the window until the shower is held.
    showerParticles = kit::addSpray(*this, 3000, "Hairwash_waterdrop.png", 0.25f * (scaleX + scaleY), {384, 51200}, 11);
    // A second name for the same node, not declared in this class. Code that replaces or removes
    // the particle system has to keep both pointers in step.
    shower_partical_1 = showerParticles;
}

void new_hair_sallon::addToolShelf() {
    std::vector<ve::MenuItem*> items;
    for (int i = 1; i <= kShelfItems; ++i) {
        // Shelf positions count from 1 and the table from 0: position 1 reads kShelf[0] and
        // position 11 reads kShelf[10].
        const salon::ShelfEntry& e = salon::kShelf[i - 1];
        // The member pointer is copied so that the callback owns its value; it runs long after
        // this loop and its local reference e are gone.
        auto handler = e.handler;
        // The tap that picks a tool leaves it selected through that tap's own end.
        shelfItems[i] = scaled(ve::ImageItem::create(e.picture, e.picture, [this, handler](ve::Ref*) {
            (this->*handler)();
            picking_.pick();
        }));
        items.push_back(shelfItems[i]);
    }
    // The vector lives only until this function returns. Later code reaches the buttons through
    // shelfItems, by position.
    toolShelf = MenuPanel::createWithItems(&items);
    toolShelf->arrangeInRow(kShelfGap);
    toolShelf->setContentSize(kShelfSize);
    toolShelf->setPosition(at(kShelfAt.x, kShelfAt.y));
    addChild(toolShelf, 20);
}

// Each rule pairs a node's name with a condition that holds while the node belongs in the window.
// The conditions capture this and read the flags when they are called, so they follow later
// changes. Names are plain strings, and the compiler cannot catch a misspelt one.
void new_hair_sallon::declareParkedNodes() {
    // The washing tools stand in the window only while the station is out.
    for (const char* f : {"shampooBottle", "brushSprite", "showerSprite", "towelSprite", "headOverlay",
                          "waterSplash[0]", "waterSplash[1]", "waterSplash[2]", "waterSplash[3]"})
        parks(f, [this] { return stationOpen_; });
    // The foam sits on the head, clear until brushed, from the start until the station is closed.
    for (const char* f : {"foamTop", "foamRight", "foamLeft"}) parks(f, [this] { return !foamParked_; });
    // The washing station and the colour panel share this button. An open panel is recognised by
    // its pointer, so colourPanel must return to null when the panel closes, or the button would
    // still count as in use.
    parks("closeButton", [this] { return stationOpen_ || colourPanel != nullptr; });
    parks("showerParticles", [this] { return showerHeld != 0; });
    parks("tooShortLabel", [this] { return tooShortShown_; });
    // A styling tool is in the window only while it is selected (the scissors stay out after a
    // snip until they are put back on the shelf). The air point is not among them: the shower's
    // water leaves it on the hair, and only the end of a dryer use parks it again.
    struct Parked {
        const char* field;
        int Salon::*flag;
    };
    for (const Parked& p : {Parked{"scissorsSprite", &Salon::scissorsActive},
                            Parked{"straightenerSprite", &Salon::straightenerActive},
                            Parked{"curlerSprite", &Salon::curlerActive}, Parked{"dryerSprite", &Salon::dryerActive},
                            Parked{"combSprite", &Salon::combActive},
                            Parked{"doubleBraidSprite", &Salon::doubleBraidActive},
                            Parked{"singleBraidSprite", &Salon::singleBraidActive},
                            Parked{"bigRollerSprite", &Salon::bigRollerActive},
                            Parked{"smallRollerSprite", &Salon::smallRollerActive}}) {
        // p refers to an element of a temporary list that ends with the loop, so the flag's member
        // pointer is copied for the lambda. Any nonzero value counts as selected.
        auto flag = p.flag;
        parks(p.field, [this, flag] { return this->*flag != 0; });
    }
}

