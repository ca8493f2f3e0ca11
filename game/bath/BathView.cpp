#include "game/bath/BathView.h"

#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_makeover.png", SceneId::Facial},
     {"menu_hairspa.png", SceneId::Salon},
     {"makeup.png", SceneId::Makeup},
     {"menu_dressup.png", SceneId::Dressup},
     0.1f, true};

// The girl's own pictures; the hair of girl 2 sits two units further right and one up.
struct GirlLook {
    const char* body;
    const char* eyes;
    ve::Vec2 hair;
};
const GirlLook kGirls[] = {
    {"body_ipad.png", "bath_eye_ipad (2).png", {386, 447}},
    {"bath_character2.png", "bath_eye_2.png", {388, 448}},
    {"new_bath_character1.png", "bath_eye_3.png", {386, 447}},
    {"bath_character4.png", "bath_eye_4.png", {386, 447}},
};
// Only the girl selection writes girlid, always 1..4; anything else shows the first girl rather
// than reading past the table.
const GirlLook& girlLook() {
    return girlid >= 1 && girlid <= 4 ? kGirls[girlid - 1] : kGirls[0];
}

using Slot = ve::Sprite*& (*)(BathView&);
#define SLOT(member) [](BathView& b) -> ve::Sprite*& { return b.member; }

// Which entries take their picture or position from the girl table.
enum class PerGirl { No, Body, Eyes, HairSpot };

struct Placement {
    Slot slot;
    const char* picture;
    float x, y;
    int z;
    bool visible;
    PerGirl perGirl = PerGirl::No;
};

// The scene in the order its sprites are added (the order decides drawing among equal z).
const Placement kLayout[] = {
    {SLOT(background), "bathview_bg_ipad.png", 384, 512, 0, true},
    {SLOT(tub), "bath_tub_ipad.png", 384, 305, 0, true},
    {SLOT(towelShelf), "towel_shelf_ipad.png", 632, 730, 0, true},
    {SLOT(toolShelf), "makeovershelf.png", 384, 32, 1000, true},
    {SLOT(decorations[0]), "obj_ipad.png", 640, 781, 0, true},
    {SLOT(decorations[1]), "obj0_ipad.png", 43, 551, 0, true},
    {SLOT(decorations[2]), "obj1_ipad.png", 101, 615, 0, true},
    {SLOT(decorations[3]), "obj2_ipad.png", 634, 630, 0, true},
    {SLOT(tubWater), "water1_intub_ipad.png", 385, 268, 0, true},
    {SLOT(girlBody), nullptr, 370, 568, 0, true, PerGirl::Body},
    {SLOT(girlEyes), nullptr, 363, 661, 0, true, PerGirl::Eyes},
    {SLOT(tubBubbles), "bath_tub_bbl_ipad.png", 376, 392, 5, false},
    {SLOT(tubPetals), "bath_tub_petals_ipad.png", 378, 436, 10, false},
    {SLOT(eyebrows), "bath_eyebrow_ipad.png", 364, 686, 0, true},
    {SLOT(lips), "bath_lips_ipad.png", 363, 546, 0, true},
    {SLOT(hair), "bath_hair0_ipad.png", 386, 447, 0, true, PerGirl::HairSpot},
    {SLOT(tapStand), "bath_stand_ipad.png", 708, 497, 0, true},
    {SLOT(tap), "bath_tap_ipad.png", 650, 490, 0, true},
    {SLOT(tapHandle), "bath_blue1_tap_ipad.png", 696, 523, 0, true},
    {SLOT(tapWater), "tap_water_ani1_ipad.png", 609, 366, 0, false},
    {SLOT(creamBottle), "bath_cream_bottle_ipad.png", 609, 366, 10, false},
    {SLOT(creamButton), "bath_cream_btn.png", 70, 82, 1000, true},
    {SLOT(brush), "brsh_ipad.png", 609, 366, 11, false},
    {SLOT(brushButton), "brush_btn.png", 165, 82, 1000, true},
    {SLOT(shampooBottle), "shampoo_bottle_ipad.png", 609, 366, 10, false},
    {SLOT(shampooButton), "shampoo_btn.png", 270, 82, 1000, true},
    {SLOT(bowlBack), "bwl_back_ipad.png", 400, 70, 1000, false},
    {SLOT(bowlFront), "bwl_frnt_ipad.png", 400, 70, 1000, false},
    {SLOT(bowlButton), "bwl_btn_ipad.png", 400, 70, 1000, true},
    {SLOT(bowlPetals), "bwl_petal_ipad.png", 400, 70, 1000, false},
    {SLOT(towel), "towel_ipad.png", 609, 366, 11, false},
    {SLOT(towelButton), "towel_btn_ipad.png", 600, 70, 1000, true},
    {SLOT(headArea), "Icon.png", 360, 769, 0, false},
    {SLOT(tubArea), "Icon.png", 360, 180, 0, false},
    {SLOT(shampooFoam), "shampoo_ani1_ipad.png", 416, 795, 10, false},
    {SLOT(creamPour), "bath_cream_ani1_ipad.png", 469, 235, 10, false},
    {SLOT(showerButton), "btn_shower_ipad.png", 40, 671, 10, true},
    {SLOT(showerHead), "bathview_shower_ipad.png", 40, 671, 20, false},
};
#undef SLOT

