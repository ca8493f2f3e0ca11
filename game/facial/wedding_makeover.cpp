// Building the facial: the layout table, the tool panel and its arrows, the face snapshot and the
// settings menu, in the order the scene is put together.
#include "game/facial/wedding_makeover.h"

#include <span>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "game/kit/kit.h"
#include "game/shell/globals.h"

namespace {

using W = wedding_makeover;

const SettingsMenuConfig kSettings{{SceneId::GirlSelection},
     {SceneId::Bath},
     {SceneId::Salon},
     {SceneId::Dressup},
     {SceneId::Makeup},
     0.1f, false};

// Full-screen pictures are scaled by the window; tools and kit pieces by the item rule, hit dots
// by the item rule times 2.5.
constexpr kit::Scale kItem = kit::itemScale(), kDot = kit::itemScale(2.5f);

using Row = kit::SpriteRow<W>;
using Group = kit::SpriteGroup<W>;
using kit::element;
using kit::member;

// The waiting place for tools and kit pieces before first use. The background is centred on 384,
// 512, so 100000 lies far outside the window. Later trips out use other spots, such as 20000 for
// the cutter and 2000000 for a closed kit, so don't test for this value to tell whether a piece is
// parked.
constexpr float kOff = 100000;
using kit::kHidden;
// Both brow groups share this tint, so a change here keeps the left and right hairs alike.
constexpr kit::Look kBrowTint{true, 255, {193, 133, 77}};

// The face, from the background down to the shelf (before the tool panel).
const Row kFaceRows[] = {
    {"background", member<&W::background>, "bg_makeover.png", 384, 512},
    // Always created with the first girl's picture; init swaps in the chosen girl's.
    {"girlFace", member<&W::girlFace>, "character.png", 384, 512},
    {"eyeBack", member<&W::eyeBack>, "makeover_eye_back_ipad.png", 369, 525},
    {"eyeBorder", member<&W::eyeBorder>, "uptated_makeover_border_eye_ipad.png", 372, 513, 10},
    {"eyeColour", member<&W::eyeColour>, "update_makeover_blue_eye.png", 366, 527, 0, {true, 255, {198, 226, 255}}},
    {"lips", member<&W::lips>, "makeoverlips.png", 375, 319},
    {"blackEyeBorder", member<&W::blackEyeBorder>, "black_border_eye_ipad.png", 0, 0},
    {"headTowel", member<&W::headTowel>, "towel.png", 384, 512, 21},
    {"eyebrows", member<&W::eyebrows>, "myeyebrows_ipad.png", 381, 598, 10},
    {"shelf", member<&W::shelf>, "makeovershelf.png", 383, 51},
};

// Dirt and wrinkles (after the tool panel).
const Row kDirtRows[] = {
    {"dirtLayers[4]", element<&W::dirtLayers, 4>, "dirty_mask4_ipad.png", 379, 490, 0, {true, 50, {}}},
    {"dirtLayers[3]", element<&W::dirtLayers, 3>, "dirty_mask3_ipad.png", 379, 490},
    {"dirtLayers[2]", element<&W::dirtLayers, 2>, "dirty_mask2_ipad.png", 379, 490, 0, {true, 100, {}}},
    {"dirtLayers[1]", element<&W::dirtLayers, 1>, "dirty_mask1_ipad.png", 379, 490},
    {"wrinkleLeft", member<&W::wrinkleLeft>, "dirty_wrinkle_L_ipad.png", 262, 500, 5},
    {"wrinkleRight", member<&W::wrinkleRight>, "dirty_wrinkle_R_ipad.png", 487, 500, 5},
};

// Tools and kits, all waiting out of the window, and the mask overlay.
const Row kToolRows[] = {
    {"cutterCursor", member<&W::cutterCursor>, "eyebrow_cutter.png", kOff, kOff, 30},
    {"pimpleCursor", member<&W::pimpleCursor>, "pimple_remover.png", kOff, kOff, 30},
    {"wrinkleCursor", member<&W::wrinkleCursor>, "wrinkle_cleaner.png", kOff, kOff, 30},
    {"steamCursor", member<&W::steamCursor>, "steam.png", kOff, kOff, 30},
    {"cutterHitDot", member<&W::cutterHitDot>, "dot1.png", kOff, kOff, 30, kHidden, kDot},
    {"pimpleHitDot", member<&W::pimpleHitDot>, "dot1.png", kOff, kOff, 30, kHidden, kDot},
    {"wrinkleHitDot", member<&W::wrinkleHitDot>, "dot1.png", kOff, kOff, 30, kHidden, kDot},
    {"showerHitDot", member<&W::showerHitDot>, "fire.png", kOff, kOff, 30, kHidden, kDot},
    {"blueBrush", member<&W::blueBrush>, "blue_cream_brush.png", kOff, kOff, 30, {}, kItem},
    {"blueTowelIcon", member<&W::blueTowelIcon>, "btn_towel_makover_ipad.png", kOff, kOff, 30, {}, kItem},
    {"blueShowerHead", member<&W::blueShowerHead>, "shower.png", kOff, kOff, 30, {}, kItem},
    {"foundationBrush", member<&W::foundationBrush>, "foundation brush.png", kOff, kOff, 30, {}, kItem},
    {"foundationTowelIcon", member<&W::foundationTowelIcon>, "btn_towel_makover_ipad.png", kOff, kOff, 30, {}, kItem},
    {"foundationShowerHead", member<&W::foundationShowerHead>, "shower.png", kOff, kOff, 30, {}, kItem},
    {"redBrush", member<&W::redBrush>, "red-brush.png", kOff, kOff, 30, {}, kItem},
    {"redTowelIcon", member<&W::redTowelIcon>, "btn_towel_makover_ipad.png", kOff, kOff, 30, {}, kItem},
    {"redShowerHead", member<&W::redShowerHead>, "shower.png", kOff, kOff, 30, {}, kItem},
    {"greenBrush", member<&W::greenBrush>, "green_cream_brush.png", kOff, kOff, 30, {}, kItem},
    {"greenTowelIcon", member<&W::greenTowelIcon>, "btn_towel_makover_ipad.png", kOff, kOff, 30, {}, kItem},
    {"greenShowerHead", member<&W::greenShowerHead>, "shower.png", kOff, kOff, 30, {}, kItem},
    {"maskCloseMark", member<&W::maskCloseMark>, "makeoverclose.png", kOff, kOff, 30, {}, kItem},
    {"maskOverlay", member<&W::maskOverlay>, "blue_mask.png", 372, 491, 20, {true, 0, {}}},
};

// The slices start at the same 20000, 20000 that pickTool, layOutKit and closeKit send them to.
// Order 100 is above the cursors at 30 and the drops at 50, so slices on the eyes cover them.
const Row kCucumberRows[] = {
    {"cucumberLeft", member<&W::cucumberLeft>, "cucumber0.png", 20000, 20000, 100},
    {"cucumberRight", member<&W::cucumberRight>, "cucumber.png", 20000, 20000, 100},
};

// Order matters where spots lie close together: removePimple takes the first one its dot touches,
// so of two overlapping pimples the earlier entry goes first and the other needs a further move.
constexpr ve::Vec2 kPimpleSpots[W::kPimples] = {{283, 377}, {211, 405}, {538, 427}, {388, 247},
                                                {384, 623}, {294, 654}, {290, 292}, {379, 490},
                                                {497, 329}, {455, 282}, {442, 658}};
// Listed from left to right, x 231 to 331. cutHairs removes the lowest index under the dot, so a
// dot covering several hairs clears them in this order, one a move.
constexpr ve::Vec2 kLeftHairSpots[W::kLeftHairs] = {{231, 618}, {241, 618}, {250, 620}, {261, 619}, {278, 618},
                                                    {295, 618}, {306, 616}, {316, 612}, {323, 608}, {331, 604}};
// Also left to right, so this brow is cut from its inner end at 433 towards 518. It is searched
// apart from the left one, which lets one move take a hair from each.
constexpr ve::Vec2 kRightHairSpots[W::kRightHairs] = {{433, 601}, {443, 604}, {453, 608}, {468, 612}, {478, 616},
                                                      {488, 620}, {498, 620}, {508, 619}, {518, 619}};
// The drops stand on the face from the start at opacity 0. The shower raises their opacity and the
// towel lowers it; nothing moves them.
constexpr ve::Vec2 kDropSpots[W::kDrops] = {{377, 481}, {347, 667}, {235, 404}, {273, 338}, {374, 257}, {458, 435},
                                            {533, 403}, {480, 639}, {301, 640}, {478, 318}, {473, 290}};
// One cursor for each kit, indexed by the kit's towelCursor. The spots are equal because wipe sets
// the position on each move, and the end of the touch sends only x back to 20000.
constexpr ve::Vec2 kTowelCursorSpots[W::kKits] = {{20000, 20000}, {20000, 20000}, {20000, 20000}, {20000, 20000}};

// Order 15 puts pimples and hairs above the wrinkles at 5 and the eyebrows at 10 but below the
// mask overlay at 20, so a painted mask covers them.
const Group kFaceGroups[] = {
    {"pimples", kit::sprites<&W::pimples>, "dirty_pimple0_ipad.png", kPimpleSpots, 15},
    {"browHairsLeft", kit::sprites<&W::browHairsLeft>, "eyebrow_ipad.png", kLeftHairSpots, 15, kBrowTint},
    {"browHairsRight", kit::sprites<&W::browHairsRight>, "eyebrow_ipad.png", kRightHairSpots, 15, kBrowTint},
};
// Order 50 keeps drops and towels above the mask overlay at 20 and the kit pieces at 30. The drops
// start transparent, the towels hidden.
const Group kWaterGroups[] = {
    {"waterDrops", kit::sprites<&W::waterDrops>, "waterdrop11_ipad.png", kDropSpots, 50, {true, 0, {}}, kItem},
    {"towelCursors", kit::sprites<&W::towelCursors>, "towel_move_ipad.png", kTowelCursorSpots, 50, kHidden, kItem},
};

// The girl's own face by girlid 1..4; any other value keeps the picture the sprite was made with.
const kit::ByGirl kFaces{"character.png", "Character4_makeover.png", "Character2_makeover.png",
                         "Character3_makeover.png"};

constexpr const char* kSprayPicture = "waterdrop11_ipad.png";
constexpr unsigned kSprayParticles = 3500;
constexpr float kSprayScale = 0.5f;
constexpr int kSprayZ = 50;

// Panel buttons in panel order with their callbacks.
struct PanelButton {
    const char* picture;
    void (W::*action)(ve::Ref*);
};
// The row number becomes the index into toolButtons, which other methods index by Button. Moving a
// row without moving its Button value would make them disable, hide or repaint the wrong button.
const PanelButton kPanel[W::kButtons] = {
    {"blue_cream_box.png", &W::bluemask_cream1},     {"foundation.png", &W::foundation_cream2},
    {"red_cream.png", &W::redmask_cream3},           {"green_cream_box.png", &W::greenmask_cream4},
    {"eyebrow_cutter.png", &W::method_eyebrowcutter}, {"pimple_remover.png", &W::method_pimpleremover},
    {"cucumber2_dish.png", &W::method_cucumber},     {"steam.png", &W::method_steam},
    {"wrinkle_cleaner.png", &W::method_wrinklecleaner},
};
constexpr float kPanelGap = 85;
// The panel's place on page 0. Each page shifts it left by kPageStep, so page 1 stands at 1300 -
// 300 = 1000.
constexpr ve::Vec2 kPanelHome{1300, 100};
constexpr int kPanelZ = 50;
// One press of an arrow slides the panel by this much, in a second.
constexpr float kPageStep = 300;

constexpr ve::Vec2 kNextArrowSpot{710, 260}, kPrevArrowSpot{60, 260};
constexpr int kArrowZ = 100;

}  // namespace

