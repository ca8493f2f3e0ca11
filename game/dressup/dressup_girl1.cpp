#include "game/dressup/dressup_girl1.h"

#include "engine/sprite.h"
#include "game/kit/palettes.h"
#include "game/shell/globals.h"

namespace {

using Girl = dressup_girl1;
using Row = kit::SpriteRow<Girl>;
using kit::member;

const SettingsMenuConfig kSettings{{SceneId::GirlSelection, LookStep::ResetLook},
     {SceneId::Bath},
     {SceneId::Salon, LookStep::ResetLook},
     {SceneId::Makeup, LookStep::DressupFlag100},
     {SceneId::Facial, LookStep::ResetLook},
     0.1f, false};

// ---- the girl ---------------------------------------------------------------------------------

// By girlid 1..4 (the file names do not follow the girl numbers).
const kit::ByGirl kBodies{"dressup_character_three.png", "dressup_character_two.png", "dressup_character_one.png",
                          "dressup_character_Four.png"};
const kit::ByGirl kEyes{"dressup_eyes_char_1.png", "dressup_eyes_char_2.png", "dressup_eyes_char_3.png",
                        "dressup_eyes_char_4.png"};

using kit::kHidden;
constexpr kit::Look kBlack{true, 255, {0, 0, 0}};  // lashes and liner before the look tints them
constexpr ve::Vec2 kOff = Girl::kParked;

// The layers of the girl and the wardrobe frame, in drawing order, in runs: the arrows join the
// layer between the eyes and the eye lens (their z puts them on top anyway), and the blush
// exists only for a blush_id other than 0.
const Row kFigure[] = {
    {"background", member<&Girl::background>, "bg_dressup.png", 384, 512},
    // An unknown girl has neither; everything after them is still built.
    {"bodySprite", member<&Girl::bodySprite>, kit::kNoPicture, 384, 512, 0, {}, {}, &kBodies},
    {"eyesSprite", member<&Girl::eyesSprite>, kit::kNoPicture, 377, 882, 0, {}, {}, &kEyes},
};
const Row kEyeLens[] = {
    {"eyeLensSprite", member<&Girl::eyeLensSprite>, "dressup_eyelance_new.png", 377, 881},
};
const Row kBlush[] = {
    {"blushSprite", member<&Girl::blushSprite>, "dressupblush.png", 378, 854},
};
const Row kFace[] = {
    {"eyelashSprite", member<&Girl::eyelashSprite>, "dressup_eyelash_grayscale.png", 377, 882, 0, kBlack},
    {"eyelinerSprite", member<&Girl::eyelinerSprite>, "dressup_eye_border_new.png", 377, 882, 0, kBlack},
    {"eyebrowsSprite", member<&Girl::eyebrowsSprite>, "wedding_full_eyebrow_ipad.png", 378, 895},
    {"eyeshadowSprite", member<&Girl::eyeshadowSprite>, "dressup_eyeshadow_new.png", 377, 883, 0, kHidden},
    {"naturalLipsSprite", member<&Girl::naturalLipsSprite>, "wedding_full_lips_ipad.png", 377, 841},
    {"lipHighlightSprite", member<&Girl::lipHighlightSprite>, "dressup_lips_white.png", 377, 841},
    {"lipstickSprite", member<&Girl::lipstickSprite>, "dressuplips_gray_ipad.png", 377, 841, 0, kHidden},
    {"wardrobeFrame", member<&Girl::wardrobeFrame>, "side_box_ipad.png", 687, 511, 10},
    {"dressSprite", member<&Girl::dressSprite>, "dressup_char_dress_1.png", 384, 512},
    {"hairSprite", member<&Girl::hairSprite>, "dressup_char_hair_1.png", 386, 507},
    {"braceletSprite", member<&Girl::braceletSprite>, "dressup_char_bracelate_1.png", kOff.x, kOff.y},
    {"earringSprite", member<&Girl::earringSprite>, "dressup_char_earrings_1.png", kOff.x, kOff.y},
    {"gogglesSprite", member<&Girl::gogglesSprite>, "dressup_char_google_1.png", kOff.x, kOff.y},
    {"shoesSprite", member<&Girl::shoesSprite>, "dressup_char_shoose_1.png", kOff.x, kOff.y},
    {"necklaceSprite", member<&Girl::necklaceSprite>, "dressup_char_nackless_1.png", kOff.x, kOff.y},
};
// Added after the settings menu.
const Row kCloseMark[] = {
    {"wardrobeCloseMark", member<&Girl::wardrobeCloseMark>, "dressup_closebtn.png", kOff.x, kOff.y},
};

// The face look carried over from the makeup table. A lens or eyebrow that was ever chosen
// (id from 0, from 1) swaps to its grey picture so that the tint shows true; a global outside the
// tinted ids leaves its sprite's colour as it was built.
using Sprites = const kit::Slot<Girl>[1];
constexpr Sprites kBlushSprite{member<&Girl::blushSprite>}, kLensSprite{member<&Girl::eyeLensSprite>},
    kLashSprite{member<&Girl::eyelashSprite>}, kLinerSprite{member<&Girl::eyelinerSprite>},
    kBrowSprite{member<&Girl::eyebrowsSprite>}, kShadowSprite{member<&Girl::eyeshadowSprite>},
    kLipstickSprite{member<&Girl::lipstickSprite>};
const kit::LookRow<Girl> kFaceLook[] = {
    {.id = &blush_id, .tinted = kit::ids(1, 30), .tints = kBlushSprite, .palette = &kit::dressupBlushPalette},
    {.id = &eyelance_id, .active = kit::idsFrom(0), .swapped = kLensSprite[0],
     .picture = "dressup_eyelance__grayscale_new.png", .tinted = kit::ids(0, 29), .tints = kLensSprite,
     .palette = &kit::dressupEyePalette},
    {.id = &eyelesh_id, .tinted = kit::ids(1, 30), .tints = kLashSprite, .palette = &kit::dressupEyePalette,
     .shift = 1},
    {.id = &eyeborder_id, .tinted = kit::ids(1, 30), .tints = kLinerSprite, .palette = &kit::dressupEyePalette,
     .shift = 1},
    {.id = &eyebro_id, .active = kit::idsFrom(1), .swapped = kBrowSprite[0], .picture = "dressup_gray_eyebrow.png",
     .tinted = kit::ids(1, 30), .tints = kBrowSprite, .palette = &kit::dressupEyebrowPalette},
    {.id = &eyeshadow_id, .active = kit::idsFrom(1), .shows = kShadowSprite, .tinted = kit::ids(1, 29),
     .tints = kShadowSprite, .palette = &kit::dressupEyeshadowPalette},
    // The natural lips are always shown, so showing the lipstick is all this row adds.
    {.id = &lips_id, .active = kit::idsFrom(1), .shows = kLipstickSprite, .tinted = kit::ids(1, 29),
     .tints = kLipstickSprite, .palette = &kit::dressupLipstickPalette},
};

}  // namespace