constexpr const char* kSprayPicture = "waterdrop11_ipad.png";
constexpr unsigned kSprayParticles = 3000;
constexpr float kSprayScale = 0.5f;
constexpr int kSprayZ = 19;

const ve::Vec2 kBubbleSpots[BathView::kBubbles] = {
    {357, 778}, {449, 723}, {477, 627}, {473, 539}, {451, 449},
    {297, 770}, {249, 688}, {248, 592}, {253, 508}, {266, 427},
};
const ve::Vec2 kDropSpots[BathView::kBubbles] = {
    {308, 609}, {325, 587}, {322, 538}, {401, 618}, {415, 569},
    {371, 609}, {391, 576}, {326, 400}, {379, 390}, {399, 382},
};
// Bubbles are created where the tub foam sits, then moved onto the hair.
constexpr ve::Vec2 kBubbleBirth{376, 392};

// Where the held tools are picked up, and where the shower head and its spray sit relative to
// the finger (the head hangs above it, the spray comes out just below).
constexpr ve::Vec2 kBowlPetalsPick{447, 924};
constexpr ve::Vec2 kShampooPick{242, 950};
constexpr ve::Vec2 kCreamPick{70, 300};
constexpr ve::Vec2 kShowerHeadOffset{-54, 212};
constexpr ve::Vec2 kSprayOffset{-6, -30};
constexpr ve::Vec2 kShampooSnap{321, 804};
constexpr ve::Vec2 kCreamSnap{358, 228};
constexpr float kTilt = 45, kTiltTime = 0.2f;
constexpr float kApplyDelay = 0.3f;

// Opacity steps of the bubble cycle.
constexpr int kBrushRaise = 2, kBrushFullAbove = 239;
constexpr int kWipeStep = 3, kWipeFloor = 15;
constexpr uint8_t kDropsAfterShower = 244;

ve::Animate* framesOf(std::initializer_list<const char*> files, float delay) {
    ve::Animation* a = ve::Animation::create(delay);
    for (const char* f : files) a->addFrameFile(f);
    return ve::Animate::create(a);
}

// Frames `pattern` with %d = first..last.
ve::Animate* numberedFrames(const char* pattern, int first, int last, float delay) {
    ve::Animation* a = ve::Animation::create(delay);
    char name[96];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        a->addFrameFile(name);
    }
    return ve::Animate::create(a);
}

// One wipe of the towel or the shower: down by 3, and at 15 or less straight to nothing.
// True when the sprite ended up fully transparent.
bool wipe(ve::Sprite* s) {
    if (s->getOpacity() > kWipeFloor) {
        s->setOpacity(uint8_t(s->getOpacity() - kWipeStep));
        return false;
    }
    s->setOpacity(0);
    return true;
}

bool overlaps(const ve::Node* a, const ve::Node* b) { return a->boundingBox().intersectsRect(b->boundingBox()); }
bool contains(const ve::Node* n, ve::Vec2 p) { return n->boundingBox().containsPoint(p); }
}  // namespace

