// The scissors: snips, the two stages of a cut by region and style, the falling tufts and the
// release strip that puts them back.
#include "salon_fixture.h"

namespace {

class SalonScissorsTest : public SalonTest {
protected:
    void SetUp() override {
        SalonTest::SetUp();
        pick(4);
        ASSERT_EQ(intField("scissorsActive"), 1);
    }
    // A release over the shelf strip.
    void putScissorsAway() {
        drag(kOffHair, {700, 60}, 1);
        ASSERT_EQ(intField("scissorsActive"), 0);
    }
};

TEST_F(SalonScissorsTest, EachRegionCutsInTwoStagesToItsPlainPicturesAndOnlyFrontRegionsDropTufts) {
    struct Case {
        int region;
        const char* medium;
        const char* shortest;
        bool tufts;
    };
    const Case cases[] = {
        {0, "hairstyle2_ipad.png", "hairstyle1_ipad.png", true},
        {1, "hairstyle7_ipad.png", "hairstyle4_ipad.png", true},
        {2, "hairstyle11_ipad.png", "hairstyle10_ipad.png", true},
        {3, "right_hairstyleback2_ipad.png", "right_hairstyleback3_ipad.png", false},
        {4, "left_hairstyle2_ipad.png", "left_hairstyle1_ipad.png", true},
        {5, "left_hairstyle07_ipad.png", "left_hairstyle08_ipad.png", true},
        {6, "left_hairstyle12_ipad.png", "left_hairstyle10_ipad.png", true},
        {7, "left_hairstyleback2_ipad.png", "left_hairstyleback3_ipad.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        const int tuftsBefore = intField("fallingHairCount");
        cut(c.region);
        EXPECT_EQ(stage(c.region), 2);
        EXPECT_EQ(picture(piece(c.region)), c.medium);
        EXPECT_EQ(intField("fallingHairCount"), tuftsBefore + (c.tufts ? 2 : 0));
        cut(c.region);
        EXPECT_EQ(stage(c.region), 1);
        EXPECT_EQ(picture(piece(c.region)), c.shortest);
        EXPECT_EQ(intField("fallingHairCount"), tuftsBefore + (c.tufts ? 4 : 0));
        cut(c.region);  // nothing left to cut
        EXPECT_EQ(picture(piece(c.region)), c.shortest);
        EXPECT_EQ(intField("fallingHairCount"), tuftsBefore + (c.tufts ? 4 : 0));
        for (int later = c.region + 1; later < 8; ++later) EXPECT_EQ(stage(later), 3) << later;
    }
    // Twelve front cuts, two tufts each: the most a visit can drop.
    EXPECT_EQ(intField("fallingHairCount"), 24);
}

TEST_F(SalonScissorsTest, AFirstCutParksTheMarkerUntilTheScissorsMoveAndAShortRegionTakesNoMoreCuts) {
    const ve::Vec2 p = kSnipAt[0];
    cut(0);
    EXPECT_EQ(pos(marker(0)), (ve::Vec2{2000, 2000}));
    tap(p);  // the scissors have not moved: the marker is still parked
    EXPECT_EQ(stage(0), 2);
    drag(kOffHair, p, 1);  // a move puts every marker back
    EXPECT_EQ(pos(marker(0)), p);
    tap(p);
    EXPECT_EQ(stage(0), 1);
    EXPECT_EQ(pos(marker(0)), p);  // after the second cut the crown's marker stays
    tap(p);
    EXPECT_EQ(stage(0), 1);
    EXPECT_EQ(intField("fallingHairCount"), 4);
}

TEST_F(SalonScissorsTest, ATapOverAMarkerButOutsideItsPieceCutsNothingOnThatSideWhileTheOtherSideStillCuts) {
    // Over marker 0, tapped far from the crown piece: nothing is cut, but the colour is read.
    drag(kOffHair, kSnipAt[0], 1);
    salon()->cutColour[0] = 0;
    tap({20, 900});
    for (int r = 0; r < 8; ++r) EXPECT_EQ(stage(r), 3) << r;
    EXPECT_EQ(salon()->cutColour[0], 193);
    // Over marker 1 and the enlarged right back marker at once, tapped below the middle piece
    // but inside the back piece: only the back piece is cut.
    const ve::Vec2 between{240, 470};
    drag(kOffHair, between, 1);
    ASSERT_TRUE(node("scissorsSprite")->boundingBox().intersectsRect(node(marker(1))->boundingBox()));
    ASSERT_TRUE(node("scissorsSprite")->boundingBox().intersectsRect(node(marker(3))->boundingBox()));
    const ve::Vec2 inBackOnly{330, 300};
    ASSERT_FALSE(node(piece(1))->boundingBox().containsPoint(inBackOnly));
    tap(inBackOnly);
    EXPECT_EQ(stage(1), 3);
    EXPECT_EQ(stage(3), 2);
}

TEST_F(SalonScissorsTest, CutsFollowEachRegionsOwnStyle) {
    // Curl only the right back piece, straighten only the crown, then cut both.
    putScissorsAway();
    pick(6);
    drag(kOffHair, {301, 411}, 1);
    ASSERT_EQ(style(3), 1);
    ASSERT_EQ(style(0), 0);
    pick(5);
    drag(kOffHair, {222, 751}, 1);
    ASSERT_EQ(style(0), 2);
    pick(4);
    cut(3);
    EXPECT_EQ(picture(piece(3)), "right_curlyback2_ipad.png");
    cut(0);
    EXPECT_EQ(picture(piece(0)), "statehair2_ipad.png");
    cut(0);
    EXPECT_EQ(picture(piece(0)), "statehair1_ipad.png");
    EXPECT_EQ(picture(piece(1)), "hairstyle6_ipad.png");  // untouched, still plain and long
}

TEST_F(SalonScissorsTest, CuttingTheRightTipShortHidesItAndTheBackPieceWhichCanStillBeCut) {
    cut(2, 2);
    EXPECT_FALSE(visible(piece(2)));
    EXPECT_FALSE(visible(piece(3)));
    EXPECT_EQ(pos(marker(2)), (ve::Vec2{20000, 20000}));
    cut(3);
    EXPECT_EQ(stage(3), 2);
    EXPECT_FALSE(visible(piece(3)));
    EXPECT_EQ(intField("fallingHairCount"), 4);  // the back piece drops none
    // A big-rolled middle piece cut short shows the extra roller piece.
    putScissorsAway();
    pick(7);
    drag(kOffHair, {205, 539}, 1);
    ASSERT_EQ(style(1), 3);
    pick(4);
    cut(1, 2);
    EXPECT_EQ(picture(piece(1)), "bigrollhair4_ipad.png");
    EXPECT_TRUE(visible("rightRollerPiece"));
    EXPECT_FALSE(visible("leftRollerPiece"));
}

TEST_F(SalonScissorsTest, TuftsStartAtTheCutInThePiecesColourAndFallBelowTheWindow) {
    cut(1);
    ASSERT_EQ(intField("fallingHairCount"), 2);
    ve::Node* first = node("fallingHair[0]");
    ve::Node* second = node("fallingHair[1]");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(salon()->cutPoint[0], 205);
    EXPECT_EQ(salon()->cutPoint[1], 539);
    EXPECT_EQ(first->getColor(), kBrown);
    EXPECT_EQ(second->getColor(), kBrown);
    EXPECT_EQ(first->getZOrder(), 50);
    EXPECT_EQ(picture("fallingHair[0]"), "cuthair1_ipad.png");
    EXPECT_NEAR(second->getPositionY() - first->getPositionY(), 50, 2);  // started 50 apart
    wait(1.1);
    EXPECT_EQ(first->getPosition(), (ve::Vec2{205, 539 - 1050}));
    EXPECT_EQ(second->getPosition(), (ve::Vec2{205, 539 - 1050}));
    EXPECT_EQ(node("fallingHair[2]"), nullptr);
}

TEST_F(SalonScissorsTest, OnlyAReleaseInsideTheShelfStripPutsTheScissorsBack) {
    struct Case {
        float y;
        bool putBack;
    };
    for (const Case& c : {Case{0, false}, Case{120, false}, Case{300, false}, Case{119, true}, Case{1, true}}) {
        SCOPED_TRACE(c.y);
        if (intField("scissorsActive")) putScissorsAway();
        pick(4);
        drag(kOffHair, {700, c.y}, 1);
        EXPECT_EQ(intField("scissorsActive"), c.putBack ? 0 : 1);
        EXPECT_EQ(inWindow("scissorsSprite"), !c.putBack);
        EXPECT_EQ(node(shelf(4))->isVisible(), c.putBack);
    }
}

TEST_F(SalonScissorsTest, SnippingPlaysTheFramesAndTheScissorsComeBeforeEveryOtherTool) {
    pick(5);  // the straightener is selected too
    drag(kOffHair, kSnipAt[0], 1);
    // The move went to the scissors, not the straightener.
    EXPECT_EQ(pos("scissorsSprite"), kSnipAt[0]);
    EXPECT_FALSE(inWindow("straightenerSprite"));
    EXPECT_EQ(intField("straightenerActive"), 1);
    wait(1.0);  // the snips that began the taps and the drag have played out
    EXPECT_EQ(picture("scissorsSprite"), "scissor5_ipad.png");
    tap(kSnipAt[0]);
    EXPECT_TRUE(visible("closedEyes"));
    EXPECT_EQ(node("scissorsSprite")->runningActionCount(), 1u);
    wait(0.1);
    EXPECT_EQ(picture("scissorsSprite"), "scissor2_ipad.png");
    wait(0.5);
    EXPECT_EQ(picture("scissorsSprite"), "scissor5_ipad.png");
    EXPECT_EQ(node("scissorsSprite")->runningActionCount(), 0u);
}

}  // namespace
