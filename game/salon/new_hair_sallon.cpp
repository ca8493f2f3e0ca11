// Construction of the salon, its shelf and page buttons, the tool buttons, the close button and
// the fixed order in which the three touch phases hand a touch to the tools.
#include "game/salon/new_hair_sallon.h"

#include "engine/action.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/kit/kit.h"
#include "game/salon/salon_tables.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

using salon::kRegionTable;
using Salon = new_hair_sallon;

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_bath.png", SceneId::Bath},
     {"menu_makeover.png", SceneId::Facial},
     {"makeup.png", SceneId::Makeup},
     {"menu_dressup.png", SceneId::Dressup},
     0.5f, false};

const kit::ByGirl kBodies{"body_hairspa_ipad.png", "hairspa_char_2.png", "hairspa_char_3.png", "hairspa_char_4.png"};
const kit::ByGirl kOpenEyes{"eye0_hairspa_ipad.png", "heirspa_eye2.png", "heirspa_eye3.png", "heirspa_eye4.png"};
const kit::ByGirl kClosedEyes{"closeeye_hairspa_ipad.png", "hair_spa_eye_2.png", "hair_spa_eye_3.png",
                              "hair_spa_eye_4.png"};

using Row = kit::SpriteRow<Salon>;
template <auto M>
constexpr kit::Slot<Salon> slot = kit::member<M>;
template <auto A, size_t I>
constexpr kit::Slot<Salon> elem = kit::element<A, I>;

constexpr kit::Look kHidden{false, 255, {255, 255, 255}};
constexpr kit::Look kClear{true, 0, {255, 255, 255}};
constexpr kit::Look kTinted{true, 255, salon::kStartTint};
constexpr kit::Look kHiddenTinted{false, 255, salon::kStartTint};

// Parking spots: far outside the window, so a parked sprite can be neither touched nor overlapped.
constexpr float kPark = 2000, kFarPark = 20000;

// From the girl to the pour target, in creation order (the back pieces come first, from the
// region table). Tools and washing sprites start parked.
const Row kGirlAndTools[] = {
    {"girlBody", slot<&Salon::girlBody>, nullptr, 409, 512, 0, {}, &kBodies},
    {"openEyes", slot<&Salon::openEyes>, nullptr, 381, 670, 0, {}, &kOpenEyes},
    {"closedEyes", slot<&Salon::closedEyes>, nullptr, 381, 670, 1, kHidden, &kClosedEyes},
    {"headOverlay", slot<&Salon::headOverlay>, "body_hairspa_ipad.png", 3000, 3000, 20},
    {"closeButton", slot<&Salon::closeButton>, "close_btn.png", kFarPark, kFarPark, 25},
    {"eyeball", slot<&Salon::eyeball>, "eyeball_hairspa_ipad (2).png", 381, 672, 0},
    {"eyeline", slot<&Salon::eyeline>, "eyeline_hairspa_ipad.png", 381, 670, 0},
    {"eyebrow", slot<&Salon::eyebrow>, "eyebrow_hairspa_ipad.png", 381, 717, 0},
    {"lips", slot<&Salon::lips>, "lips_hairspa_ipad.png", 380, 524, 0},
    {"shelfBoard", slot<&Salon::shelfBoard>, "myshelf.png", 384, 65, 10},
    {"scissorsSprite", slot<&Salon::scissorsSprite>, "Hairwash_sciccer.png", kPark, kPark, 30},
    {"straightenerSprite", slot<&Salon::straightenerSprite>, "Btn_Strightner.png", kPark, kPark, 30},
    {"curlerSprite", slot<&Salon::curlerSprite>, "Hairwash_curl.png", kPark, kPark, 30},
    {"dryerSprite", slot<&Salon::dryerSprite>, "Btn_Dryer.png", kPark, kPark, 30},
    {"combSprite", slot<&Salon::combSprite>, "Hairwash_comb.png", kPark, kPark, 30},
    {"doubleBraidSprite", slot<&Salon::doubleBraidSprite>, "double.png", kPark, kPark, 30},
    {"singleBraidSprite", slot<&Salon::singleBraidSprite>, "single.png", kPark, kPark, 30},
    {"airPoint", slot<&Salon::airPoint>, "Icon.png", kPark, kPark, 500, kHidden},
    {"brushSprite", slot<&Salon::brushSprite>, "Hairwash_hairbrush.png", kFarPark, 2000000, 30},
    {"showerSprite", slot<&Salon::showerSprite>, "shower_ipad.png", kFarPark, 2000000, 13},
    {"showerMarker", slot<&Salon::showerMarker>, "Icon.png", 602, 945, 0, kHidden},
    {"waterSplash[0]", elem<&Salon::waterSplash, 0>, "water5.png", kFarPark, kFarPark, 11},
    {"waterSplash[1]", elem<&Salon::waterSplash, 1>, "water5.png", kFarPark, kFarPark, 11},
    {"waterSplash[2]", elem<&Salon::waterSplash, 2>, "water5.png", kFarPark, kFarPark, 11},
    {"waterSplash[3]", elem<&Salon::waterSplash, 3>, "water5.png", kFarPark, kFarPark, 11},
    {"foamTop", slot<&Salon::foamTop>, "bubble5_ipad.png", 346, 890, 12, kClear},
    {"foamRight", slot<&Salon::foamRight>, "bubble4_ipad.png", 175, 560, 12, kClear},
    {"foamLeft", slot<&Salon::foamLeft>, "bubble3_ipad.png", 562, 550, 12, kClear},
    {"shampooBottle", slot<&Salon::shampooBottle>, "bath_shampoo_bottle_ipad.png", kPark, kFarPark, 12},
    {"towelSprite", slot<&Salon::towelSprite>, "Towel_Move.png", kFarPark, 200000, 12},
    {"bigRollerSprite", slot<&Salon::bigRollerSprite>, "bigroller.png", kFarPark, 200000, 12},
    {"smallRollerSprite", slot<&Salon::smallRollerSprite>, "smallroller.png", kFarPark, 200000, 12},
    {"pourTarget", slot<&Salon::pourTarget>, "bath_shampoo_bottle_ipad.png", 330, 930, 20, kHidden},
};