wedding_makeover::wedding_makeover() : SceneLayer("wedding_makeover", "Wedding_makeover", kSettings, StartLook::Fresh) {
    field("shelfPage", shelfPage);
    field("cutterOn", cutterOn);
    field("pimpleOn", pimpleOn);
    field("wrinkleOn", wrinkleOn);
    field("steamOn", steamOn);
    field("cucumbersOn", cucumbersOn);
    field("brushKind", brushKind);
    field("maskKind", maskKind);
    field("showerKind", showerKind);
    field("lastShowerKind", lastShowerKind);
    field("towelKind", towelKind);
    field("kitOut", kitOut);
    // The groups' array fields are registered here so their names exist before the sprites do; the
    // rows of the layout table register themselves when they are built.
    kit::nameGroups(*this, kFaceGroups);
    kit::nameGroups(*this, kWaterGroups);
    field("showerSpray", showerSpray);
    field("toolPanel", toolPanel);
    field("toolPanel", toolButtons);
    field("nextArrow", nextArrow);
    field("prevArrow", prevArrow);
    field("nextArrowItem", nextArrowItem);
    field("prevArrowItem", prevArrowItem);
    // Parked nodes are matched by name, and rows such as cutterCursor are not built yet at this
    // point. The strings given there must therefore equal the names in the layout tables.
    declareParkedNodes();
}

