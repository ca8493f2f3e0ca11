/*
 * Builds the bath scene from constant tables and routes its touches to the tools. The constructor
 * registers the fields that no layout row names, and build() then creates the sprites, the shower
 * spray, the settings menu and the bubble and drop groups. A beginning touch is looked up among
 * the tap and the shelf buttons, and picking a tool sets its held flag. Moves and touch ends are
 * looked up by those flags, so the flags are the only link between the start table and the held
 * table.
 */
#include "game/bath/BathView.h"

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/shell/globals.h"

namespace {
// The entries are matched by position, so reordering them changes which menu target gets which
// scene.
const SettingsMenuConfig kSettings{{SceneId::GirlSelection},
     {SceneId::Facial},
     {SceneId::Salon},
     {SceneId::Makeup},
     {SceneId::Dressup},
     0.1f, true};

using Row = kit::SpriteRow<BathView>;
using kit::element;
using kit::member;
using kit::kHidden;

// One picture per girl, in girl order. The girlBody row has nullptr for its picture and points
// here instead, so the choice waits for the girlid given to addRows.
const kit::ByGirl kBodies{"body_ipad.png", "bath_character2.png", "new_bath_character1.png", "bath_character4.png"};
// Keep this in the same girl order as kBodies: the eyes are a separate sprite laid over the body,
// and a shifted entry would put one girl's eyes on another.
const kit::ByGirl kEyes{"bath_eye_ipad (2).png", "bath_eye_2.png", "bath_eye_3.png", "bath_eye_4.png"};
// The hair of girl 2 sits two units further right and one up.
const ve::Vec2 kHairSpots[4] = {{386, 447}, {388, 448}, {386, 447}, {386, 447}};

// The scene in the order its sprites are added (the order decides drawing among equal z).
const Row kLayout[] = {
    {"background", member<&BathView::background>, "bathview_bg_ipad.png", 384, 512},
    {"tub", member<&BathView::tub>, "bath_tub_ipad.png", 384, 305},
    {"towelShelf", member<&BathView::towelShelf>, "towel_shelf_ipad.png", 632, 730},
    {"toolShelf", member<&BathView::toolShelf>, "makeovershelf.png", 384, 32, 1000},
    {"decorations[0]", element<&BathView::decorations, 0>, "obj_ipad.png", 640, 781},
    {"decorations[1]", element<&BathView::decorations, 1>, "obj0_ipad.png", 43, 551},
    {"decorations[2]", element<&BathView::decorations, 2>, "obj1_ipad.png", 101, 615},
    {"decorations[3]", element<&BathView::decorations, 3>, "obj2_ipad.png", 634, 630},
    {"tubWater", member<&BathView::tubWater>, "water1_intub_ipad.png", 385, 268},
    {"girlBody", member<&BathView::girlBody>, nullptr, 370, 568, 0, {}, {}, &kBodies},
    {"girlEyes", member<&BathView::girlEyes>, nullptr, 363, 661, 0, {}, {}, &kEyes},
    {"tubBubbles", member<&BathView::tubBubbles>, "bath_tub_bbl_ipad.png", 376, 392, 5, kHidden},
    {"tubPetals", member<&BathView::tubPetals>, "bath_tub_petals_ipad.png", 378, 436, 10, kHidden},
    {"eyebrows", member<&BathView::eyebrows>, "bath_eyebrow_ipad.png", 364, 686},
    {"lips", member<&BathView::lips>, "bath_lips_ipad.png", 363, 546},
    {"hair", member<&BathView::hair>, "bath_hair0_ipad.png", 386, 447},  // then moved to the girl's spot
    {"tapStand", member<&BathView::tapStand>, "bath_stand_ipad.png", 708, 497},
    {"tap", member<&BathView::tap>, "bath_tap_ipad.png", 650, 490},
    {"tapHandle", member<&BathView::tapHandle>, "bath_blue1_tap_ipad.png", 696, 523},
    {"tapWater", member<&BathView::tapWater>, "tap_water_ani1_ipad.png", 609, 366, 0, kHidden},
    {"creamBottle", member<&BathView::creamBottle>, "bath_cream_bottle_ipad.png", 609, 366, 10, kHidden},
    {"creamButton", member<&BathView::creamButton>, "bath_cream_btn.png", 70, 82, 1000},
    {"brush", member<&BathView::brush>, "brsh_ipad.png", 609, 366, 11, kHidden},
    {"brushButton", member<&BathView::brushButton>, "brush_btn.png", 165, 82, 1000},
    {"shampooBottle", member<&BathView::shampooBottle>, "shampoo_bottle_ipad.png", 609, 366, 10, kHidden},
    {"shampooButton", member<&BathView::shampooButton>, "shampoo_btn.png", 270, 82, 1000},
    {"bowlBack", member<&BathView::bowlBack>, "bwl_back_ipad.png", 400, 70, 1000, kHidden},
    {"bowlFront", member<&BathView::bowlFront>, "bwl_frnt_ipad.png", 400, 70, 1000, kHidden},
    {"bowlButton", member<&BathView::bowlButton>, "bwl_btn_ipad.png", 400, 70, 1000},
    {"bowlPetals", member<&BathView::bowlPetals>, "bwl_petal_ipad.png", 400, 70, 1000, kHidden},
    {"towel", member<&BathView::towel>, "towel_ipad.png", 609, 366, 11, kHidden},
    {"towelButton", member<&BathView::towelButton>, "towel_btn_ipad.png", 600, 70, 1000},
    {"headArea", member<&BathView::headArea>, "Icon.png", 360, 769, 0, kHidden},
    {"tubArea", member<&BathView::tubArea>, "Icon.png", 360, 180, 0, kHidden},
    {"shampooFoam", member<&BathView::shampooFoam>, "shampoo_ani1_ipad.png", 416, 795, 10, kHidden},
    {"creamPour", member<&BathView::creamPour>, "bath_cream_ani1_ipad.png", 469, 235, 10, kHidden},
    {"showerButton", member<&BathView::showerButton>, "btn_shower_ipad.png", 40, 671, 10},
    {"showerHead", member<&BathView::showerHead>, "bathview_shower_ipad.png", 40, 671, 20, kHidden},
};

constexpr const char* kSprayPicture = "waterdrop11_ipad.png";
constexpr unsigned kSprayParticles = 3000;
constexpr float kSprayScale = 0.5f;
// One below the shower head (20), so the spray draws behind it, yet above the bottles (10), the
// brush and the towel (11).
constexpr int kSprayZ = 19;

// Entry i here and entry i of kDropSpots form a pair, because moveTowel wipes both sprites by the
// same index. The towel on bubble 0 at y 778 therefore also dries drop 0 at y 609.
const ve::Vec2 kBubbleSpots[BathView::kBubbles] = {
    {357, 778}, {449, 723}, {477, 627}, {473, 539}, {451, 449},
    {297, 770}, {249, 688}, {248, 592}, {253, 508}, {266, 427},
};
// Releasing the shower sets every drop to opacity 244. The towel takes 3 per overlapping move, so
// 77 wipes bring a drop to 13, and the next one clears it.
const ve::Vec2 kDropSpots[BathView::kBubbles] = {
    {308, 609}, {325, 587}, {322, 538}, {401, 618}, {415, 569},
    {371, 609}, {391, 576}, {326, 400}, {379, 390}, {399, 382},
};
// The bubbles the shampoo raises on the hair and the drops the shower leaves: clear until then.
constexpr kit::Look kClear{true, 0};
// The sprites are visible at opacity 0 because the tools change only their opacity. From 0, the
// brush needs 120 steps of 2 to bring a bubble to 240.
const kit::SpriteGroup<BathView> kHairGroups[] = {
    {"hairBubbles", kit::sprites<&BathView::hairBubbles>, "shampoo_bubble_ipad.png", kBubbleSpots, 0, kClear},
    {"waterDrops", kit::sprites<&BathView::waterDrops>, "drop.png", kDropSpots, 0, kClear},
};
}  // namespace