// After the shower particles: the extra roller pieces, the hair behind the head and the braids.
// The left back hair keeps its own colours.
const Row kHairExtras[] = {
    {"leftRollerPiece", slot<&Salon::leftRollerPiece>, "left_bigrollhair11_ipad.png", 545, 610, -1, kHiddenTinted},
    {"rightRollerPiece", slot<&Salon::rightRollerPiece>, "bigrollhair4_ipad.png", 220, 615, -1, kHiddenTinted},
    {"upRightBackHair", slot<&Salon::upRightBackHair>, "up_right_back_hair.png", 290, 854, 6, kTinted},
    {"upLeftBackHair", slot<&Salon::upLeftBackHair>, "up_left_back_hair.png", 446, 870, 6},
    {"rightBraid", slot<&Salon::rightBraid>, "choti_right_1.png", 240, 475, 9, kHiddenTinted},
    {"leftBraid", slot<&Salon::leftBraid>, "choti_left1_ipad.png", 456, 482, 9, kHiddenTinted},
};

constexpr float kSplashRotations[4] = {90, 38, 65, 6};

constexpr ve::Vec2 kUpRightBackHome{290, 854}, kUpLeftBackHome{446, 870};
constexpr ve::Vec2 kShelfAt{2200, 75};
constexpr ve::Size kShelfSize{4500, 200};
constexpr float kShelfGap = 85;
constexpr float kPageStep = 300;

// A touch begins: the first step whose flag is set, or whose sprite is touched, takes it.
struct BeganStep {
    const char* name;
    int Salon::*flag;
    bool (Salon::*touched)(ve::Vec2) const;
    void (Salon::*run)(ve::Vec2);
};
const BeganStep kBegan[] = {
    {"scissors", &Salon::scissorsActive, nullptr, &Salon::scissorsBegan},
    {"close", nullptr, &Salon::closeTouched, &Salon::closeBegan},
    {"bottle", nullptr, &Salon::bottleTouched, &Salon::bottleBegan},
    {"brush", nullptr, &Salon::brushTouched, &Salon::brushBegan},
    {"shower", nullptr, &Salon::showerTouched, &Salon::showerBegan},
    {"towel", nullptr, &Salon::towelTouched, &Salon::towelBegan},
    {"tint", &Salon::colourMode, nullptr, &Salon::tintBegan},
};