ve::Scene* BathView::scene() { return ve::sceneWith<BathView>(); }

BathView* BathView::create() { return createGameLayer<BathView>(); }

BathView::BathView() : ActivityLayer("BathView", kSettings) {
    field("background", background);
    field("tub", tub);
    field("towelShelf", towelShelf);
    field("toolShelf", toolShelf);
    field("decorations", decorations);
    field("tapStand", tapStand);
    field("tap", tap);
    field("girlBody", girlBody);
    field("girlEyes", girlEyes);
    field("eyebrows", eyebrows);
    field("lips", lips);
    field("hair", hair);
    field("tubWater", tubWater);
    field("tubBubbles", tubBubbles);
    field("tubPetals", tubPetals);
    field("tapHandle", tapHandle);
    field("tapWater", tapWater);
    field("creamButton", creamButton);
    field("creamBottle", creamBottle);
    field("brushButton", brushButton);
    field("brush", brush);
    field("shampooButton", shampooButton);
    field("shampooBottle", shampooBottle);
    field("towelButton", towelButton);
    field("towel", towel);
    field("showerButton", showerButton);
    field("showerHead", showerHead);
    field("bowlButton", bowlButton);
    field("bowlBack", bowlBack);
    field("bowlFront", bowlFront);
    field("bowlPetals", bowlPetals);
    field("headArea", headArea);
    field("tubArea", tubArea);
    field("shampooFoam", shampooFoam);
    field("creamPour", creamPour);
    field("showerSpray", showerSpray);
    // The spray follows the finger only while the shower is in hand.
    parks("showerSpray", [this] { return showerHeld; });
    field("hairBubbles", hairBubbles);
    field("waterDrops", waterDrops);
    field("bowlHeld", bowlHeld);
    field("shampooHeld", shampooHeld);
    field("creamHeld", creamHeld);
    field("brushHeld", brushHeld);
    field("towelHeld", towelHeld);
    field("showerHeld", showerHeld);
    field("shampooApplied", shampooApplied);
    field("tapOn", tapOn);
    field("tubFilled", tubFilled);
}

bool BathView::init() {
    if (!ActivityLayer::init()) return false;
    menuState = 1;
    mainScreenFalse();
    setBackKeyInput(true);
    resetLook();
    tapOn = 0;
    setTouchInput(true);
    readWinSize();
    addLayout();
    addShowerSpray();
    buildSettingsMenu();
    setHairBubbles();
    reportScreenView(this, "Bath_View");
    return true;
}

void BathView::addLayout() {
    const GirlLook& girl = girlLook();
    for (const Placement& p : kLayout) {
        const char* picture = p.picture;
        ve::Vec2 spot{p.x, p.y};
        if (p.perGirl == PerGirl::Body) picture = girl.body;
        if (p.perGirl == PerGirl::Eyes) picture = girl.eyes;
        if (p.perGirl == PerGirl::HairSpot) spot = girl.hair;
        ve::Sprite* s = scaled(addSprite(picture, spot.x, spot.y, p.z));
        s->setVisible(p.visible);
        p.slot(*this) = s;
    }
}

void BathView::addShowerSpray() {
    showerSpray = ve::ParticleSystem::createGalaxy(kSprayParticles);
    showerSpray->setTexture(ve::TextureCache::instance().load(kSprayPicture));
    showerSpray->setScale(kSprayScale);
    showerSpray->setPosition(at(kSprayParked.x, kSprayParked.y));
    addChild(showerSpray, kSprayZ);
}

void BathView::setHairBubbles() {
    for (int i = 0; i < kBubbles; ++i) {
        ve::Sprite* b = scaled(addSprite("shampoo_bubble_ipad.png", kBubbleBirth.x, kBubbleBirth.y, 0));
        b->setOpacity(0);
        b->setPosition(at(kBubbleSpots[i].x, kBubbleSpots[i].y));
        hairBubbles[i] = b;
    }
    for (int i = 0; i < kBubbles; ++i) {
        ve::Sprite* d = scaled(addSprite("drop.png", kDropSpots[i].x, kDropSpots[i].y, 0));
        d->setOpacity(0);
        waterDrops[i] = d;
    }
}