// State is cleared first, then nodes are added, and the snapshot is drawn near the end because it
// needs the face, the dirt and its own target to exist.
void wedding_makeover::build() {
    shelfPage = 0;
    ve::AudioEngine::instance().stopSounds();
    // A flag left at 1 would count as a tool in hand, and the first move would drag it without a
    // button press.
    cutterOn = pimpleOn = wrinkleOn = steamOn = cucumbersOn = 0;
    // Kind codes run 10, 20, 30, 40 for blue, foundation, red and green. Zero matches no kit, so
    // kitOf returns null and painting, washing and wiping do nothing.
    brushKind = maskKind = showerKind = lastShowerKind = towelKind = 0;
    kitOut = 0;

    kit::addRows(*this, kFaceRows, girlid);
    // This has to follow the face rows, which create girlFace, and come before reset, or the
    // snapshot would show the default face.
    if (kit::isGirl(girlid)) kit::swapPicture(girlFace, kit::girlPicture(kFaces, girlid));
    buildToolPanel();
    kit::addRows(*this, kDirtRows, girlid);
    kit::addGroups(*this, kFaceGroups);
    kit::addRows(*this, kToolRows, girlid);
    // reset draws into this snapshot, both below and each time a kit is closed, so it must be
    // created before either.
    kit::addFaceSnapshot(*this, faceSnapshot, 2);
    // The starting spot equals kSprayAway, where maskTouchEnded returns the spray when the shower
    // is let go.
    showerSpray = kit::addSpray(*this, kSprayParticles, kSprayPicture, kSprayScale, {384, 50000}, kSprayZ);
    kit::addGroups(*this, kWaterGroups);
    kit::addRows(*this, kCucumberRows, girlid);
    ve::log("Test1");

    buildArrows();
    ve::log("Test2");
    // The first snapshot is taken with all four dirt layers still in place. Washing changes those
    // layers, but the picture stays as it is until closeKit calls reset again.
    reset();
    buildSettingsMenu();
    ve::log("Test3");
}

