/*
 * Holds the scene's layout and behaviour as constant rows that other code walks. Pointers to
 * members of the scene class tie a row to the sprite, button or callback it describes, so one loop
 * can serve many of them. The file-local arrays are handed out as spans, while the item rows and
 * categories are shared as plain arrays. A bar button's callback passes a category code to
 * openCategoryOf, categoryOf turns that code into an entry, and the entry's row numbers pick the
 * panels to move. Nothing here changes at run time; the state, such as the open category and the
 * page reached, lives in the scene object.
 */
#include "game/makeup/weddingmakeup_tables.h"

namespace makeup {
namespace {

using kit::element;
using kit::member;
using R = kit::SpriteRow<W>;

// The bodySprite row points here for its picture by girl; the picture named in that row itself is
// the first of these four.
const kit::ByGirl kBodies{"Character1_makeup.png", "Character2_makeup.png", "Character3_makeup.png",
                          "Character4_makeup.png"};

// Must stay above kBlackHidden, which is a constant expression built from it.
constexpr ve::Rgb kBlack{0, 0, 0};
using kit::kHidden;
// Hidden but at full opacity, so making a lash piece visible is enough to show it. The blush layer
// is built the other way round, visible at opacity 0. The black is only the starting colour: the
// restored look recolours the pieces from the eye palette with a shift of 1, so eyelash 5 takes
// entry 4.
constexpr kit::Look kBlackHidden{false, 255, kBlack};

// The face from the back to the front; z 0 unless given. The pieces of the eyelashes are small
// pictures placed one by one; the fourth on the left and the sixth on the right lie far outside
// the window, where they take part in the brush's recolouring but are never seen.
const R kFaceRows[] = {
    {"background", member<&W::background>, "Makeupbg.png", 384, 512},
    {"bodySprite", member<&W::bodySprite>, "Character1_makeup.png", 384, 512, 0, {}, {}, &kBodies},
    {"browBase", member<&W::browBase>, "makeup_eyebrow_ipad.png", 373, 605, 0, {true, 255, {193, 133, 10}}},
    {"eyeBack", member<&W::eyeBack>, "my_eyeback_makeup.png", 370, 550},
    {"irisSprite", member<&W::irisSprite>, "eyeball_half0_ipad.png", 370, 550, 10},
    {"linerBase", member<&W::linerBase>, "eyeline_ipad.png", 370, 550, 0, {true, 255, kBlack}},
    {"shadowBase", member<&W::shadowBase>, "eyeshade1_ipad.png", 370, 550},
    {"lipsBase", member<&W::lipsBase>, "makeup_orignal_lips.png", 374, 363},
    {"lashPiecesLeft[0]", element<&W::lashPiecesLeft, 0>, "eyelash1_L.png", 293, 566, 5, kBlackHidden},
    {"lashPiecesLeft[1]", element<&W::lashPiecesLeft, 1>, "eyelash2_L.png", 243, 574, 5, kBlackHidden},
    {"lashPiecesLeft[2]", element<&W::lashPiecesLeft, 2>, "eyelash3_L.png", 211, 560, 5, kBlackHidden},
    {"lashPiecesLeft[3]", element<&W::lashPiecesLeft, 3>, "eyelash4_L.png", 228, 536 + 100000, 5, kBlackHidden},
    {"lashPiecesLeft[4]", element<&W::lashPiecesLeft, 4>, "eyelash4_L.png", 228, 536, 5, kBlackHidden},
    {"lashPiecesLeft[5]", element<&W::lashPiecesLeft, 5>, "eyelash5_L.png", 254, 523, 5, kBlackHidden},
    {"lashPiecesRight[0]", element<&W::lashPiecesRight, 0>, "eyelash1_R.png", 452, 566, 5, kBlackHidden},
    {"lashPiecesRight[1]", element<&W::lashPiecesRight, 1>, "eyelash2_R.png", 504, 571, 5, kBlackHidden},
    {"lashPiecesRight[2]", element<&W::lashPiecesRight, 2>, "eyelash3_R.png", 535, 556, 5, kBlackHidden},
    {"lashPiecesRight[3]", element<&W::lashPiecesRight, 3>, "eyelash4_R.png", 515, 532, 5, kBlackHidden},
    {"lashPiecesRight[4]", element<&W::lashPiecesRight, 4>, "eyelash5_R.png", 491, 521, 5, kBlackHidden},
    {"lashPiecesRight[5]", element<&W::lashPiecesRight, 5>, "eyelash5_R.png", 530, 619 + 10000, 5, kBlackHidden},
    {"lipstickLayer", member<&W::lipstickLayer>, "lips_ipad.png", 374, 363, 5, kHidden},
    {"lipShineLayer", member<&W::lipShineLayer>, "lips_white.png", 375, 363, 0, kHidden},
    {"browLayer", member<&W::browLayer>, "makeup_eyebrow_ipad.png", 373, 605, 5, kHidden},
    // Visible from the start but fully transparent: only rubbing shows it.
    {"blushLayer", member<&W::blushLayer>, "whitemakeupglow.png", 377, 455, 5, {true, 0}},
    {"shadowLayer", member<&W::shadowLayer>, "makeup_eyeshad_2.png", 370, 550, 5, kHidden},
    {"shadowLayer2", member<&W::shadowLayer2>, "eyeshade1_ipad.png", 370, 550, 5, kHidden},
    {"linerLayer", member<&W::linerLayer>, "eyeline_ipad.png", 370, 550, 5, kHidden},
    {"hairSprite", member<&W::hairSprite>, "makup_hair_1.png", 384, 512, 22},
    {"earringSprite", member<&W::earringSprite>, "makup_earring_1.png", 384, 512, 22},
    {"necklaceSprite", member<&W::necklaceSprite>, "makup_nackless_1.png", 384, 512, 7},
    {"dressSprite", member<&W::dressSprite>, "makup_dress_1.png", 384, 512, 6},
    {"closeMark", member<&W::closeMark>, "makeoverclose.png", kCloseMarkParked.x, kCloseMarkParked.y, 30},
    {"shelfSprite", member<&W::shelfSprite>, "shelf.png", 383, 51, kShelfZ},
};

// All tools share z 120, above the shelf picture at 100 and below the item rows at 130. They are
// built far outside the window and wait there until taken in hand. The hit box that the eyelash
// brush also moves has no row here, so walking this table does not create it.
const R kToolRows[] = {
    {"lipstickBody", member<&W::lipstickBody>, "lipsstick_bottom.png", 100000, 10000, kToolZ},
    {"lipstickTip", member<&W::lipstickTip>, "lipsstik_top.png", 100000, 100000, kToolZ},
    {"browPencilTip", member<&W::browPencilTip>, "eyebrow_top.png", 100000, 100000, kToolZ},
    {"browPencilBody", member<&W::browPencilBody>, "eyebrow_bottom.png", 100000, 100000, kToolZ},
    {"shadowBrushTip", member<&W::shadowBrushTip>, "eyeshade_brush_grey.png", 100000, 100000, kToolZ},
    {"shadowBrushStick", member<&W::shadowBrushStick>, "eyeshade_brush_stick.png", 100000, 100000, kToolZ},
    {"linerBottom", member<&W::linerBottom>, "eyeliner_bottm.png", 100000, 100000, kToolZ},
    {"linerTop", member<&W::linerTop>, "eyeliner_top.png", 100000, 100000, kToolZ},
    {"linerMiddle", member<&W::linerMiddle>, "eyeliner_middle.png", 100000, 100000, kToolZ},
    {"blushBrush", member<&W::blushBrush>, "blush_brush.png", 100000, 100000, kToolZ},
    {"lashStick", member<&W::lashStick>, "eyelash_stick.png", 100000, 100000, kToolZ},
    {"lashBrush", member<&W::lashBrush>, "eyelash_brush.png", 100000, 100000, kToolZ},
};

// Each callback does nothing but call openCategoryOf with its own category code. The order here is
// independent of the category codes: blush comes first although hair is the first category after
// the bar. A new button therefore needs a member, a callback and an entry in kCategories.
const BarButton kBarButtons[] = {
    {"blushButton", &W::blushButton, "makeup_blush_btn.png", &W::blush_method},
    {"eyebrowButton", &W::eyebrowButton, "makeup_eyebrow_btn.png", &W::eyebrow_method},
    {"eyeshadowButton", &W::eyeshadowButton, "makeup_eyeshade_btn.png", &W::eyeshadow_method},
    {"eyelashButton", &W::eyelashButton, "makeup_eyelash_btn.png", &W::eyelash_metohd},
    {"eyeColourButton", &W::eyeColourButton, "eyeball_box_btn.png", &W::eyes_metohd},
    {"eyelinerButton", &W::eyelinerButton, "makeup_eyeliner_btn.png", &W::eyeliner_method},
    {"lipstickButton", &W::lipstickButton, "makeup_lipsstick_btn.png", &W::lipstick_method},
    {"earringButton", &W::earringButton, "btn_earring.png", &W::earring_method},
    {"necklaceButton", &W::necklaceButton, "btn_nacklaces.png", &W::nackless_method},
    {"hairButton", &W::hairButton, "btn_hair.png", &W::hair_metohd},
};

// Serves the eye colours, the liners and the eyelash brushes. Eye colours use {eye, 0, 0}, so tag
// 0 takes entry 0. Liners and lashes use {eye, 1, 1}: tag 0 is the "none" item and stays untinted,
// tag 1 takes entry 0 and tag 30 takes entry 29. The shift must agree with the one used when the
// look is restored, or the item and the face show different colours.
const kit::Palette* const eye = &kit::eyePalette;
const kit::Palette* const lipstick = &kit::lipstickPalette;
// Used with shift 0 from tag 1 on, so item 5 takes entry 5. Blush 3 is the exception on the way
// back from the dress-up scene, where the layer gets kBlushRestoredOddColour instead of entry 3.
const kit::Palette* const blush = &kit::blushPalette;
// The pencil tip of item 23 is tinted with entry 23, but the painted brow takes kBrowOddLayer
// through browLayerColour. Changing entry 23 alone therefore changes the shelf and not the face.
const kit::Palette* const brow = &kit::eyebrowPalette;
// Gives the colour of the first eyeshadow layer; shadowSecondColour derives the second from it. A
// blue of 100 becomes 70, a blue of 20 stops at 0, and item 18 keeps its blue.
const kit::Palette* const shadow = &kit::eyeshadowPalette;

// Shorter follow lists end in null because left-out entries are zeroed, but the liner pen fills
// all three places in both follow and putBackRows. A loop over either must stop at the array's end
// as well as at the end mark. With putBackUpTo at -1, as for the eyeshadow brush and the liner
// pen, only the last pick shows again; with 29, items 0 to 29 do too.
const ToolInfo kTools_[] = {
    {W::kLipstick, {&W::lipstickBody, &W::lipstickTip}, &W::lipstickTip, &W::lipstickLayer, nullptr, 31,
     {W::LipstickBottomRow, W::LipstickTopRow, -1}, &W::lipstickChoice, 29, true},
    {W::kBrowPencil, {&W::browPencilTip, &W::browPencilBody}, &W::browPencilTip, &W::browLayer, nullptr, 31,
     {W::BrowTopRow, W::BrowBottomRow, -1}, &W::browChoice, 30, true},
    {W::kShadowBrush, {&W::shadowBrushTip, &W::shadowBrushStick}, &W::shadowBrushTip, &W::shadowLayer, &W::shadowLayer2, 3,
     {W::ShadowBrushRow, W::ShadowStickRow, -1}, &W::shadowChoice, -1, false},
    {W::kLinerPen, {&W::linerBottom, &W::linerTop, &W::linerMiddle}, &W::linerTop, &W::linerLayer, nullptr, 3,
     {W::LinerTopRow, W::LinerMiddleRow, W::LinerBottomRow}, &W::linerChoice, -1, false},
    {W::kBlushBrush, {&W::blushBrush}, &W::blushBrush, &W::blushLayer, nullptr, 3, {W::BlushBrushRow, W::BlushPlainRow, -1},
     &W::blushChoice, 29, true},
    // The eyelash brush recolours the lash pieces its hit box touches instead of rubbing a layer.
    {W::kLashBrush, {&W::lashHitBox, &W::lashBrush, &W::lashStick}, nullptr, nullptr, nullptr, 0,
     {W::LashBrushRow, W::LashStickRow, -1}, &W::lashChoice, 29, false},
};

}  // namespace

// The header's extern declarations give these constants external linkage; without them a const at
// namespace scope would be private to this file. Each span takes its length from its array, so a
// row can be added without updating a count.
const std::span<const kit::SpriteRow<W>> kFace{kFaceRows};
const std::span<const kit::SpriteRow<W>> kTools{kToolRows};
const std::span<const BarButton> kBar{kBarButtons};
const std::span<const ToolInfo> kToolInfo{kTools_};

// In creation order: later rows of a category draw above earlier ones at the same place.
const RowInfo kRowInfo[W::kRows] = {
    {"hairRow", W::kHairs, 1, 20, "dressup_hair_boxsize_%d.png", false, {}, &W::change_hair, 85},
    {"earringRow", W::kEarrings, 0, 10, "dressup_earring_boxsize_%d.png", false, {}, &W::change_earring, 85},
    {"necklaceRow", W::kNecklaces, 0, 10, "dressup_nackles_boxsize_%d.png", false, {}, &W::change_nackless, 85},
    {"eyeBoxRow", W::kEyeColours, 0, 29, "eyeball_box.png", false, {}, nullptr, 0, false},
    {"eyeColourRow", W::kEyeColours, 0, 29, "eyeball_btn.png", false, {eye, 0, 0}, &W::change_eyes, 0},
    {"lipstickBottomRow", W::kLipsticks, 0, 29, "lipsstick_bottom.png", false, {}, &W::change_lipstick, 0},
    {"lipstickTopRow", W::kLipsticks, 0, 29, "lipsstik_top.png", false, {lipstick, 0, 0}, &W::blank_method, 0},
    {"linerBottomRow", W::kLiners, 0, 30, "eyeliner_bottm.png", true, {eye, 1, 1}, &W::change_eyeliner, 0},
    {"linerMiddleRow", W::kLiners, 0, 30, "eyeliner_middle.png", true, {}, &W::change_eyeliner, 0},
    {"linerTopRow", W::kLiners, 0, 30, "eyeliner_top.png", true, {eye, 1, 1}, &W::change_eyeliner, 0},
    {"blushRow", W::kBlushes, 0, 29, "blush_btn_gray3.png", true, {blush, 0, 1}, &W::change_blushes, 0},
    {"blushPlainRow", W::kBlushes, 0, 29, "blush_btn_gray.png", true, {}, &W::blank_method, 0},
    {"blushTintRow", W::kBlushes, 0, 29, "blush_btn_gray2.png", true, {blush, 0, 1}, &W::blank_method, 0},
    {"blushBrushRow", W::kBlushes, 0, 29, "blush_brush.png", true, {blush, 0, 1}, &W::blank_method, 0},
    {"lashStickRow", W::kLashes, 0, 30, "eyelash_stick.png", true, {}, &W::change_eyelashes, 0},
    {"lashBrushRow", W::kLashes, 0, 30, "eyelash_brush.png", true, {eye, 1, 1}, &W::blank_method, 0},
    {"browBottomRow", W::kBrows, 1, 30, "eyebrow_bottom.png", false, {}, &W::change_eyebrows, 0},
    {"browTopRow", W::kBrows, 1, 30, "eyebrow_top.png", false, {brow, 0, 1}, &W::blank_method, 0},
    {"shadowBackRow", W::kShadows, 0, 29, "eyeshade_back.png", true, {shadow, 0, 1}, &W::change_eyeshadow, 0},
    {"shadowBoxRow", W::kShadows, 0, 29, "eyeshade_box.png", true, {}, &W::blank_method, 0},
    {"shadowFrontRow", W::kShadows, 0, 29, "eyeshade_frnt.png", true, {shadow, 0, 1}, &W::blank_method, 0},
    {"shadowStickRow", W::kShadows, 0, 29, "eyeshade_brush_stick.png", true, {}, &W::blank_method, 0},
    {"shadowBrushRow", W::kShadows, 0, 29, "eyeshade_brush_grey.png", true, {shadow, 0, 1}, &W::blank_method, 0},
};

// The position in this table must match the code divided by the step, because categoryOf indexes
// it and never compares the code field. The -1 after a short row list is essential: left-out
// places are filled with 0, which is a valid row number and would bring the first row along. The
// eyeshadow entry uses all five places and has no -1, so loops must also stop at the array's end.
// The bar's entry lists no rows, and paging moves categoryBar instead.
const Category kCategories[W::kRowSets] = {
    {W::kBarShown, false, {-1}, {kBarX, 0}, 8},
    {W::kHairs, true, {W::HairRow, -1}, {2600, 40}, 15},
    {W::kEarrings, true, {W::EarringRow, -1}, {1200, 40}, 6},
    {W::kNecklaces, true, {W::NecklaceRow, -1}, {1035, 40}, 5},
    {W::kEyeColours, true, {W::EyeBoxRow, W::EyeColourRow, -1}, {4500, 60}, 24},
    {W::kLipsticks, false, {W::LipstickBottomRow, W::LipstickTopRow, -1}, {4500, 50}, 23},
    {W::kLiners, false, {W::LinerMiddleRow, W::LinerTopRow, W::LinerBottomRow, -1}, {4000, 60}, 24},
    {W::kBlushes, true, {W::BlushRow, W::BlushPlainRow, W::BlushTintRow, W::BlushBrushRow, -1}, {4500, 65}, 24},
    {W::kLashes, false, {W::LashStickRow, W::LashBrushRow, -1}, {4300, 50}, 24},
    {W::kBrows, true, {W::BrowBottomRow, W::BrowTopRow, -1}, {4000, 60}, 24},
    {W::kShadows, false, {W::ShadowBackRow, W::ShadowBoxRow, W::ShadowFrontRow, W::ShadowStickRow, W::ShadowBrushRow},
     {4000, 60}, 24},
};

// Turns a category code into its entry by division, or returns null for a code that names none.
// With a step of 100, code 300 gives entry 3, while 250 leaves a remainder of 50 and gives null.
// The entry is part of a constant table, so the pointer stays valid for the whole run.
const Category* categoryOf(int code) {
    // The test for negative codes has to stay: -100 leaves no remainder and its quotient of -1 is
    // below the upper bound, so it would otherwise read before the table.
    if (code < 0 || code % W::kCategoryStep != 0 || code / W::kCategoryStep >= W::kRowSets) return nullptr;
    return &kCategories[code / W::kCategoryStep];
}

// Searches by code rather than indexing, so the order of the tool rows is free, but codes must be
// unique because the first match wins.
const ToolInfo* toolOf(int code) {
    // The loop variable must remain a reference: the address returned has to be that of the
    // table's own row, not of a copy that ends with the loop.
    for (const ToolInfo& t : kToolInfo)
        if (t.code == code) return &t;
    // A code without a tool is answered with null, so callers must test the result before using
    // it.
    return nullptr;
}

}  // namespace makeup