// The layout's sprites are named by their rows as they are built; these are the rest.
BathView::BathView() : SceneLayer("BathView", "Bath_View", kSettings, StartLook::Fresh) {
    // The spray is a particle system made outside kLayout, so no row names it.
    field("showerSpray", showerSpray);
    // The spray follows the finger only while the shower is in hand.
    parks("showerSpray", [this] { return showerHeld; });
    // Uses the same table as setHairBubbles, which keeps the names and the sprites in step.
    kit::nameGroups(*this, kHairGroups);
    // Picking a tool sets its flag and releasing it clears it. The shampoo and cream flags also
    // drop as soon as a pour starts, so the touch that began the pour no longer drives the bottle.
    field("bowlHeld", bowlHeld);
    field("shampooHeld", shampooHeld);
    field("creamHeld", creamHeld);
    field("brushHeld", brushHeld);
    field("towelHeld", towelHeld);
    field("showerHeld", showerHeld);
    // Turns true only when the shampoo pour ends, and false again once the towel or the shower
    // wipes a bubble that is already faint.
    field("shampooApplied", shampooApplied);
    field("tapOn", tapOn);
    // Stays true after the tap is closed, so reopening it does not replay the fill.
    field("tubFilled", tubFilled);
}

// The layout comes first because the bubbles and drops, added last, must draw over the hair at
// equal z.
void BathView::build() {
    // Matches the layout, where the tap water starts hidden, so the first touch on the handle
    // opens the tap.
    tapOn = 0;
    addLayout();
    addShowerSpray();
    buildSettingsMenu();
    setHairBubbles();
}