using Tool = kit::DragTool<Salon>;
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

ve::Scene* new_hair_sallon::scene() { return ve::sceneWith<new_hair_sallon>(); }

new_hair_sallon* new_hair_sallon::create() { return createGameLayer<new_hair_sallon>(); }

new_hair_sallon::new_hair_sallon() : ActivityLayer("new_hair_sallon", kSettings) {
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
    for (int i = 1; i <= kShelfItems; ++i) field("toolShelf[" + std::to_string(i) + "]", shelfItems[i]);
    field("colourPanel", colourPanel);
    for (int n = 1; n <= kColours; ++n) field("colourPanel[" + std::to_string(n) + "]", colourItems[n]);
}

bool new_hair_sallon::init() {
    toolPage = 1;
    colourPage = 0;
    pagingMode = 0;
    menuState = 1;
    for (int& s : lengthStage) s = 3;
    for (int& f : foamLevel) f = 0;
    resetLook();
    readWinSize();
    if (!ActivityLayer::init()) return false;
    mainScreenFalse();
    setTouchInput(true);
    setBackKeyInput(true);
    addScene();
    addToolShelf();
    buildSettingsMenu();
    declareParkedNodes();
    reportScreenView(this, "New_Hair_Salon");
    return true;
}

void new_hair_sallon::putSprite(ve::Node* n, float x, float y) const {
    if (n) n->setPosition(at(x, y));
}

void new_hair_sallon::addPageButtons() {
    struct PageButton {
        ve::ImageItem*& item;
        ve::Menu*& menu;
        const char* picture;
        ve::Vec2 spot;
        void (Salon::*action)();
    };
    for (const PageButton& b : {PageButton{nextPageItem, nextPageMenu, "sliding_nextp.png", {710, 260}, &Salon::next_btn_method},
                                PageButton{prevPageItem, prevPageMenu, "sliding_Prep.png", {60, 260}, &Salon::pre_btn_method}}) {
        auto action = b.action;
        b.item = scaled(ve::ImageItem::create(b.picture, b.picture, [this, action](ve::Ref*) { (this->*action)(); }));
        b.menu = ve::Menu::create({b.item});
        b.item->setPosition(0, 0);
        b.menu->setPosition(at(b.spot.x, b.spot.y));
        addChild(b.menu, 100);
    }
}

void new_hair_sallon::addScene() {
    tooShortLabel = scaled(ve::Label::create("sorry your hair is too short", "Arial", 25));
    tooShortLabel->setPosition(kPark, kPark);
    addChild(tooShortLabel, 25);
    background = scaled(addSprite("bg_makeover.png", 384, 512, -1));
    addPageButtons();

    auto addPiece = [this](int r) {
        const salon::Region& region = kRegionTable[r];
        ve::Sprite* s = scaled(addSprite(hairPicture(r, salon::Plain, 3), region.piece.x, region.piece.y, region.z));
        s->setColor(salon::kStartTint);
        regionPiece[r] = s;
        lengthStage[r] = 3;
        styleKind[r] = salon::Plain;
    };
    addPiece(7);
    addPiece(3);
    kit::addRows(*this, kGirlAndTools);
    for (int i = 0; i < 4; ++i) waterSplash[i]->setRotation(kSplashRotations[i]);
    const float uniform = (scaleX + scaleY) / 2;
    waterSplash[1]->setScale(0.3f * (scaleX + scaleY));
    waterSplash[2]->setScale(0.3f * (scaleX + scaleY));
    waterSplash[3]->setScaleX(0.3f * (scaleX + scaleY));
    towelSprite->setAnchorPoint({1, 1});
    bigRollerSprite->setRotation(90);
    smallRollerSprite->setRotation(90);
    pourTarget->setRotation(90);
    pourTarget->setScale(uniform);
    addShowerParticles();
    kit::addRows(*this, kHairExtras);
    for (int r : {0, 1, 2, 4, 5, 6}) addPiece(r);
    for (int r = 0; r < kRegions; ++r) {
        const salon::Region& region = kRegionTable[r];
        ve::Sprite* m = addSprite(region.markerPicture, region.markerHome.x, region.markerHome.y, 11);
        m->setScaleX(scaleX);
        m->setScaleY(scaleY + 0.8f);
        m->setVisible(false);
        regionMarker[r] = m;
    }
}