// Builds the buttons in kPanel order and keeps each in toolButtons, so they can be switched off,
// hidden or given a new image one by one while the panel moves as a whole.
void wedding_makeover::buildToolPanel() {
    std::vector<ve::MenuItem*> items;
    for (int i = 0; i < kButtons; ++i) {
        const PanelButton& b = kPanel[i];
        ve::ImageItem* item =
            ve::ImageItem::create(b.picture, b.picture, [this, action = b.action](ve::Ref* s) { (this->*action)(s); });
        kit::applyScale(*this, item, kItem);
        toolButtons[i] = item;
        items.push_back(item);
    }
    toolPanel = MenuPanel::createWithItems(&items);
    toolPanel->arrangeInRow(kPanelGap * scaleX);
    // The size is worked out from the first button alone and scaled by hand. With nine buttons, a
    // first picture of 100 by 120 and both scales at 1, the panel measures 900 by 120; the gaps
    // are not counted.
    const ve::Size first = toolButtons[0]->getContentSize();
    toolPanel->setContentSize({float(kButtons) * first.width * scaleX, first.height * scaleY});
    toolPanel->setPosition(at(kPanelHome.x, kPanelHome.y));
    addChild(toolPanel, kPanelZ);
}

// Each arrow fills two members: the item, which pressPage receives, and its holder, which
// layOutKit hides and closeKit shows again.
void wedding_makeover::buildArrows() {
    kit::addButton(*this, nextArrowItem, nextArrow, "sliding_nextp.png", kNextArrowSpot, kArrowZ,
                   [this](ve::Ref* s) { next_btn_method(s); });
    kit::addButton(*this, prevArrowItem, prevArrow, "sliding_Prep.png", kPrevArrowSpot, kArrowZ,
                   [this](ve::Ref* s) { pre_btn_method(s); });
}