// The girl's layers are named by their rows as they are built.
dressup_girl1::dressup_girl1() : SceneLayer("dressup_girl1", "Dressup_girl1", kSettings) {
    field("wardrobeCategory", wardrobeCategory);
    field("pageCounters", pageCounters);
    field("upArrowItem", upArrowItem);
    field("upArrowMenu", upArrowMenu);
    field("downArrowItem", downArrowItem);
    field("downArrowMenu", downArrowMenu);
    nameWardrobe();
}

void dressup_girl1::build() {
    for (int& c : pageCounters) c = 0;
    wardrobeCategory = 0;
    buildGirl();
    buildSettingsMenu();
    kit::addRows(*this, kCloseMark, girlid);
    createSlidingLayer();
}

void dressup_girl1::buildGirl() {
    kit::addRows(*this, kFigure, girlid);
    addArrows(100);
    kit::addRows(*this, kEyeLens, girlid);
    if (blush_id != 0) kit::addRows(*this, kBlush, girlid);
    kit::addRows(*this, kFace, girlid);
    applyFaceLook();
    wearChosenOutfit();
}

void dressup_girl1::addArrows(int z) {
    kit::addButton(*this, upArrowItem, upArrowMenu, "btnup.png", {550, 895}, z,
                   [this](ve::Ref* s) { next_btn_method(s); });
    kit::addButton(*this, downArrowItem, downArrowMenu, "btndown.png", {550, 100}, z,
                   [this](ve::Ref* s) { pre_btn_method(s); });
}

void dressup_girl1::applyFaceLook() { kit::applyLook(*this, kFaceLook); }

// ---- touches ------------------------------------------------------------------------------------

void dressup_girl1::touchBegan(ve::Vec2 p) {
    if (kit::hit(wardrobeCloseMark, p)) closeWardrobe();
}
