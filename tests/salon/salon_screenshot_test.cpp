// What the player sees in the salon, drawn by the real GLES2 renderer.
#if VELVET_HAVE_GLES2
#include "salon_fixture.h"
#include "support/headless_gl_test.h"

namespace {

class SalonScreenshotTest : public WithHeadlessGL<SalonTest> {
protected:
    static bool whitish(ve::Rgba c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool brownish(ve::Rgba c) { return c.r > c.b + 60 && c.r > 120 && c.r < 230; }
    // Pixels in a square around p lit up by the shower's drops (additive, so they glow white over
    // the pink wall).
    static int wetPixels(const ve::Image& img, ve::Vec2 p, int half) {
        int n = 0;
        for (int dy = -half; dy <= half; dy += 2)
            for (int dx = -half; dx <= half; dx += 2)
                if (whitish(pixel(img, p + ve::Vec2(float(dx), float(dy))))) ++n;
        return n;
    }
};

TEST_F(SalonScreenshotTest, FoamOnTheHairAndTheShowerRunning) {
    const ve::Vec2 foam{260, 880};   // the top foam's left part, over the right crown
    const ve::Vec2 shower{640, 720};  // where the finger holds the shower, beside the head
    ve::Image before = shot();
    ASSERT_EQ(before.width, 768);
    EXPECT_TRUE(brownish(pixel(before, foam)));
    EXPECT_EQ(wetPixels(before, shower, 60), 0);

    pick(1);
    drag(at("shampooBottle"), at("pourTarget"));
    tap(at("shampooBottle"));
    wait(1.2);
    down(at("brushSprite"));
    for (int i = 0; i < 125; ++i) move(at("foamTop") + ve::Vec2(float(i % 3) * 4, 0));
    up(at("foamTop"));
    ASSERT_EQ(opacity("foamTop"), 250);
    down(at("showerSprite"));
    move(shower);
    wait(1.0);  // the finger stays down: the water keeps running
    ASSERT_EQ(intField("showerHeld"), 1);

    ve::Image after = shot();
    EXPECT_TRUE(whitish(pixel(after, foam)));
    EXPECT_GT(wetPixels(after, shower, 60), 40);
    up(shower);
}

TEST_F(SalonScreenshotTest, AShortCutOnTheRightCurlsOnTheLeftAndTuftsFalling) {
    const ve::Vec2 rightTip{250, 260};  // the long right tip hangs here, beside the tufts' path
    const ve::Vec2 leftTip{560, 330};
    ve::Image before = shot();
    EXPECT_TRUE(brownish(pixel(before, rightTip)));

    // Curl the left side, region by region (each spot is clear of the markers tested before it).
    for (ve::Vec2 spot : {ve::Vec2{535, 786}, ve::Vec2{548, 519}, ve::Vec2{560, 280}, ve::Vec2{450, 380}}) {
        pick(6);
        drag(kOffHair, spot, 1);
    }
    for (int r : {4, 5, 6, 7}) ASSERT_EQ(style(r), 1) << r;
    pick(4);
    cut(0, 2);
    cut(1, 2);
    cut(2, 2);
    wait(0.1);  // the last cut's tufts have just started to fall
    ASSERT_EQ(intField("fallingHairCount"), 12);

    ve::Image after = shot();
    EXPECT_FALSE(brownish(pixel(after, rightTip)));
    EXPECT_TRUE(brownish(pixel(after, leftTip)));
    EXPECT_EQ(picture(piece(6)), "left_curlyhair014_ipad.png");
    // Where the tip hung, now bare wall: only the falling tufts are brown there.
    int tuft = 0;
    for (int y = 150; y <= 300; y += 2)
        if (brownish(pixel(after, {175, float(y)}))) ++tuft;
    EXPECT_GT(tuft, 20);
}

TEST_F(SalonScreenshotTest, ATwoColouredHaircut) {
    pick(4);
    cut(0);
    cut(4);
    drag(kOffHair, {700, 60}, 1);  // scissors back on the shelf
    pick(11);
    // Blue on her right (the screen's left), pink on her left.
    const ve::Vec2 rightCrown{248, 800}, leftCrown{433, 837};
    for (auto [n, spot] : {std::pair{22, rightCrown}, std::pair{21, leftCrown}}) {
        while (at(swatch(n)).x > 700) {
            tapNode("nextPageItem");
            wait(1.1);
        }
        tapNode(swatch(n));
        tap(spot);
    }
    ASSERT_EQ(colour(piece(0)), (ve::Rgb{168, 134, 221}));
    ASSERT_EQ(colour(piece(4)), (ve::Rgb{218, 52, 135}));
    ve::Image img = shot();
    // Inside each cut crown's drawn hair, away from its label.
    const ve::Rgba right = pixel(img, {140, 860}), left = pixel(img, {590, 870});
    EXPECT_GT(right.b, right.r) << int(right.r) << "," << int(right.g) << "," << int(right.b);
    EXPECT_GT(right.b, 190);
    EXPECT_GT(left.r, left.b) << int(left.r) << "," << int(left.g) << "," << int(left.b);
    EXPECT_LT(left.g, 80);
    // The middle pieces kept the brown.
    EXPECT_TRUE(brownish(pixel(img, {150, 620})));
}

}  // namespace
#endif