void new_hair_sallon::addShowerParticles() {
    showerParticles = ve::ParticleSystem::createGalaxy(3000);
    showerParticles->setTexture(ve::TextureCache::instance().load("Hairwash_waterdrop.png"));
    showerParticles->setScale(0.25f * (scaleX + scaleY));
    showerParticles->setPosition(at(384, 51200));
    addChild(showerParticles, 11);
    shower_partical_1 = showerParticles;
}

void new_hair_sallon::addToolShelf() {
    std::vector<ve::MenuItem*> items;
    for (int i = 1; i <= kShelfItems; ++i) {
        const salon::ShelfEntry& e = salon::kShelf[i - 1];
        auto handler = e.handler;
        // The tap that picks a tool leaves it selected through that tap's own end.
        shelfItems[i] = scaled(ve::ImageItem::create(e.picture, e.picture, [this, handler](ve::Ref*) {
            (this->*handler)();
            picking_.pick();
        }));
        items.push_back(shelfItems[i]);
    }
    toolShelf = MenuPanel::createWithItems(&items);
    toolShelf->arrangeInRow(kShelfGap);
    toolShelf->setContentSize(kShelfSize);
    toolShelf->setPosition(at(kShelfAt.x, kShelfAt.y));
    addChild(toolShelf, 20);
}

void new_hair_sallon::declareParkedNodes() {
    // The washing tools stand in the window only while the station is out.
    for (const char* f : {"shampooBottle", "brushSprite", "showerSprite", "towelSprite", "headOverlay",
                          "waterSplash[0]", "waterSplash[1]", "waterSplash[2]", "waterSplash[3]"})
        parks(f, [this] { return stationOpen_; });
    parks("closeButton", [this] { return stationOpen_ || colourPanel != nullptr; });
    parks("showerParticles", [this] { return showerHeld != 0; });
    parks("tooShortLabel", [this] { return tooShortShown_; });
    // A styling tool is in the window only while it is selected (the scissors stay out after a
    // snip until they are put back on the shelf).
    struct Parked {
        const char* field;
        int Salon::*flag;
    };
    for (const Parked& p : {Parked{"scissorsSprite", &Salon::scissorsActive},
                            Parked{"straightenerSprite", &Salon::straightenerActive},
                            Parked{"curlerSprite", &Salon::curlerActive}, Parked{"dryerSprite", &Salon::dryerActive},
                            Parked{"airPoint", &Salon::dryerActive}, Parked{"combSprite", &Salon::combActive},
                            Parked{"doubleBraidSprite", &Salon::doubleBraidActive},
                            Parked{"singleBraidSprite", &Salon::singleBraidActive},
                            Parked{"bigRollerSprite", &Salon::bigRollerActive},
                            Parked{"smallRollerSprite", &Salon::smallRollerActive}}) {
        auto flag = p.flag;
        parks(p.field, [this, flag] { return this->*flag != 0; });
    }
}

// ---- common steps -------------------------------------------------------------------------------

void new_hair_sallon::hideShortTips() {
    for (int tip : {2, 6}) {
        if (lengthStage[tip] != 1) continue;
        regionPiece[tip]->setVisible(false);
        regionPiece[tip + 1]->setVisible(false);
    }
}

void new_hair_sallon::showHair() {
    for (ve::Sprite* piece : regionPiece) piece->setVisible(true);
    rightBraid->setVisible(false);
    leftBraid->setVisible(false);
    hideShortTips();
}

void new_hair_sallon::closeEyes() {
    openEyes->setVisible(false);
    closedEyes->setVisible(true);
}

void new_hair_sallon::showOpenEyes() {
    openEyes->setVisible(true);
    closedEyes->setVisible(false);
}

void new_hair_sallon::placeMarkers(const salon::MarkerSpot* spots, size_t n) {
    for (size_t i = 0; i < n; ++i) putSprite(regionMarker[spots[i].region], spots[i].x, spots[i].y);
}

void new_hair_sallon::parkMarker(int region, float x, float y) { regionMarker[region]->setPosition(x, y); }

