// What the player sees after a bath, drawn by the real GLES2 renderer: the tub full of water, the
// bubbles raised on the hair and the drops the shower left on the skin.
#if VELVET_HAVE_GLES2
#include "bath_fixture.h"
#include "support/headless_gl_test.h"

namespace {

class BathScreenshotTest : public WithHeadlessGL<BathTest> {
protected:
    static bool bluish(ve::Rgba c) { return c.b > 200 && c.r < 80; }
    static bool whitish(ve::Rgba c) { return c.r > 235 && c.g > 235 && c.b > 235; }
};

TEST_F(BathScreenshotTest, AScriptedBathShowsWaterFoamAndDrops) {
    const ve::Vec2 water{150, 330};     // above the still water, below the girl
    const ve::Vec2 foam = at(bubble(2));  // on her hair, over the skin
    const ve::Vec2 wet = at(drop(0));     // on her cheek
    ve::Image before = shot();
    ASSERT_EQ(before.width, 768);
    EXPECT_FALSE(bluish(pixel(before, water)));
    EXPECT_FALSE(whitish(pixel(before, foam)));
    EXPECT_FALSE(bluish(pixel(before, wet)));

    tap(at("tapHandle"));
    wait(13);  // filled, and waving
    shampooHair();
    down(at("brushButton"));
    for (int lap = 0; lap < 130; ++lap) move(foam + ve::Vec2(float(lap % 3) * 4, 0));
    up(foam);
    // Rinse a little in the upper corner, far from the points looked at, then hang it back.
    down(at("showerButton"));
    for (int i = 0; i < 3; ++i) move({700.f, 960.f - float(i)});
    up({700, 958});
    ASSERT_GT(opacity(bubble(2)), 230);
    ASSERT_EQ(opacity(drop(0)), 244);

    ve::Image after = shot();
    EXPECT_TRUE(bluish(pixel(after, water)));
    EXPECT_TRUE(whitish(pixel(after, foam)));
    EXPECT_TRUE(bluish(pixel(after, wet)));
}

}  // namespace
#endif