// Which parked nodes the game itself brings into the window, and when. The pimple, wrinkle and
// shower dots are not listed: once used they stay, invisible, where their tool last was.
void wedding_makeover::declareParkedNodes() {
    // The condition is true from pickTool until toolEnded clears the flag. The cursor itself comes
    // in only with the first move, so it may still be outside while this holds.
    parks("cutterCursor", [this] { return cutterOn == 1; });
    // The cutter's dot can be listed because it is the one dot that toolEnded sends out of the
    // window, through dotGoesHome.
    parks("cutterHitDot", [this] { return cutterOn == 1; });
    parks("pimpleCursor", [this] { return pimpleOn == 1; });
    parks("wrinkleCursor", [this] { return wrinkleOn == 1; });
    parks("steamCursor", [this] { return steamOn == 1; });
    parks("maskCloseMark", [this] { return kitOut != 0; });
    // A kit's pieces are in use while it is out; a brush or shower head also while a finger holds
    // it, since another finger may put the kit away meanwhile.
    const char* const kitSprites[kKits][3] = {
        {"blueBrush", "blueTowelIcon", "blueShowerHead"},
        {"foundationBrush", "foundationTowelIcon", "foundationShowerHead"},
        {"redBrush", "redTowelIcon", "redShowerHead"},
        {"greenBrush", "greenTowelIcon", "greenShowerHead"},
    };
    for (int k = 0; k < kKits; ++k) {
        // Turns the row into its kind code: k = 2 gives 30, the red kit. The name table above must
        // keep the order of kFacialKits for this to hold.
        const int kind = (k + 1) * 10;
        parks(kitSprites[k][0], [this, kind] { return kitOut == kind || brushKind == kind; });
        // The towel icon needs no second condition: wiping hides it where it lies and moves the
        // cursor instead.
        parks(kitSprites[k][1], [this, kind] { return kitOut == kind; });
        parks(kitSprites[k][2], [this, kind] { return kitOut == kind || showerKind == kind; });
        // Uses k as the cursor index, which works because the kits' towelCursor values are 0 to 3
        // in the same order.
        parks(kit::indexed("towelCursors", k), [this, kind] { return towelKind == kind; });
    }
    parks("showerSpray", [this] { return showerKind != 0; });
    // The flag allows the slices in the window but does not promise them there: pickTool and
    // layOutKit move them out and leave it at 1.
    parks("cucumberLeft", [this] { return cucumbersOn == 1; });
    parks("cucumberRight", [this] { return cucumbersOn == 1; });
}

// --- paging ------------------------------------------------------------------------------------

// Both arrows log the page they ask for; next does so even at the last page, previous only when
// the page turns.
void wedding_makeover::next_btn_method(ve::Ref*) {
    constexpr kit::PageRule kNext{0, kLastPage, kit::When::OnTurn, "next %d", kit::When::Always};
    // A step of +1 with a negative distance slides the panel left, bringing in buttons from the
    // right. The arrow takes one scale, so the two window scales are averaged: 1.0 and 1.2 give
    // 1.1.
    kit::pressPage(shelfPage, +1, kNext, nextArrowItem, (scaleX + scaleY) / 2, {toolPanel}, {-kPageStep * scaleX, 0});
}

// The distance keeps the same sign as for the next arrow; the step of -1 reverses it, so the panel
// goes back right, from 1000 to 1300 when leaving page 1.
void wedding_makeover::pre_btn_method(ve::Ref*) {
    constexpr kit::PageRule kPrevious{0, kLastPage, kit::When::OnTurn, "next %d", kit::When::OnTurn};
    kit::pressPage(shelfPage, -1, kPrevious, prevArrowItem, (scaleX + scaleY) / 2, {toolPanel},
                   {-kPageStep * scaleX, 0});
}

// --- face snapshot -----------------------------------------------------------------------------

void wedding_makeover::reset() {
    // The list runs from back to front, so the dirt covers the face while the towel, lips and eyes
    // stay above it. A dirt layer washed to opacity 0 adds nothing to the new picture. Pimples,
    // brow hairs, wrinkles and the mask are left out, as they change during play and are shown by
    // their own sprites.
    kit::redrawSnapshot(faceSnapshot, {background, girlFace, dirtLayers[4], dirtLayers[3], dirtLayers[2],
                                       dirtLayers[1], headTowel, lips, eyeBack, eyeColour, blackEyeBorder, eyebrows,
                                       shelf});
}
