// The styling tools: straightener, curler and rollers by region and length, the dryer's flutter,
// the comb's tilt and the two braids with the too-short label.
#include "salon_fixture.h"

namespace {

class SalonStylingTest : public SalonTest {
protected:
    // The markers' spots while a straightener, curler or roller is selected.
    static constexpr ve::Vec2 kStyleAt[8] = {{222, 751}, {205, 539}, {200, 325}, {301, 411},
                                             {535, 786}, {548, 519}, {543, 312}, {465, 426}};
    // Selects the tool at `position` and drags it onto `p` with one move.
    void styleAt(int position, ve::Vec2 p) {
        pick(position);
        drag(kOffHair, p, 1);
    }
    bool labelShown() const { return pos("tooShortLabel") == ve::Vec2(384, 512); }
};

TEST_F(SalonStylingTest, EachStylingToolGivesTheRegionItsPictureForTheCurrentLengthAndStyleKind) {
    struct Case {
        int position;
        int region;
        int styleKind;
        const char* picture;
        ve::Vec2 at;  // on the region's marker and clear of the markers tested before it
    };
    const Case cases[] = {
        {5, 0, 2, "statehair3_ipad.png", kStyleAt[0]},
        {6, 1, 1, "curlyhair7_ipad.png", kStyleAt[1]},
        {7, 5, 3, "left_bigrollhair13_ipad.png", kStyleAt[5]},
        {8, 6, 4, "left_smallrollhair14_ipad.png", kStyleAt[6]},
        {5, 7, 2, "left_statback1_ipad.png", {450, 380}},
        {8, 2, 4, "smallrollhair12_ipad.png", kStyleAt[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        styleAt(c.position, c.at);
        EXPECT_EQ(picture(piece(c.region)), c.picture);
        EXPECT_EQ(style(c.region), c.styleKind);
        // The restyled region's marker is parked until the button is tapped again.
        EXPECT_EQ(pos(marker(c.region)), (ve::Vec2{2000, 2000}));
        EXPECT_TRUE(visible("openEyes"));  // eyes open again on release
    }
}

TEST_F(SalonStylingTest, StraightenedHairCutShorterKeepsItsStyleAndCurlingItAgainFollowsTheNewLength) {
    styleAt(5, kStyleAt[0]);
    ASSERT_EQ(picture(piece(0)), "statehair3_ipad.png");
    cutWithScissors(0, 1);
    EXPECT_EQ(picture(piece(0)), "statehair2_ipad.png");
    styleAt(6, kStyleAt[0]);
    EXPECT_EQ(picture(piece(0)), "curlyhair2_ipad.png");
    // The curler curls the hair behind the head with the crown; the straightener uncurls it.
    EXPECT_EQ(picture("upRightBackHair"), "up_right_back_carlhair.png");
    styleAt(5, kStyleAt[0]);
    EXPECT_EQ(picture("upRightBackHair"), "up_right_back_hair.png");
    EXPECT_EQ(picture(piece(0)), "statehair2_ipad.png");
}

TEST_F(SalonStylingTest, StraighteningARightTipCutShortHidesTheTipAndTheBackPieceWhileSettingTheirPictures) {
    cutWithScissors(2, 2);
    styleAt(5, {200, 300});
    EXPECT_EQ(picture(piece(2)), "stathair14_ipad.png");
    EXPECT_FALSE(visible(piece(2)));
    EXPECT_FALSE(visible(piece(3)));
    styleAt(5, kStyleAt[3]);
    EXPECT_EQ(picture(piece(3)), "right_statback1_ipad.png");  // the back piece itself is still long
    EXPECT_FALSE(visible(piece(3)));
    EXPECT_TRUE(visible(piece(6)));  // the left side is untouched
}

TEST_F(SalonStylingTest, TheCurlerCurlsOneRegionOfEachGroupInOneMove) {
    // Between the right middle and the right back marker: one of each group is curled.
    pick(6);
    drag(kOffHair, {250, 470}, 1);
    EXPECT_EQ(style(1), 1);
    EXPECT_EQ(style(3), 1);
    EXPECT_EQ(style(2), 0);
    // The straightener on the same spot restyles only the first region it overlaps.
    open(1);
    pick(5);
    drag(kOffHair, {250, 470}, 1);
    EXPECT_EQ(style(1), 2);
    EXPECT_EQ(style(3), 0);
}

TEST_F(SalonStylingTest, BigRollersOnAShortMiddlePieceShowTheExtraRollerPiece) {
    cutWithScissors(5, 2);
    ASSERT_FALSE(visible("leftRollerPiece"));
    styleAt(7, kStyleAt[5]);
    EXPECT_EQ(picture(piece(5)), "left_bigrollhair11_ipad.png");
    EXPECT_TRUE(visible("leftRollerPiece"));
    EXPECT_FALSE(visible("rightRollerPiece"));
}

TEST_F(SalonStylingTest, TheDryerFluttersTheRegionsUnderItsAirStopsOneItLeavesAndResetsAllOnRelease) {
    pick(3);
    const ve::Vec2 overCrown = kStyleAt[0] - ve::Vec2(-20, 70);  // the air lands 20 left, 70 up
    down(kOffHair);
    move(overCrown);
    EXPECT_EQ(pos("airPoint"), (ve::Vec2{222, 751}));
    EXPECT_TRUE(salon()->isScheduled(&new_hair_sallon::dryer_anim1));
    EXPECT_FALSE(salon()->isScheduled(&new_hair_sallon::dryer_anim4));
    wait(0.25);
    EXPECT_GT(node(piece(0))->runningActionCount(), 0u);
    EXPECT_LT(node(piece(0))->getScaleX(), 1.0f);
    EXPECT_FALSE(dynamic_cast<ve::MenuItem*>(node(shelf(9)))->isEnabled());
    EXPECT_FALSE(node(shelf(3))->isVisible());
    // Off the crown: its flutter stops on this move and its size comes back.
    move(kOffHair);
    EXPECT_FALSE(salon()->isScheduled(&new_hair_sallon::dryer_anim1));
    EXPECT_EQ(node(piece(0))->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(node(piece(0))->getScaleX(), 1.0f);
    // Over the right middle piece (a tilting flutter), then let go mid-tilt.
    move(kStyleAt[1] - ve::Vec2(-20, 70) + ve::Vec2(-5, 0));
    wait(0.25);
    EXPECT_NE(node(piece(1))->getRotation(), 0.0f);
    up(kOffHair);
    wait(0.5);
    for (int r : {0, 1, 2, 4, 5, 6}) {
        EXPECT_FLOAT_EQ(node(piece(r))->getRotation(), 0) << r;
        EXPECT_FLOAT_EQ(node(piece(r))->getScaleX(), 1) << r;
    }
    EXPECT_FALSE(salon()->isScheduled(&new_hair_sallon::dryer_anim2));
    EXPECT_EQ(intField("dryerActive"), 0);
    EXPECT_FALSE(inWindow("airPoint"));
    EXPECT_FALSE(inWindow("dryerSprite"));
    EXPECT_TRUE(node(shelf(3))->isVisible());
    EXPECT_EQ(pos(marker(1)), (ve::Vec2{200, 539}));
}

TEST_F(SalonStylingTest, LettingGoOfTheDryerMidFlutterLevelsACombedPieceToo) {
    // A flutter tilts from wherever the piece stands; on a combed piece that is its tilt, and a
    // flutter left running after the release would turn it back there.
    pick(2);
    drag(kOffHair, kStyleAt[1], 1);
    ASSERT_FLOAT_EQ(node(piece(1))->getRotation(), 3);
    pick(3);
    down(kOffHair);
    move(kStyleAt[1] - ve::Vec2(-20, 70));
    wait(0.25);
    ASSERT_GT(node(piece(1))->runningActionCount(), 0u);
    up(kOffHair);
    wait(0.5);
    EXPECT_FLOAT_EQ(node(piece(1))->getRotation(), 0);
    EXPECT_EQ(node(piece(1))->runningActionCount(), 0u);
}

TEST_F(SalonStylingTest, TheCombTiltsThePiecesItPassesUntilADryerUseEnds) {
    pick(2);
    down(kOffHair);
    move({205, 539});  // the right middle marker (the comb places it 5 right of home)
    move({548, 519});  // the left middle marker
    EXPECT_FLOAT_EQ(node("combSprite")->getRotation(), 180);
    EXPECT_FLOAT_EQ(node(piece(1))->getRotation(), 3);
    EXPECT_FLOAT_EQ(node(piece(5))->getRotation(), -3);
    EXPECT_EQ(pos(marker(1)), (ve::Vec2{20000, 20000}));
    up(kOffHair);
    EXPECT_EQ(intField("combActive"), 0);
    EXPECT_FALSE(inWindow("combSprite"));
    EXPECT_FLOAT_EQ(node(piece(1))->getRotation(), 3);
    pick(3);
    drag(kOffHair, {700, 300}, 1);
    EXPECT_FLOAT_EQ(node(piece(1))->getRotation(), 0);
    EXPECT_FLOAT_EQ(node(piece(5))->getRotation(), 0);
}

TEST_F(SalonStylingTest, TheDoubleBraidBraidsEachSideByItsLengthAndAShortSideRefusesWithoutUndoingTheOther) {
    cutWithScissors(2, 1);  // right side medium
    cutWithScissors(6, 2);  // left side short
    pick(9);
    drag(kOffHair, kStyleAt[0], 1);
    // The right side braided with its medium braid...
    EXPECT_TRUE(visible("rightBraid"));
    EXPECT_EQ(picture("rightBraid"), "choti_right_2.png");
    for (int r : {0, 1, 2, 3}) EXPECT_FALSE(visible(piece(r))) << r;
    EXPECT_EQ(pos("upRightBackHair"), (ve::Vec2{290, 834}));
    // ...and the left side, too short, shows the label and deselects the tool in the same move.
    EXPECT_FALSE(visible("leftBraid"));
    EXPECT_TRUE(visible(piece(4)));
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(intField("doubleBraidActive"), 0);
    EXPECT_FALSE(inWindow("doubleBraidSprite"));
    EXPECT_TRUE(node(shelf(9))->isVisible());
    // The label stays until a tool button parks it; a showHair button brings the pieces back.
    pick(5);
    EXPECT_FALSE(labelShown());
    EXPECT_FALSE(visible("rightBraid"));
    EXPECT_TRUE(visible(piece(0)));
    EXPECT_FALSE(visible(piece(6)));  // still short
}

TEST_F(SalonStylingTest, ARightSideCutShortRefusesFirstAndTheParkedToolBraidsNoLeftSideInThatMove) {
    // The right side is tested first; its refusal parks the tool, so the left side, long as it
    // is, finds the crown marker out of reach in the same move.
    cutWithScissors(2, 2);
    pick(9);
    drag(kOffHair, kStyleAt[0], 1);
    EXPECT_TRUE(labelShown());
    EXPECT_EQ(intField("doubleBraidActive"), 0);
    EXPECT_FALSE(inWindow("doubleBraidSprite"));
    EXPECT_FALSE(visible("rightBraid"));
    EXPECT_FALSE(visible("leftBraid"));
    for (int r : {0, 1, 4, 5, 6, 7}) EXPECT_TRUE(visible(piece(r))) << r;
}

TEST_F(SalonStylingTest, TheDoubleBraidWithBothSidesLongBraidsBothFromTheCrownMarker) {
    pick(9);
    drag(kOffHair, kStyleAt[0], 1);
    EXPECT_EQ(picture("rightBraid"), "choti_right_1.png");
    EXPECT_EQ(picture("leftBraid"), "choti_left1_ipad.png");
    EXPECT_TRUE(visible("leftBraid"));
    for (int r = 0; r < 8; ++r) EXPECT_FALSE(visible(piece(r))) << r;
    EXPECT_EQ(pos("upLeftBackHair"), (ve::Vec2{446, 850}));
    EXPECT_FALSE(labelShown());
    EXPECT_EQ(intField("doubleBraidActive"), 0);  // released
}

TEST_F(SalonStylingTest, TheSingleBraidNeedsBothTipsUncutAndRefusesAfterAnyCut) {
    pick(10);
    drag(kOffHair, kStyleAt[0], 1);
    EXPECT_EQ(picture("rightBraid"), "single_choti_right.png");
    EXPECT_EQ(picture("leftBraid"), "single_choti_left.png");
    for (int r = 0; r < 8; ++r) EXPECT_FALSE(visible(piece(r))) << r;

    open(1);
    cutWithScissors(6, 1);  // one cut, to medium
    pick(10);
    drag(kOffHair, kStyleAt[0], 1);
    EXPECT_TRUE(labelShown());
    EXPECT_FALSE(visible("rightBraid"));
    EXPECT_TRUE(visible(piece(0)));
    EXPECT_EQ(intField("singleBraidActive"), 0);
    EXPECT_FALSE(inWindow("singleBraidSprite"));
    // The single braid button parks the label elsewhere, like every tool button but colour.
    pick(10);
    EXPECT_EQ(pos("tooShortLabel"), (ve::Vec2{200000, 200000}));
}

}  // namespace