// --- touches -------------------------------------------------------------------------------------

void BathView::onTouchesBegan(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    const ve::Vec2 p = touchPoint;

    if (contains(tapHandle, p)) {
        if (tapOn == 0) {
            tapHandle->runAction(framesOf({"bath_blue1_tap_ipad.png", "bath_blue2_tap_ipad.png",
                                           "bath_blue1_tap_ipad.png", "bath_blue2_tap_ipad.png"},
                                          0.1f));
            tapWater->setVisible(true);
            tapWater->runAction(ve::Endless::create(numberedFrames("tap_water_ani%d_ipad.png", 1, 6, 0.1f)));
            if (!tubFilled) {
                tubWater->runAction(framesOf({"water1_intub_ipad.png", "water2_intub_ipad.png",
                                              "water3_intub_ipad.png", "water4_intub_ipad.png"},
                                             3.0f));
                scheduleOnce(&BathView::waterwawanim, 4.0f);
            }
            tubFilled = true;
            tapOn = 1;
        } else {
            tapWater->setVisible(false);
            tapWater->stopAllActions();
            tapHandle->runAction(framesOf({"bath_blue2_tap_ipad.png", "bath_blue1_tap_ipad.png",
                                           "bath_blue2_tap_ipad.png", "bath_blue1_tap_ipad.png"},
                                          0.1f));
            tapOn = 0;
        }
    } else if (contains(bowlButton, p)) {
        bowlPetals->setPosition(at(kBowlPetalsPick.x, kBowlPetalsPick.y));
        tubPetals->setVisible(false);
        bowlBack->setVisible(true);
        bowlFront->setVisible(true);
        bowlPetals->setVisible(true);
        bowlButton->setVisible(false);
        bowlHeld = true;
    } else if (contains(shampooButton, p)) {
        shampooBottle->setPosition(at(kShampooPick.x, kShampooPick.y));
        shampooHeld = true;
        shampooButton->setVisible(false);
        shampooBottle->setVisible(true);
    } else if (contains(creamButton, p)) {
        creamBottle->setPosition(at(kCreamPick.x, kCreamPick.y));
        tubBubbles->setVisible(false);
        creamHeld = true;
        creamButton->setVisible(false);
        creamBottle->setVisible(true);
    } else if (contains(brushButton, p)) {
        brush->setPosition(brushButton->getPosition());
        shampooFoam->setVisible(false);
        brushHeld = true;
        brushButton->setVisible(false);
        brush->setVisible(true);
    } else if (contains(towelButton, p)) {
        towel->setPosition(towelButton->getPosition());
        towelHeld = true;
        towelButton->setVisible(false);
        towel->setVisible(true);
    } else if (contains(showerButton, p)) {
        showerHead->setPosition(p + kShowerHeadOffset);
        showerHeld = true;
        showerButton->setVisible(false);
        showerHead->setVisible(true);
    }
}

void BathView::snapBottle(ve::Sprite* bottle, ve::Vec2 snap, void (BathView::*then)(float)) {
    bottle->setPosition(at(snap.x, snap.y));
    bottle->runAction(ve::RotateTo::create(kTiltTime, kTilt));
    // The pour plays out by itself; the settings menu still takes its touches meanwhile.
    setTouchInput(false);
    scheduleOnce(then, kApplyDelay);
}