void new_hair_sallon::setBackMarkerScale(float sx, float sy) {
    for (int r : {3, 7}) {
        regionMarker[r]->setScaleX(sx);
        regionMarker[r]->setScaleY(sy);
    }
}

void new_hair_sallon::setShelfItemsEnabled(bool enabled) {
    for (int i = 1; i <= kShelfItems; ++i) shelfItems[i]->setEnabled(enabled);
}

void new_hair_sallon::lockShelf(int position) {
    setShelfItemsEnabled(false);
    shelfItems[position]->setVisible(false);
}

void new_hair_sallon::unlockShelf(int position) {
    setShelfItemsEnabled(true);
    shelfItems[position]->setVisible(true);
    toolShelf->setEnabled(true);
}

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
    int* page = nullptr;
    int lo = 0, hi = 0;
    ve::Node* panel = nullptr;
    if (pagingMode == 0) {
        page = &toolPage, lo = 1, hi = 13, panel = toolShelf;
    } else if (pagingMode == 100) {
        page = &colourPage, lo = 0, hi = 5, panel = colourPanel;
    } else {
        return;
    }
    if (!kit::turnPage(*page, direction, lo, hi)) return;
    kit::pulse(button, (scaleX + scaleY) / 2);
    if (panel) kit::slideBy(panel, {-kPageStep * float(direction), 0});
}

void new_hair_sallon::next_btn_method() { turnPanel(+1, nextPageItem); }
void new_hair_sallon::pre_btn_method() { turnPanel(-1, prevPageItem); }

// ---- tool buttons -------------------------------------------------------------------------------

void new_hair_sallon::selectTool(const salon::ToolButton& b) {
    parkTooShort(b.labelPark.x, b.labelPark.y);
    if (b.flag) this->*b.flag = 1;
    placeMarkers(b.markers.data(), b.markers.size());
    if (b.showsHair) showHair();
    if (b.resetsBackHair) {
        putSprite(upRightBackHair, kUpRightBackHome.x, kUpRightBackHome.y);
        putSprite(upLeftBackHair, kUpLeftBackHome.x, kUpLeftBackHome.y);
    }
}

void new_hair_sallon::shampoo_method() {
    selectTool(salon::kShampooButton);
    stationOpen_ = true;
    nextPageMenu->setVisible(false);
    prevPageMenu->setVisible(false);
    toolShelf->setVisible(false);
    toolShelf->setEnabled(false);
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

bool new_hair_sallon::closeTouched(ve::Vec2 p) const { return kit::hit(closeButton, p); }

void new_hair_sallon::closeBegan(ve::Vec2) { closeWashing(); }

void new_hair_sallon::closeWashing() {
    nextPageMenu->setVisible(true);
    prevPageMenu->setVisible(true);
    pagingMode = 0;
    hideShortTips();
    setTouchInput(true);
    shampooHeld = brushHeld = towelHeld = showerHeld = 0;
    shampooPour = 0;
    setShelfItemsEnabled(true);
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
    setBackMarkerScale(scaleX, scaleY + 0.8f);
    placeMarkers(salon::kHomeSpots);
    regionMarker[0]->setRotation(0);
    regionMarker[4]->setRotation(0);
    if (colourMode == 1 && colourPanel) {
        removeChildByTag(kColourPanelTag);
        colourPanel = nullptr;
        for (ve::ImageItem*& item : colourItems) item = nullptr;
    }
    headOverlay->setOpacity(255);
    headOverlay->setPosition(3000, 3000);
}

// ---- touch dispatch -----------------------------------------------------------------------------

void new_hair_sallon::onTouchesBegan(const ve::TouchSet& touches) {
    picking_.touchBegan();
    touchPoint = locationOf(touches);
    for (const BeganStep& step : kBegan) {
        const bool takes = step.flag ? this->*step.flag != 0 : (this->*step.touched)(touchPoint);
        if (!takes) continue;
        (this->*step.run)(touchPoint);
        return;
    }
}

void new_hair_sallon::onTouchesMoved(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    kit::dispatchTools(*this, kMoveOrder, ve::TouchPhase::Moved, touchPoint);
}

void new_hair_sallon::onTouchesEnded(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    kit::endTools(*this, kEndOrder, touchPoint, picking_);
}
