// What the player sees after dressing up, drawn by the real GLES2 renderer: the chosen dress,
// hair and earrings on the girl, and the lipstick carried over from the makeup table in its colour.
#if VELVET_HAVE_GLES2
#include "dressup_fixture.h"
#include "support/headless_gl_test.h"

namespace {

class DressupScreenshotTest : public WithHeadlessGL<DressupTest> {
protected:
    static std::array<int, 3> rgb(const ve::Image& img, ve::Vec2 p) {
        ve::Rgba c = pixel(img, p);
        return {c.r, c.g, c.b};
    }
    // Within a few steps of the expected colour (edges and rounding aside).
    static bool near(std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[size_t(i)] - want[size_t(i)]) > 12) return false;
        return true;
    }
};

TEST_F(DressupScreenshotTest, TheChosenDressHairEarringsAndLipstickShowOnTheGirl) {
    resetLook();
    lips_id = 2;  // (238, 58, 140) over a near-white lipstick picture
    open();
    // Points inside the pieces' stand-in shapes: the dress on her middle, the hair frame's left
    // side, the earring at her ear, the middle of her lips.
    const ve::Vec2 dress{377, 500}, hair{288, 880}, earring{296, 830}, lips{390, 823};
    ve::Image before = shot();
    ASSERT_EQ(before.width, 768);

    openCategory(202);
    tapItem(item("dressColumn", 2003));  // #3f51b5
    tapNode("wardrobeCloseMark");
    openCategory(204);
    tapItem(item("hairColumn", 4005));  // #ffb300
    tapNode("wardrobeCloseMark");
    openCategory(203);
    tapItem(item("earringColumn", 3002));  // #2e7d32
    ASSERT_EQ(dress_id, 3);
    ASSERT_EQ(hair_id, 5);
    ASSERT_EQ(earring_id, 2);

    ve::Image after = shot();
    EXPECT_FALSE(near(rgb(before, dress), {0x3f, 0x51, 0xb5}));
    EXPECT_TRUE(near(rgb(after, dress), {0x3f, 0x51, 0xb5})) << rgb(after, dress)[0];
    EXPECT_FALSE(near(rgb(before, hair), {0xff, 0xb3, 0x00}));
    EXPECT_TRUE(near(rgb(after, hair), {0xff, 0xb3, 0x00})) << rgb(after, hair)[0];
    EXPECT_FALSE(near(rgb(before, earring), {0x2e, 0x7d, 0x32}));
    EXPECT_TRUE(near(rgb(after, earring), {0x2e, 0x7d, 0x32})) << rgb(after, earring)[0];
    // The lipstick tint times the near-white picture.
    const std::array<int, 3> lipstick{238 * 0xf2 / 255, 58 * 0xf2 / 255, 140 * 0xf2 / 255};
    EXPECT_TRUE(near(rgb(before, lips), lipstick)) << rgb(before, lips)[0];
    EXPECT_TRUE(near(rgb(after, lips), lipstick)) << rgb(after, lips)[0];
}

}  // namespace
#endif