void BathView::onTouchesMoved(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    const ve::Vec2 p = touchPoint;

    if (bowlHeld) {
        bowlPetals->setPosition(p);
    } else if (shampooHeld) {
        // Judged where the bottle stands before this move, so the snap comes one move late.
        if (overlaps(shampooBottle, headArea)) {
            snapBottle(shampooBottle, kShampooSnap, &BathView::shampooAnimation);
            shampooHeld = false;
        } else {
            shampooBottle->setPosition(p);
        }
    } else if (creamHeld) {
        if (overlaps(creamBottle, tubArea)) {
            snapBottle(creamBottle, kCreamSnap, &BathView::creamAnimation);
            creamHeld = false;
        } else {
            creamBottle->setPosition(p);
        }
    } else if (brushHeld) {
        brush->setPosition(p);
        if (shampooApplied) {
            for (ve::Sprite* b : hairBubbles) {
                if (!overlaps(brush, b)) continue;
                b->setOpacity(b->getOpacity() <= kBrushFullAbove ? uint8_t(b->getOpacity() + kBrushRaise) : 255);
            }
        }
    } else if (towelHeld) {
        towel->setPosition(p);
        for (int i = 0; i < kBubbles; ++i) {
            if (!overlaps(towel, hairBubbles[i])) continue;
            if (wipe(hairBubbles[i])) shampooApplied = false;
            // A drop dries with its bubble, wherever the towel is on the drop itself.
            wipe(waterDrops[i]);
        }
    } else if (showerHeld) {
        if (p.y >= kShowerMinY) {
            for (ve::Sprite* b : hairBubbles)
                if (wipe(b)) shampooApplied = false;
            showerHead->setPosition(p + kShowerHeadOffset);
            showerSpray->setPosition(p + kSprayOffset);
        }
    }
}

void BathView::returnBottle(ve::Sprite* bottle, ve::Sprite* button, ve::Vec2 home) {
    bottle->setVisible(false);
    button->setVisible(true);
    bottle->setPosition(home);
}

void BathView::onTouchesEnded(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);

    if (bowlHeld) {
        bowlBack->setVisible(false);
        bowlFront->setVisible(false);
        bowlPetals->setVisible(false);
        bowlButton->setVisible(true);
        tubPetals->setVisible(true);
        bowlHeld = false;
    } else if (shampooHeld) {
        returnBottle(shampooBottle, shampooButton, at(kBottleHome.x, kBottleHome.y));
        shampooHeld = false;
    } else if (creamHeld) {
        returnBottle(creamBottle, creamButton, creamButton->getPosition());
        creamHeld = false;
    } else if (brushHeld) {
        returnBottle(brush, brushButton, brushButton->getPosition());
        brushHeld = false;
    } else if (towelHeld) {
        returnBottle(towel, towelButton, towelButton->getPosition());
        towelHeld = false;
    } else if (showerHeld) {
        returnBottle(showerHead, showerButton, showerButton->getPosition());
        showerSpray->setPosition(at(kSprayParked.x, kSprayParked.y));
        for (ve::Sprite* d : waterDrops) d->setOpacity(kDropsAfterShower);
        showerHeld = false;
    }
}

// --- timed callbacks -----------------------------------------------------------------------------

void BathView::waterwawanim(float) {
    // The fill started 4 s earlier keeps running; both drive the water until the fill ends.
    tubWater->runAction(ve::Endless::create(numberedFrames("water_wave_ipad (%d).png", 1, 11, 0.8f)));
}

void BathView::shampooAnimation(float) {
    shampooBottle->stopAllActions();
    shampooFoam->setTexture(ve::TextureCache::instance().load("shampoo_ani1_ipad.png"));
    shampooFoam->setVisible(true);
    shampooFoam->runAction(numberedFrames("shampoo_ani%d_ipad.png", 1, 10, 0.5f));
    scheduleOnce(&BathView::stopShampooAnimation, 5.0f);
}

void BathView::stopShampooAnimation(float) {
    setTouchInput(true);
    shampooApplied = true;
    shampooBottle->stopAllActions();
    shampooBottle->setRotation(0);
    returnBottle(shampooBottle, shampooButton, at(kBottleHome.x, kBottleHome.y));
}

void BathView::creamAnimation(float) {
    creamBottle->stopAllActions();
    creamPour->setTexture(ve::TextureCache::instance().load("bath_cream_ani1_ipad.png"));
    creamPour->setVisible(true);
    creamPour->runAction(numberedFrames("bath_cream_ani%d_ipad.png", 1, 10, 0.1f));
    scheduleOnce(&BathView::stopCreamAnimation, 2.0f);
}

void BathView::stopCreamAnimation(float) {
    setTouchInput(true);
    tubBubbles->setVisible(true);
    creamPour->setVisible(false);
    creamBottle->stopAllActions();
    creamBottle->setRotation(0);
    returnBottle(creamBottle, creamButton, creamButton->getPosition());
}
