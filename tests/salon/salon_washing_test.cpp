// The washing station: pouring, brushing foam up, rinsing it off and drying with the towel.
#include "salon_fixture.h"

namespace {

class SalonWashingTest : public SalonTest {
protected:
    void SetUp() override {
        SalonTest::SetUp();
        pick(1);
        ASSERT_EQ(pos("shampooBottle"), (ve::Vec2{370, 150}));
    }
    // Drags the bottle onto the pour target (it snaps over the head), then taps it to pour and
    // waits out the animation.
    void pour() {
        drag(at("shampooBottle"), at("pourTarget"));
        ASSERT_EQ(intField("shampooPour"), 1);
        tap(at("shampooBottle"));
        wait(1.2);
        ASSERT_EQ(intField("shampooPour"), 2);
    }
    void brush(ve::Vec2 where, int moves) {
        down(at("brushSprite"));
        for (int i = 0; i < moves; ++i) move(where + ve::Vec2(float(i % 2) * 4, 0));
        up(where);
    }
    ve::Vec2 foamSpot(const char* foam) const { return centre(node(foam)); }
};

TEST_F(SalonWashingTest, ThePourPlaysWithTouchLockedThenTheBottleGoesHome) {
    drag(at("shampooBottle"), at("pourTarget"));
    EXPECT_EQ(intField("shampooPour"), 1);
    EXPECT_EQ(pos("shampooBottle"), (ve::Vec2{330, 910}));
    EXPECT_EQ(intField("shampooHeld"), 1);
    tap(at("shampooBottle"));
    EXPECT_EQ(pos("headOverlay"), (ve::Vec2{434, 840}));
    EXPECT_TRUE(visible("closedEyes"));
    EXPECT_FALSE(layer()->hasTouchInput());
    // Nothing reaches the scene while it pours: the brush cannot be taken.
    wait(0.3);
    down(at("brushSprite"));
    move({300, 800});
    up({300, 800});
    EXPECT_EQ(intField("brushHeld"), 0);
    EXPECT_EQ(pos("brushSprite"), (ve::Vec2{547, 85}));
    EXPECT_FLOAT_EQ(node("shampooBottle")->getRotation(), 75);
    wait(0.8);
    EXPECT_TRUE(layer()->hasTouchInput());
    EXPECT_EQ(intField("shampooPour"), 2);
    EXPECT_EQ(intField("shampooHeld"), 0);
    EXPECT_EQ(pos("shampooBottle"), (ve::Vec2{370, 150}));
    EXPECT_FLOAT_EQ(node("shampooBottle")->getRotation(), 0);
    EXPECT_EQ(picture("headOverlay"), "shampoo_ani10_ipad.png");
    EXPECT_TRUE(visible("openEyes"));
    EXPECT_TRUE(dynamic_cast<ve::MenuItem*>(node(shelf(1)))->isEnabled());
    // The other tools answer again.
    brush({346, 890}, 1);
    EXPECT_EQ(opacity("headOverlay"), 0);
}

TEST_F(SalonWashingTest, TouchingTheBottleAfterAPourClearsTheFoamAndDragsMoveItUntilItPoursAgain) {
    pour();
    brush(foamSpot("foamTop"), 10);
    ASSERT_EQ(salon()->foamLevel[0], 20);
    down(at("shampooBottle"));
    EXPECT_EQ(salon()->foamLevel[0], 0);
    EXPECT_EQ(intField("shampooHeld"), 1);
    up(at("shampooBottle"));
    // The bottle is still in hand: a drag that starts on the brush moves the bottle.
    down(at("brushSprite"));
    move({600, 600});
    EXPECT_EQ(pos("shampooBottle"), (ve::Vec2{600, 600}));
    EXPECT_EQ(pos("brushSprite"), (ve::Vec2{547, 85}));
    up({600, 600});
    EXPECT_EQ(intField("brushHeld"), 0);
    EXPECT_EQ(pos("shampooBottle"), (ve::Vec2{600, 600}));  // dropped where it was let go
    EXPECT_EQ(intField("shampooPour"), 2);
    drag(at("shampooBottle"), at("pourTarget"));
    EXPECT_EQ(intField("shampooPour"), 1);
    tap(at("shampooBottle"));
    wait(1.2);
    EXPECT_EQ(intField("shampooPour"), 2);
    EXPECT_EQ(intField("shampooHeld"), 0);
}

TEST_F(SalonWashingTest, BrushingRaisesTheFoamTwoAStepUpTo250AndOnlyAfterAPour) {
    brush(foamSpot("foamTop"), 5);
    EXPECT_EQ(salon()->foamLevel[0], 0);  // no shampoo yet
    pour();
    brush(foamSpot("foamTop"), 124);
    EXPECT_EQ(salon()->foamLevel[0], 248);
    // Taking the brush again hides the foam until it is brushed; its level stays.
    down(at("brushSprite"));
    EXPECT_EQ(opacity("foamTop"), 0);
    EXPECT_EQ(salon()->foamLevel[0], 248);
    move(foamSpot("foamTop"));
    EXPECT_EQ(salon()->foamLevel[0], 250);
    EXPECT_EQ(opacity("foamTop"), 250);
    for (int i = 0; i < 5; ++i) move(foamSpot("foamTop"));
    up(foamSpot("foamTop"));
    EXPECT_EQ(salon()->foamLevel[0], 250);
    EXPECT_EQ(opacity("foamTop"), 250);
    EXPECT_EQ(pos("brushSprite"), (ve::Vec2{547, 85}));
    EXPECT_EQ(intField("brushHeld"), 0);
}

TEST_F(SalonWashingTest, AShortRightTipGrowsNoRightFoamButTheShowerStillRinsesIt) {
    pour();
    brush(foamSpot("foamRight"), 10);
    ASSERT_EQ(salon()->foamLevel[1], 20);
    salon()->lengthStage[2] = 1;  // the right tip cut short
    brush(foamSpot("foamRight"), 10);
    EXPECT_EQ(salon()->foamLevel[1], 20);
    EXPECT_EQ(opacity("foamRight"), 0);  // taking the brush hid it, and brushing does not bring it back
    // Rinse: the water leaves 100 left of and 10 above the finger.
    const ve::Vec2 water = foamSpot("foamRight") + ve::Vec2(100, -10);
    down(at("showerSprite"));
    for (int i = 0; i < 4; ++i) move(water);
    EXPECT_EQ(salon()->foamLevel[1], 12);
    EXPECT_TRUE(visible("closedEyes"));
    EXPECT_FALSE(visible(piece(2)));  // the short tip and its back piece stay hidden
    EXPECT_FALSE(visible(piece(3)));
    for (int i = 0; i < 6; ++i) move(water);
    EXPECT_EQ(salon()->foamLevel[1], 0);
    // All foam gone: the shampoo is rinsed out.
    EXPECT_EQ(intField("shampooPour"), 0);
    up(water);
}

TEST_F(SalonWashingTest, TheShowerFollowsOnlyHighEnoughAndItsReleaseLeavesTheSplashesOnTheHair) {
    down(at("showerSprite"));
    EXPECT_EQ(intField("showerHeld"), 1);
    move({400, 700});
    EXPECT_EQ(pos("showerSprite"), (ve::Vec2{270, 1160}));
    EXPECT_EQ(pos("showerMarker"), (ve::Vec2{400, 700}));
    EXPECT_EQ(pos("showerParticles"), (ve::Vec2{400, 700}));
    EXPECT_EQ(pos("airPoint"), (ve::Vec2{300, 710}));
    move({450, 300});  // below 588: the head stays, the water point follows
    EXPECT_EQ(pos("showerSprite"), (ve::Vec2{270, 1160}));
    EXPECT_EQ(pos("airPoint"), (ve::Vec2{350, 310}));
    // No shampoo was poured: the water washes nothing, and the pour state stays.
    EXPECT_EQ(intField("shampooPour"), 0);
    up({450, 300});
    EXPECT_EQ(intField("showerHeld"), 0);
    EXPECT_EQ(pos("showerSprite"), (ve::Vec2{468, 1280}));
    EXPECT_EQ(pos("showerMarker"), (ve::Vec2{602, 945}));
    EXPECT_EQ(pos("showerParticles"), (ve::Vec2{384, 51200}));
    const ve::Vec2 onHair[4] = {{222, 723}, {198, 476}, {547, 759}, {571, 508}};
    for (int i = 0; i < 4; ++i) {
        const std::string splash = "waterSplash[" + std::to_string(i) + "]";
        EXPECT_EQ(pos(splash), onHair[i]) << i;
        EXPECT_EQ(opacity(splash), 255) << i;
    }
    EXPECT_TRUE(visible("openEyes"));

    // The towel dries the splashes it covers, and goes home when let go.
    down(at("towelSprite"));
    EXPECT_EQ(intField("towelHeld"), 1);
    move(onHair[0] - ve::Vec2(100, 300) + ve::Vec2(-40, 40));
    EXPECT_EQ(opacity("waterSplash[0]"), 0);
    EXPECT_EQ(opacity("waterSplash[2]"), 255);
    up({0, 0});
    EXPECT_EQ(pos("towelSprite"), (ve::Vec2{239, 316}));
    EXPECT_EQ(intField("towelHeld"), 0);

    // Closing the station parks the splashes; the foam keeps its levels.
    tapNode("closeButton");
    EXPECT_FALSE(inWindow("waterSplash[1]"));
    EXPECT_EQ(intField("showerHeld"), 0);
}

}  // namespace
