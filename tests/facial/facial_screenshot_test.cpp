// What the player sees of the facial, drawn by the real GLES2 renderer: a face halfway through
// the treatments, and a mask half washed off with drops on the face.
#if VELVET_HAVE_GLES2
#include "facial_fixture.h"
#include "support/headless_gl_test.h"

namespace {

class FacialScreenshotTest : public WithHeadlessGL<FacialTest> {
protected:
    static bool pimpleRed(ve::Rgba c) { return c.r > 200 && c.g < 140 && c.b < 140; }
    static bool skin(ve::Rgba c) { return c.r > 200 && c.g > 150 && c.b > 120; }
    static bool browBrown(ve::Rgba c) { return c.r > 120 && c.g < 130 && c.b < 100; }
    static bool cucumberGreen(ve::Rgba c) { return c.g > c.r + 30 && c.g > c.b + 60; }
};

TEST_F(FacialScreenshotTest, HalfwayThroughTheTreatmentsHairsAndPimplesAreGoneAndAWrinkleFades) {
    const ve::Vec2 cutHair = pos("browHairsLeft[3]"), keptHair = pos("browHairsLeft[0]");
    const ve::Vec2 gonePimple = pos("pimples[0]"), keptPimple = pos("pimples[2]");
    const ve::Vec2 wrinkle{200, 441};  // on the drawn line under the left eye, below the cucumber
    ve::Image before = shot();
    ASSERT_EQ(before.width, 768);
    EXPECT_TRUE(browBrown(pixel(before, cutHair)));
    EXPECT_TRUE(pimpleRed(pixel(before, gonePimple)));
    const ve::Rgba wrinkleBefore = pixel(before, wrinkle);

    press(W::Cutter);
    dragDot(kCutterDot, {pos("browHairsLeft[3]"), pos("browHairsLeft[4]"), pos("browHairsRight[2]")});
    press(W::Pimple);
    dragDot(kPimpleDot, {pos("pimples[0]"), pos("pimples[1]"), pos("pimples[6]")});
    press(W::Wrinkle);
    const ve::Vec2 leftOnly{262, 520};  // inside the left wrinkle's box, clear of the right one
    down(leftOnly - kWrinkleDot);
    for (int i = 0; i < 25; ++i) move(leftOnly - kWrinkleDot);
    up(leftOnly - kWrinkleDot);
    ASSERT_EQ(opacity("wrinkleLeft"), 255 - 25 * 5);
    press(W::Cucumber);

    ve::Image after = shot();
    EXPECT_FALSE(browBrown(pixel(after, cutHair)));
    EXPECT_TRUE(skin(pixel(after, cutHair)));
    EXPECT_TRUE(browBrown(pixel(after, keptHair)));
    EXPECT_FALSE(pimpleRed(pixel(after, gonePimple)));
    EXPECT_TRUE(pimpleRed(pixel(after, keptPimple)));
    EXPECT_TRUE(cucumberGreen(pixel(after, {255, 470})));
    EXPECT_TRUE(cucumberGreen(pixel(after, {492, 470})));
    // Half faded: between the wrinkle's colour and the skin under it.
    const ve::Rgba w = pixel(after, wrinkle);
    EXPECT_GT(w.g, wrinkleBefore.g + 15);
    EXPECT_LT(w.g, pixel(after, wrinkle + ve::Vec2(0, 12)).g - 15);  // the cheek just above it
}

TEST_F(FacialScreenshotTest, AMaskHalfWashedOffShowsWithDropsOnTheFace) {
    const ve::Vec2 cheek{300, 420}, drop = pos("waterDrops[5]"), beside = drop + ve::Vec2(0, -40);
    ve::Image bare = shot();
    press(W::Blue);
    wait(0.6);
    down(centre(node("blueBrush")));
    for (int i = 0; i < 90; ++i) move({372.f + float(i % 2), 491});
    up({372, 491});
    ASSERT_EQ(opacity("maskOverlay"), 255);
    ve::Image painted = shot();

    ve::Rect head = node("blueShowerHead")->worldBoundingBox();
    down({head.midX(), head.maxY() - 10});
    for (int i = 0; i < 45; ++i) move({450.f + float(i % 2), 350});
    // Then beside the mask, which only brings more drops.
    for (int i = 0; i < 115; ++i) move({740.f - float(i % 2), 350});
    up({740, 350});
    ASSERT_EQ(opacity("maskOverlay"), 255 - 45 * 3);
    ASSERT_EQ(opacity("waterDrops[5]"), 160);
    wait(5.5);  // the spray's last particles fade out
    ve::Image half = shot();

    auto blueness = [](ve::Rgba c) { return int(c.b) - int(c.r); };
    EXPECT_GT(blueness(pixel(painted, cheek)), blueness(pixel(bare, cheek)) + 60);
    EXPECT_GT(blueness(pixel(half, cheek)), blueness(pixel(bare, cheek)) + 20);
    EXPECT_LT(blueness(pixel(half, cheek)), blueness(pixel(painted, cheek)) - 20);
    // A drop is lighter than the mask beside it.
    const ve::Rgba d = pixel(half, drop), m = pixel(half, beside);
    EXPECT_GT(int(d.g), int(m.g) + 10);
    EXPECT_GT(int(d.r), int(m.r) + 5);
}

}  // namespace
#endif
