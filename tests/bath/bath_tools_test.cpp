// Playing in the bath: the tap, the six tools, the bubble cycle and the timed pours, driven by
// touches through the headless input path.
#include "bath_fixture.h"

namespace {

class BathToolsTest : public BathTest {};

// --- tap ---------------------------------------------------------------------------------------

TEST_F(BathToolsTest, OpeningTheTapFillsTheTubOnceAndTheWaveStartsFourSecondsAfterTheFirstOpening) {
    ve::Node* water = node("tubWater");
    const unsigned long opened = clock();
    tap(at("tapHandle"));  // opens: the handle animation, the running water, the fill
    EXPECT_EQ(intField("tapOn"), 1);
    EXPECT_TRUE(boolField("tubFilled"));
    EXPECT_TRUE(visible("tapWater"));
    EXPECT_EQ(node("tapWater")->runningActionCount(), 1u);
    EXPECT_EQ(water->runningActionCount(), 1u);
    // The running water cycles through its six pictures, 0.1 s each, for as long as it runs.
    for (int frame = 0; frame < 12; ++frame) {
        runUntil(opened + secs(0.1 * frame) + 1);
        EXPECT_EQ(picture("tapWater"), "tap_water_ani" + std::to_string(frame % 6 + 1) + "_ipad.png") << frame;
    }
    runUntil(opened + secs(1.3));
    EXPECT_EQ(picture("tapHandle"), "bath_blue2_tap_ipad.png");  // ends on the open picture
    EXPECT_EQ(node("tapHandle")->runningActionCount(), 0u);
    runUntil(opened + secs(3.0) - 1);
    EXPECT_EQ(picture("tubWater"), "water1_intub_ipad.png");
    runUntil(opened + secs(3.0));
    EXPECT_EQ(picture("tubWater"), "water2_intub_ipad.png");  // 3.0 s a frame

    tap(at("tapHandle"));  // closes: the tub keeps its water
    EXPECT_EQ(intField("tapOn"), 0);
    EXPECT_FALSE(visible("tapWater"));
    EXPECT_EQ(node("tapWater")->runningActionCount(), 0u);
    EXPECT_EQ(water->runningActionCount(), 1u);
    tap(at("tapHandle"));  // opens again: no second fill
    EXPECT_EQ(intField("tapOn"), 1);
    EXPECT_TRUE(visible("tapWater"));
    EXPECT_EQ(node("tapWater")->runningActionCount(), 1u);
    EXPECT_EQ(water->runningActionCount(), 1u);

    // The wave comes 4.0 s after the first opening, whatever happened since.
    runUntil(opened + secs(4.0) - 1);
    EXPECT_EQ(water->runningActionCount(), 1u);
    runUntil(opened + secs(4.0));
    EXPECT_EQ(water->runningActionCount(), 2u);  // fill and wave drive the water together
    // Both drive the water: each shows its frame when that frame comes due.
    runUntil(opened + secs(5.6));
    EXPECT_EQ(picture("tubWater"), "water_wave_ipad (3).png");
    runUntil(opened + secs(6.0));
    EXPECT_EQ(picture("tubWater"), "water3_intub_ipad.png");
    runUntil(opened + secs(6.4));
    EXPECT_EQ(picture("tubWater"), "water_wave_ipad (4).png");
    runUntil(opened + secs(12.0) + 1);  // the fill has ended, the wave goes on
    EXPECT_EQ(water->runningActionCount(), 1u);
    runUntil(opened + secs(20.0));
    EXPECT_EQ(water->runningActionCount(), 1u);  // no second wave from the second opening
    EXPECT_EQ(picture("tubWater").rfind("water_wave_ipad (", 0), 0u);
}

TEST_F(BathToolsTest, ClosingTheTapPlaysTheHandleBackToItsClosedPicture) {
    tap(at("tapHandle"));
    wait(0.1);
    tap(at("tapHandle"));  // while the opening frames still run
    wait(0.5);
    EXPECT_EQ(picture("tapHandle"), "bath_blue1_tap_ipad.png");
    EXPECT_EQ(intField("tapOn"), 0);
}

// --- bowl --------------------------------------------------------------------------------------

TEST_F(BathToolsTest, TheBowlHidesTheTubPetalsUntilItIsReleased) {
    for (int round = 0; round < 2; ++round) {
        down(at("bowlButton"));
        EXPECT_TRUE(boolField("bowlHeld"));
        EXPECT_EQ(pos("bowlPetals"), ve::Vec2(447, 924));
        EXPECT_FALSE(visible("tubPetals")) << round;
        EXPECT_FALSE(visible("bowlButton"));
        for (const char* part : {"bowlBack", "bowlFront", "bowlPetals"}) EXPECT_TRUE(visible(part)) << part;
        move({500, 600});
        EXPECT_EQ(pos("bowlPetals"), ve::Vec2(500, 600));
        EXPECT_EQ(pos("bowlFront"), ve::Vec2(400, 70));  // the bowl stays on the shelf
        EXPECT_FALSE(visible("tubPetals")) << round;
        up({500, 600});
        EXPECT_FALSE(boolField("bowlHeld"));
        EXPECT_TRUE(visible("tubPetals"));
        EXPECT_EQ(pos("tubPetals"), ve::Vec2(378, 436));  // they land in the tub wherever released
        EXPECT_TRUE(visible("bowlButton"));
        for (const char* part : {"bowlBack", "bowlFront", "bowlPetals"}) EXPECT_FALSE(visible(part)) << part;
    }
}

// --- shampoo -----------------------------------------------------------------------------------

TEST_F(BathToolsTest, ShampooSnapsOnTheMoveAfterTheOneThatBroughtItOverTheHead) {
    down(at("shampooButton"));
    EXPECT_TRUE(boolField("shampooHeld"));
    EXPECT_EQ(pos("shampooBottle"), ve::Vec2(242, 950));
    EXPECT_TRUE(visible("shampooBottle"));
    EXPECT_FALSE(visible("shampooButton"));
    ASSERT_FALSE(overlapping("shampooBottle", "headArea")) << "picked up over the head";

    ve::Vec2 overHead = at("headArea");
    move(overHead);  // judged where the bottle stood before: no snap yet
    EXPECT_EQ(pos("shampooBottle"), overHead);
    EXPECT_TRUE(boolField("shampooHeld"));
    EXPECT_TRUE(layer()->hasTouchInput());

    move({100, 100});  // now it was over the head: snap, whatever the finger does
    EXPECT_EQ(pos("shampooBottle"), ve::Vec2(321, 804));
    EXPECT_FALSE(boolField("shampooHeld"));
    EXPECT_FALSE(layer()->hasTouchInput());
    wait(0.2);
    EXPECT_FLOAT_EQ(node("shampooBottle")->getRotation(), 45.f);
}

TEST_F(BathToolsTest, ShampooReleasedBeforeTheHeadGoesBackToTheShelf) {
    down(at("shampooButton"));
    move({200, 700});
    up({200, 700});
    EXPECT_FALSE(boolField("shampooHeld"));
    EXPECT_FALSE(visible("shampooBottle"));
    EXPECT_TRUE(visible("shampooButton"));
    EXPECT_EQ(pos("shampooBottle"), BathView::kBottleHome);
    EXPECT_FALSE(visible("shampooFoam"));
}

TEST_F(BathToolsTest, ShampooLocksTouchesForItsFoamWhileTheSettingsMenuStillWorks) {
    down(at("shampooButton"));
    move(at("headArea"));
    const unsigned long snapped = clock();
    move(at("headArea"));  // the snap
    up(at("headArea"));  // never reaches the scene
    EXPECT_FALSE(layer()->hasTouchInput());

    // The foam starts 0.3 s after the snap.
    runUntil(snapped + secs(0.3) - 1);
    EXPECT_FALSE(visible("shampooFoam"));
    runUntil(snapped + secs(0.3));
    const unsigned long foamed = clock();
    EXPECT_TRUE(visible("shampooFoam"));
    EXPECT_EQ(picture("shampooFoam"), "shampoo_ani1_ipad.png");
    EXPECT_EQ(node("shampooBottle")->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(node("shampooBottle")->getRotation(), 45.f);

    // The scene ignores the shelf, the settings menu does not.
    tap(at("brushButton"));
    EXPECT_FALSE(boolField("brushHeld"));
    EXPECT_TRUE(visible("brushButton"));
    tap(pos("settingsMenu"));
    EXPECT_EQ(intField("menuState"), 2);
    tap(pos("settingsMenu"));
    EXPECT_EQ(intField("menuState"), 1);

    runUntil(foamed + secs(2.5) + 1);
    EXPECT_EQ(picture("shampooFoam"), "shampoo_ani6_ipad.png");  // 0.5 s a frame
    // Touch input returns 5.0 s after the foam started.
    runUntil(foamed + secs(5.0) - 1);
    EXPECT_FALSE(layer()->hasTouchInput());
    EXPECT_FALSE(boolField("shampooApplied"));
    EXPECT_TRUE(visible("shampooBottle"));
    runUntil(foamed + secs(5.0));
    EXPECT_TRUE(layer()->hasTouchInput());
    EXPECT_TRUE(boolField("shampooApplied"));
    EXPECT_FALSE(visible("shampooBottle"));
    EXPECT_TRUE(visible("shampooButton"));
    EXPECT_FLOAT_EQ(node("shampooBottle")->getRotation(), 0.f);
    EXPECT_EQ(pos("shampooBottle"), BathView::kBottleHome);
    frames(1);
    EXPECT_TRUE(visible("shampooFoam"));  // stays on its last frame until the brush is picked
    EXPECT_EQ(picture("shampooFoam"), "shampoo_ani10_ipad.png");

    down(at("brushButton"));
    EXPECT_TRUE(boolField("brushHeld"));
    EXPECT_FALSE(visible("shampooFoam"));
}

// --- cream -------------------------------------------------------------------------------------

TEST_F(BathToolsTest, CreamPoursFoamIntoTheTubWithTouchesLockedMeanwhile) {
    down(at("creamButton"));
    EXPECT_EQ(pos("creamBottle"), ve::Vec2(70, 300));
    EXPECT_FALSE(visible("creamButton"));
    ASSERT_FALSE(overlapping("creamBottle", "tubArea")) << "picked up over the tub";
    move(at("tubArea"));
    EXPECT_TRUE(boolField("creamHeld"));
    const unsigned long snapped = clock();
    move(at("tubArea"));
    EXPECT_FALSE(boolField("creamHeld"));
    EXPECT_EQ(pos("creamBottle"), ve::Vec2(358, 228));
    EXPECT_FALSE(layer()->hasTouchInput());
    up(at("tubArea"));

    runUntil(snapped + secs(0.3) - 1);
    EXPECT_FALSE(visible("creamPour"));
    runUntil(snapped + secs(0.3));
    const unsigned long poured = clock();
    EXPECT_TRUE(visible("creamPour"));
    EXPECT_EQ(picture("creamPour"), "bath_cream_ani1_ipad.png");
    EXPECT_FLOAT_EQ(node("creamBottle")->getRotation(), 45.f);  // the tilt had finished
    tap(pos("settingsMenu"));  // works while the scene is locked
    EXPECT_EQ(intField("menuState"), 2);
    tap(at("brushButton"));
    EXPECT_FALSE(boolField("brushHeld"));
    runUntil(poured + secs(1.0) + 1);
    EXPECT_EQ(picture("creamPour"), "bath_cream_ani10_ipad.png");  // 0.1 s a frame, done
    runUntil(poured + secs(2.0) - 1);
    EXPECT_FALSE(layer()->hasTouchInput());
    EXPECT_FALSE(visible("tubBubbles"));
    EXPECT_TRUE(visible("creamPour"));
    runUntil(poured + secs(2.0));
    EXPECT_TRUE(layer()->hasTouchInput());
    EXPECT_TRUE(visible("tubBubbles"));
    EXPECT_FALSE(visible("creamPour"));
    EXPECT_FALSE(visible("creamBottle"));
    EXPECT_TRUE(visible("creamButton"));
    EXPECT_FLOAT_EQ(node("creamBottle")->getRotation(), 0.f);
    EXPECT_EQ(pos("creamBottle"), pos("creamButton"));

    // Picking the cream again hides the foam, and a bottle let go short of the tub leaves none.
    down(at("creamButton"));
    EXPECT_FALSE(visible("tubBubbles"));
    move({200, 500});
    up({200, 500});
    EXPECT_FALSE(boolField("creamHeld"));
    EXPECT_FALSE(visible("tubBubbles"));
    EXPECT_FALSE(visible("creamBottle"));
    EXPECT_TRUE(visible("creamButton"));
    EXPECT_EQ(pos("creamBottle"), pos("creamButton"));
}

// --- brush, shower, towel ----------------------------------------------------------------------

TEST_F(BathToolsTest, BrushingRaisesBubblesOnlyAfterAShampoo) {
    // Bubble 3 sits alone on the right side of the hair, bubble 7 far away on the left.
    ve::Vec2 onThree = at(bubble(3));
    down(at("brushButton"));
    EXPECT_EQ(pos("brush"), pos("brushButton"));
    for (int i = 0; i < 5; ++i) move(onThree + ve::Vec2(float(i % 2), 0));
    EXPECT_EQ(opacity(bubble(3)), 0) << "no shampoo, no bubbles";
    up(onThree);
    EXPECT_FALSE(visible("brush"));
    EXPECT_TRUE(visible("brushButton"));
    EXPECT_EQ(pos("brush"), pos("brushButton"));

    shampooHair();
    down(at("brushButton"));
    ASSERT_FALSE(overlapping("brush", bubble(7)));
    for (int i = 0; i < 5; ++i) move(onThree + ve::Vec2(float(i % 2), 0));
    EXPECT_EQ(opacity(bubble(3)), 10);  // 2 per move
    EXPECT_EQ(opacity(bubble(7)), 0);
    up(onThree);

    // Near the top: 239 or less goes up by 2, anything higher straight to 255.
    struct Step { int from, to; };
    for (Step s : {Step{238, 240}, Step{239, 241}, Step{240, 255}, Step{254, 255}, Step{255, 255}}) {
        node(bubble(3))->setOpacity(uint8_t(s.from));
        down(at("brushButton"));
        move(onThree);
        up(onThree);
        EXPECT_EQ(opacity(bubble(3)), s.to) << s.from;
    }
}

TEST_F(BathToolsTest, ShowerRinsesEveryBubbleOnlyInTheUpperScreenAndLeavesDrops) {
    ve::ParticleSystem* spray = bath()->showerSpray;
    int start[BathView::kBubbles] = {100, 16, 15, 3, 0, 255, 50, 50, 50, 50};
    for (int i = 0; i < BathView::kBubbles; ++i) node(bubble(i))->setOpacity(uint8_t(start[i]));
    bath()->shampooApplied = true;

    ve::Vec2 grab = at("showerButton");
    down(grab);
    EXPECT_TRUE(boolField("showerHeld"));
    EXPECT_TRUE(visible("showerHead"));
    EXPECT_FALSE(visible("showerButton"));
    EXPECT_EQ(pos("showerHead"), grab + ve::Vec2(-54, 212));
    EXPECT_EQ(spray->getPosition(), BathView::kSprayParked);

    move({300, 567});  // below y 568 nothing moves and nothing rinses
    EXPECT_EQ(pos("showerHead"), grab + ve::Vec2(-54, 212));
    EXPECT_EQ(spray->getPosition(), BathView::kSprayParked);
    for (int i = 0; i < BathView::kBubbles; ++i) EXPECT_EQ(opacity(bubble(i)), start[i]) << i;
    EXPECT_TRUE(boolField("shampooApplied"));

    move({300, 568});  // every bubble, under the spray or not
    EXPECT_EQ(pos("showerHead"), ve::Vec2(246, 780));
    EXPECT_EQ(spray->getPosition(), ve::Vec2(294, 538));
    int after[BathView::kBubbles] = {97, 13, 0, 0, 0, 252, 47, 47, 47, 47};
    for (int i = 0; i < BathView::kBubbles; ++i) EXPECT_EQ(opacity(bubble(i)), after[i]) << i;
    EXPECT_FALSE(boolField("shampooApplied"));
    for (int i = 0; i < BathView::kBubbles; ++i) EXPECT_EQ(opacity(drop(i)), 0) << "drops come on release";

    up({300, 568});
    EXPECT_FALSE(boolField("showerHeld"));
    EXPECT_FALSE(visible("showerHead"));
    EXPECT_TRUE(visible("showerButton"));
    EXPECT_EQ(pos("showerHead"), pos("showerButton"));
    EXPECT_EQ(spray->getPosition(), BathView::kSprayParked);
    for (int i = 0; i < BathView::kBubbles; ++i) EXPECT_EQ(opacity(drop(i)), 244) << i;

    // Once rinsed to nothing the brush raises no bubble until the next shampoo.
    down(at("brushButton"));
    move(at(bubble(3)));
    up(at(bubble(3)));
    EXPECT_EQ(opacity(bubble(3)), 0);
}

TEST_F(BathToolsTest, ShowerKeptInTheLowerScreenStillLeavesDrops) {
    node(bubble(0))->setOpacity(90);
    down(at("showerButton"));
    move({400, 300});
    move({500, 100});
    EXPECT_EQ(opacity(bubble(0)), 90);
    up({500, 100});
    for (int i = 0; i < BathView::kBubbles; ++i) EXPECT_EQ(opacity(drop(i)), 244) << i;
}

TEST_F(BathToolsTest, TowelDriesEachBubbleWithItsOwnDrop) {
    // Over bubble 9 only, and over drop 7 (whose bubble is elsewhere); drop 9 is not under it.
    const ve::Vec2 spot{266, 390};
    for (int i = 0; i < BathView::kBubbles; ++i) {
        node(bubble(i))->setOpacity(100);
        node(drop(i))->setOpacity(244);
    }
    bath()->shampooApplied = true;
    down(at("towelButton"));
    EXPECT_TRUE(boolField("towelHeld"));
    EXPECT_EQ(pos("towel"), pos("towelButton"));
    move(spot);
    ASSERT_TRUE(overlapping("towel", bubble(9)));
    ASSERT_TRUE(overlapping("towel", drop(7)));
    ASSERT_FALSE(overlapping("towel", drop(9)));
    for (int i = 0; i < 9; ++i) ASSERT_FALSE(overlapping("towel", bubble(i))) << i;

    EXPECT_EQ(opacity(bubble(9)), 97);
    EXPECT_EQ(opacity(drop(9)), 241);
    EXPECT_EQ(opacity(drop(7)), 244);
    EXPECT_EQ(opacity(bubble(7)), 100);
    EXPECT_TRUE(boolField("shampooApplied"));

    // At 15 or less both go to nothing, and the shampoo is used up.
    node(bubble(9))->setOpacity(16);
    node(drop(9))->setOpacity(15);
    move(spot);
    EXPECT_EQ(opacity(bubble(9)), 13);
    EXPECT_EQ(opacity(drop(9)), 0);
    EXPECT_TRUE(boolField("shampooApplied"));
    move(spot);
    EXPECT_EQ(opacity(bubble(9)), 0);
    EXPECT_FALSE(boolField("shampooApplied"));
    move(spot);
    EXPECT_EQ(opacity(drop(9)), 0);

    up(spot);
    EXPECT_FALSE(boolField("towelHeld"));
    EXPECT_FALSE(visible("towel"));
    EXPECT_TRUE(visible("towelButton"));
    EXPECT_EQ(pos("towel"), pos("towelButton"));
}

TEST_F(BathToolsTest, OnlyTheFirstHeldToolIsServedAndPutBack) {
    // Two fingers: the shower picked while the bowl is held; moves serve the bowl, the first
    // release puts back only the bowl.
    ve::headless::touchAt(ve::TouchPhase::Began, at("bowlButton"), 1);
    ve::headless::frame();
    ve::headless::touchAt(ve::TouchPhase::Began, at("showerButton"), 2);
    ve::headless::frame();
    EXPECT_TRUE(boolField("bowlHeld"));
    EXPECT_TRUE(boolField("showerHeld"));
    ve::Vec2 head = pos("showerHead");
    ve::headless::touchAt(ve::TouchPhase::Moved, {300, 800}, 2);
    ve::headless::frame();
    EXPECT_EQ(pos("bowlPetals"), ve::Vec2(300, 800));
    EXPECT_EQ(pos("showerHead"), head);
    ve::headless::touchAt(ve::TouchPhase::Ended, {300, 800}, 2);
    ve::headless::frame();
    EXPECT_FALSE(boolField("bowlHeld"));
    EXPECT_TRUE(boolField("showerHeld"));
    ve::headless::touchAt(ve::TouchPhase::Ended, at("bowlButton"), 1);
    ve::headless::frame();
    EXPECT_FALSE(boolField("showerHeld"));
    EXPECT_EQ(opacity(drop(0)), 244);
}

}  // namespace