void BathView::addLayout() {
    kit::addRows(*this, kLayout, girlid);
    // The index counts from 0: girl 2 reads entry 1, {388, 448}. This has to follow addRows, since
    // hair is null until its row is built.
    const ve::Vec2 spot = kHairSpots[kit::girlIndex(girlid)];
    hair->setPosition(at(spot.x, spot.y));
}

void BathView::addShowerSpray() {
    // Created at the parked spot, far above the screen. moveShower brings it to the finger and
    // releaseShower sends it back, without stopping the emission.
    showerSpray = kit::addSpray(*this, kSprayParticles, kSprayPicture, kSprayScale, kSprayParked, kSprayZ);
}

void BathView::setHairBubbles() { kit::addGroups(*this, kHairGroups); }

// --- touches -------------------------------------------------------------------------------------
// A touch that begins starts the first thing it is on; a move or the end of a touch goes to the
// first tool in hand. Two fingers can hold two tools, but only the first is served.

const kit::DragTool<BathView, bool> BathView::kHeldTools[6] = {
    {"bowl", &BathView::bowlHeld, nullptr, &BathView::moveBowl, &BathView::releaseBowl},
    {"shampoo", &BathView::shampooHeld, nullptr, &BathView::moveShampoo, &BathView::releaseShampoo},
    {"cream", &BathView::creamHeld, nullptr, &BathView::moveCream, &BathView::releaseCream},
    {"brush", &BathView::brushHeld, nullptr, &BathView::moveBrush, &BathView::releaseBrush},
    {"towel", &BathView::towelHeld, nullptr, &BathView::moveTowel, &BathView::releaseTowel},
    {"shower", &BathView::showerHeld, nullptr, &BathView::moveShower, &BathView::releaseShower},
};

// A shampoo drag shows the whole path: pickShampoo sets shampooHeld, later moves reach moveShampoo
// through kHeldTools, and once the bottle overlaps headArea the flag clears and the timed pour
// takes over.
void BathView::touchBegan(ve::Vec2 p) {
    // The tap and the shelf buttons, the first one under the finger.
    using Start = kit::DragTool<BathView, bool>;
    // The table sits inside a member function because the handlers it points to are private. The
    // starts need no held flag, only the sprite that the touch must hit.
    static const Start kStarts[] = {
        {"tap", nullptr, &BathView::turnTap, nullptr, nullptr, member<&BathView::tapHandle>},
        {"bowl", nullptr, &BathView::pickBowl, nullptr, nullptr, member<&BathView::bowlButton>},
        {"shampoo", nullptr, &BathView::pickShampoo, nullptr, nullptr, member<&BathView::shampooButton>},
        {"cream", nullptr, &BathView::pickCream, nullptr, nullptr, member<&BathView::creamButton>},
        {"brush", nullptr, &BathView::pickBrush, nullptr, nullptr, member<&BathView::brushButton>},
        {"towel", nullptr, &BathView::pickTowel, nullptr, nullptr, member<&BathView::towelButton>},
        {"shower", nullptr, &BathView::pickShower, nullptr, nullptr, member<&BathView::showerButton>},
    };
    kit::dispatchTools(*this, kStarts, ve::TouchPhase::Began, p);
}

void BathView::touchMoved(ve::Vec2 p) {
    kit::dispatchTools(*this, kHeldTools, ve::TouchPhase::Moved, p);
}

void BathView::touchEnded(ve::Vec2 p) {
    // A release clears its own flag, so with the bowl and the towel both held, the first end
    // releases the bowl and the next one the towel.
    kit::dispatchTools(*this, kHeldTools, ve::TouchPhase::Ended, p);
}
