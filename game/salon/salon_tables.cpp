/*
 * Holds the constant data that drives the salon scene, plus two range-checked lookups into it. The
 * region number 0..7 is the key that ties the tables together: 0 to 3 are the right crown, middle,
 * tip and back, and 4 to 7 the same on the left. The region and picture tables are indexed by that
 * number, so their rows must stay in this order, while the spot, tint, flutter and tilt rows carry
 * the number themselves and may follow an order of their own. A picture is found by region, then
 * style, then length stage. Shelf buttons point at the spot tables, so a change to one table can
 * affect several tools.
 */
#include "game/salon/salon_tables.h"

#include "engine/sprite.h"

namespace salon {

namespace {
// Spots for the markers of cut regions. Both lie far beyond the marker homes, whose coordinates
// stay below 800.
constexpr ve::Vec2 kNear{2000, 2000}, kFar{20000, 20000};
}  // namespace

// clang-format off
const Region kRegionTable[Salon::kRegions] = {
    {"right crown",  {208, 678}, 10, "Icon@2x.png",    {222, 751}, true,  -1,
     &Salon::upRightBackHair, "up_right_back_hair.png", "up_right_back_carlhair.png", nullptr,
     {true, kNear}, {false, {}}, -1},
    {"right middle", {224, 625},  9, "Icon@2x.png",    {200, 539}, true,  -1, nullptr, nullptr, nullptr,
     &Salon::rightRollerPiece, {true, kNear}, {true, kNear}, -1},
    {"right tip",    {211, 510},  8, "Icon@2x.png",    {175, 325}, true,   2, nullptr, nullptr, nullptr, nullptr,
     {true, kFar}, {true, kFar}, 2},
    {"right back",   {266, 380},  0, "Icon-Small.png", {309, 386}, false,  2, nullptr, nullptr, nullptr, nullptr,
     {true, kFar}, {true, kFar}, -1},
    {"left crown",   {484, 684}, 10, "Icon@2x.png",    {535, 786}, true,  -1,
     &Salon::upLeftBackHair, "up_left_back_hair.png", "up_left_back_carlhair.png", nullptr,
     {true, kNear}, {true, kNear}, -1},
    {"left middle",  {540, 615},  9, "Icon@2x.png",    {548, 519}, true,  -1, nullptr, nullptr, nullptr,
     &Salon::leftRollerPiece, {true, kFar}, {true, kFar}, -1},
    {"left tip",     {540, 510},  8, "Icon@2x.png",    {585, 312}, true,   6, nullptr, nullptr, nullptr, nullptr,
     {true, kFar}, {true, kFar}, 6},
    {"left back",    {494, 400},  0, "Icon-Small.png", {459, 390}, false,  6, nullptr, nullptr, nullptr, nullptr,
     {true, kFar}, {true, kFar}, -1},
};

// By region, style kind (plain, curly, straight, big roll, small roll) and stage 1..3. The plain
// stage 3 pictures are the start pictures; a cut to a stage shows the picture the region's style
// has at that stage, the same picture its styling tool puts on a region already that short. For
// the back regions the picture numbers run against the stage.
const char* const kHairPictures[Salon::kRegions][kStyles][kStages] = {
    { // region 0
        {"hairstyle1_ipad.png", "hairstyle2_ipad.png", "hairstyle3_ipad.png"},  // plain
        {"curlyhair1_ipad.png", "curlyhair2_ipad.png", "curlyhair3_ipad.png"},  // curly
        {"statehair1_ipad.png", "statehair2_ipad.png", "statehair3_ipad.png"},  // straight
        {"bigrollhair1_ipad.png", "bigrollhair2_ipad.png", "bigrollhair3_ipad.png"},  // big roll
        {"smallhair1_ipad.png", "smallhair2_ipad.png", "smallhair3_ipad.png"},  // small roll
    },
    { // region 1
        {"hairstyle4_ipad.png", "hairstyle7_ipad.png", "hairstyle6_ipad.png"},  // plain
        {"curlyhair4_ipad.png", "curlyhair6_ipad.png", "curlyhair7_ipad.png"},  // curly
        {"stetehair5_ipad.png", "stetehair6_ipad.png", "statehair4_ipad.png"},  // straight
        {"bigrollhair4_ipad.png", "bigrollhair5_ipad.png", "bigrollhair6_ipad.png"},  // big roll
        {"smallhair4_ipad.png", "smallhair5_ipad.png", "smallhair6_ipad.png"},  // small roll
    },
    { // region 2
        {"hairstyle10_ipad.png", "hairstyle11_ipad.png", "hairstyle13_ipad.png"},  // plain
        {"curlyhair9_ipad.png", "curlyhair11_ipad.png", "curlyhair10_ipad.png"},  // curly
        {"stathair14_ipad.png", "stathair9_ipad.png", "stathair13_ipad.png"},  // straight
        {"bigrollhair9_ipad.png", "bigrollhair11_ipad.png", "bigrollhair10_ipad.png"},  // big roll
        {"smallrollhair13_ipad.png", "smallrollhair11_ipad.png", "smallrollhair12_ipad.png"},  // small roll
    },
    { // region 3
        {"right_hairstyleback3_ipad.png", "right_hairstyleback2_ipad.png", "right_hairstyleback1_ipad.png"},  // plain
        {"right_curlyback3_ipad.png", "right_curlyback2_ipad.png", "right_curlyback1_ipad.png"},  // curly
        {"right_statback3_ipad.png", "right_statback2_ipad.png", "right_statback1_ipad.png"},  // straight
        {"right_bigrollback3_ipad.png", "right_bigrollback2_ipad.png", "right_bigrollback1_ipad.png"},  // big roll
        {"right_smallrollback3_ipad.png", "right_smallrollback2_ipad.png", "right_smallrollback1_ipad.png"},  // small roll
    },
    { // region 4
        {"left_hairstyle1_ipad.png", "left_hairstyle2_ipad.png", "left_hairstyle3_ipad.png"},  // plain
        {"left_curlyhair1_ipad.png", "left_curlyhair2_ipad.png", "left_curlyhair3_ipad.png"},  // curly
        {"left_stathair1_ipad.png", "left_stathair2_ipad.png", "left_stathair3_ipad.png"},  // straight
        {"left_bigrollhair1_ipad.png", "left_bigrollhair2_ipad.png", "left_bigrollhair3_ipad.png"},  // big roll
        {"left_smallrollhair1_ipad.png", "left_smallrollhair2_ipad.png", "left_smallrollhair3_ipad.png"},  // small roll
    },
    { // region 5
        {"left_hairstyle08_ipad.png", "left_hairstyle07_ipad.png", "left_hairstyle010_ipad.png"},  // plain
        {"left_curlyhair12_ipad.png", "left_curlyhair13_ipad.png", "left_curlyhair11_ipad.png"},  // curly
        {"left_statehair08_ipad.png", "left_statehair010_ipad.png", "left_statehair09_ipad.png"},  // straight
        {"left_bigrollhair11_ipad.png", "left_bigrollhair12_ipad.png", "left_bigrollhair13_ipad.png"},  // big roll
        {"left_smallrollhair4_ipad.png", "left_smallrollhair5_ipad.png", "left_smallrollhair6_ipad.png"},  // small roll
    },
    { // region 6
        {"left_hairstyle10_ipad.png", "left_hairstyle12_ipad.png", "left_hairstyle11_ipad.png"},  // plain
        {"left_curlyhair013_ipad.png", "left_curlyhair015_ipad.png", "left_curlyhair014_ipad.png"},  // curly
        {"left_statehair14_ipad.png", "left_statehair13_ipad.png", "left_statehair15_ipad.png"},  // straight
        {"left_bigrollhair14_ipad.png", "left_bigrollhair16_ipad.png", "left_bigrollhair15_ipad.png"},  // big roll
        {"left_smallrollhair15_ipad.png", "left_smallrollhair13_ipad.png", "left_smallrollhair14_ipad.png"},  // small roll
    },
    { // region 7
        {"left_hairstyleback3_ipad.png", "left_hairstyleback2_ipad.png", "left_hairstyleback1_ipad.png"},  // plain
        {"left_curlyback3_ipad.png", "left_curlyback2_ipad.png", "left_curlyback1_ipad.png"},  // curly
        {"left_statback3_ipad.png", "left_statback2_ipad.png", "left_statback1_ipad.png"},  // straight
        {"left_bigrollback3_ipad.png", "left_bigrollback2_ipad.png", "left_bigrollback1_ipad.png"},  // big roll
        {"left_smallrollback3_ipad.png", "left_smallrollback2_ipad.png", "left_smallrollback1_ipad.png"},  // small roll
    },};

// The same values as markerHome in the region table for the six front regions, so a change to one
// belongs in both. The back regions 3 and 7 are left out.
const MarkerSpot kHomeSpots[6] = {
    {0, 222, 751}, {1, 200, 539}, {2, 175, 325}, {4, 535, 786}, {5, 548, 519}, {6, 585, 312},
};
// Differs from the home spots in three rows: the right middle moves from x 200 to 205, and the
// tips move inward, from 175 to 200 and from 585 to 543. The back regions need no spot, as neither
// the comb nor the dryer has a row for them.
const MarkerSpot kCombSpots[6] = {
    {0, 222, 751}, {1, 205, 539}, {2, 200, 325}, {4, 535, 786}, {5, 548, 519}, {6, 543, 312},
};
// The comb spots plus the two back regions, because the styling tools restyle all eight. The order
// of rows does not decide which region is hit first; styleMoved searches by region number.
const MarkerSpot kStraightenerSpots[8] = {
    {0, 222, 751}, {1, 205, 539}, {2, 200, 325}, {4, 535, 786}, {5, 548, 519}, {6, 543, 312},
    {3, 301, 411}, {7, 465, 426},
};
// The two crowns. The braid tools test the marker of region 0 alone, even for the left side.
const MarkerSpot kBraidSpots[2] = {{0, 222, 751}, {4, 535, 786}};
// The tips are at their outer home spots here, x 175 and 585, and the back markers sit lower than
// for the straightener, at y 386 and 390 against 411 and 426.
const MarkerSpot kScissorsSpots[8] = {
    {0, 222, 751}, {1, 205, 539}, {4, 535, 786}, {5, 548, 519}, {2, 175, 325}, {6, 585, 312},
    {3, 300, 386}, {7, 465, 390},
};
// The fourth number is the marker's rotation, given for the two crowns, 300 on the left and 20 on
// the right; the other rows take the default 0. The regions come in the same order as in the tint
// rows.
const MarkerSpot kColourSpots[8] = {
    {4, 433, 837, 300}, {5, 593, 635}, {6, 545, 312}, {0, 248, 800, 20}, {1, 200, 579}, {2, 200, 325},
    {3, 300, 386}, {7, 465, 390},
};

constexpr ve::Vec2 kLabelPark{200000, 20000};
// Raises no flag and moves no markers, so the null flag and the empty span both have to be allowed
// for by whoever reads a button.
const ToolButton kShampooButton{1, nullptr, {}, true, true, kLabelPark};
// Shows the hair again but leaves the back hair where it is, unlike the other buttons that show
// the hair.
const ToolButton kCombButton{2, &Salon::combActive, kCombSpots, true, false, kLabelPark};
// Starts from the comb spots, while the end of a dryer use puts the markers on the home spots.
const ToolButton kDryerButton{3, &Salon::dryerActive, kCombSpots, true, true, kLabelPark};
// The span is empty because the scissors spots are placed on the moves and not by the button.
const ToolButton kScissorsButton{4, &Salon::scissorsActive, {}, true, true, kLabelPark};
// This button and the next three share one set of spots. Placing them brings back the markers that
// restyle parked, so each region can be restyled again.
const ToolButton kStraightenerButton{5, &Salon::straightenerActive, kStraightenerSpots, true, true, kLabelPark};
const ToolButton kCurlerButton{6, &Salon::curlerActive, kStraightenerSpots, true, true, kLabelPark};
const ToolButton kBigRollerButton{7, &Salon::bigRollerActive, kStraightenerSpots, true, true, kLabelPark};
const ToolButton kSmallRollerButton{8, &Salon::smallRollerActive, kStraightenerSpots, true, true, kLabelPark};
// The braid buttons leave the hair as it is: a braid made earlier stays.
const ToolButton kDoubleBraidButton{9, &Salon::doubleBraidActive, kBraidSpots, false, false, kLabelPark};
// The marker spots matter more here than for the double braid, whose move handler places them
// again itself.
const ToolButton kSingleBraidButton{10, &Salon::singleBraidActive, kBraidSpots, false, false, {200000, 200000}};

// Row n is shelf position n + 1, so rows can't be reordered alone: the curler in row 5 is position
// 6, the number its button and the styling code use. The last row, position 11, has no button
// entry above.
const ShelfEntry kShelf[Salon::kShelfItems] = {
    {"new_shampoo.png", &Salon::shampoo_method},
    {"new_Hairwash_comb (2).png", &Salon::comb_method},
    {"new_Hairwash_dryer (2).png", &Salon::dryer_method},
    {"new_Hairwash_scissors.png", &Salon::sciccer_method},
    {"new_strigthner.png", &Salon::strgtner_method},
    {"new_curl.png", &Salon::culer_method},
    {"new_bigroller.png", &Salon::bigrol_method},
    {"new_smallroller.png", &Salon::smallrol_method},
    {"new_double.png", &Salon::choticomb_method},
    {"new_single.png", &Salon::singlechoticomb_method},
    {"new_color_bottle.png", &Salon::color_method},
};

// The back hair takes its colour with the crown and the roller piece with the middle. A side's
// braid is listed under crown, middle and tip, so it shows the colour of whichever was tinted
// last.
const TintRow kTintRows[Salon::kRegions] = {
    {4, {&Salon::upLeftBackHair, &Salon::leftBraid}},
    {5, {&Salon::leftRollerPiece, &Salon::leftBraid}},
    {6, {&Salon::leftBraid, nullptr}},
    {0, {&Salon::upRightBackHair, &Salon::rightBraid}},
    {1, {&Salon::rightRollerPiece, &Salon::rightBraid}},
    {2, {&Salon::rightBraid, nullptr}},
    {3, {nullptr, nullptr}},
    {7, {nullptr, nullptr}},
};

// The dryer code reads the region and the method from here, but each method passes its own
// scale-or-tilt choice to flutter. The last column has to agree with that: true for the crowns 0
// and 4, false for the rest.
const Flutter kFlutters[6] = {
    {0, &Salon::dryer_anim1, true},  {1, &Salon::dryer_anim2, false}, {2, &Salon::dryer_anim3, false},
    {4, &Salon::dryer_anim4, true},  {5, &Salon::dryer_anim5, false}, {6, &Salon::dryer_anim6, false},
};

// Absolute rotations, positive on the right side and negative on the left. The left crown turns by
// 1 where the other pieces turn by 3.
const CombTilt kCombTilts[6] = {{0, 3}, {1, 3}, {2, 3}, {4, -1}, {5, -3}, {6, -3}};

const int kCutRight[3] = {0, 1, 2};
// The right back region 3 comes last in this list and not in the right one, so the right tip and
// the piece behind it fall under separate tests.
const int kCutOthers[5] = {4, 5, 6, 7, 3};

// By colour number 1..23. 12 and 15 are the same; 14 (white) leaves the pictures untinted.
const ve::Rgb kColourTable[Salon::kColours] = {
    {98, 68, 58},    {57, 32, 26},    {105, 44, 35},   {99, 72, 44},    {122, 86, 66},   {75, 75, 75},
    {142, 44, 13},   {227, 139, 104}, {227, 34, 34},   {225, 150, 36},  {153, 55, 80},   {221, 184, 100},
    {236, 212, 119}, {255, 255, 255}, {221, 184, 100}, {186, 153, 116}, {247, 236, 193}, {248, 158, 168},
    {216, 216, 216}, {64, 223, 159},  {218, 52, 135},  {168, 134, 221}, {255, 169, 194},
};
// clang-format on

}  // namespace salon

// Stages count from 1 and the array from 0. Region 3, plain, stage 3 reads index 2 and gives
// right_hairstyleback1_ipad.png.
const char* new_hair_sallon::hairPicture(int region, int style, int stage) {
    // Checked before any indexing; a region of 8, a style of 5 or a stage of 0 gives null, which
    // the caller has to expect.
    if (region < 0 || region >= kRegions || style < 0 || style >= salon::kStyles || stage < 1 || stage > salon::kStages)
        return nullptr;
    return salon::kHairPictures[region][style][stage - 1];
}

const ve::Rgb* new_hair_sallon::hairColour(int n) {
    // Colours count from 1, so 14 reads row 13, and 0 or anything above kColours gives null. The
    // pointer leads into the constant table and must not be freed.
    return n >= 1 && n <= kColours ? &salon::kColourTable[n - 1] : nullptr;
}
