// What the player sees after dressing up, drawn by the real GLES2 renderer: the chosen dress,
// hair and earrings on the girl, and the lipstick carried over from the makeup table in its colour.
#if VELVET_HAVE_GLES2
#include "dressup_fixture.h"
#include "platform/gles2/headless_gl.h"

namespace {

class DressupScreenshotTest : public DressupTest {
protected:
    void SetUp() override {
        DressupTest::SetUp();
        std::string error;
        if (!ve::gles2::startHeadlessGL(768, 1024, &error)) GTEST_SKIP() << error;
        ASSERT_TRUE(ve::gles2::installHeadlessRenderer());
    }
    void TearDown() override {
        ve::gles2::stopHeadlessGL();
        DressupTest::TearDown();
    }
    ve::Image shot() {
        ve::headless::frame();
        ve::Image img;
        std::string error;
        EXPECT_TRUE(ve::gles2::readFrame(img, &error)) << error;
        return img;
    }
    // The colour at a design point (y up); the frame's top row comes first.
    static std::array<int, 3> pixel(const ve::Image& img, ve::Vec2 p) {
        int px = int(p.x), py = img.height - 1 - int(p.y);
        const uint8_t* c = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
        return {c[0], c[1], c[2]};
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
    EXPECT_FALSE(near(pixel(before, dress), {0x3f, 0x51, 0xb5}));
    EXPECT_TRUE(near(pixel(after, dress), {0x3f, 0x51, 0xb5})) << pixel(after, dress)[0];
    EXPECT_FALSE(near(pixel(before, hair), {0xff, 0xb3, 0x00}));
    EXPECT_TRUE(near(pixel(after, hair), {0xff, 0xb3, 0x00})) << pixel(after, hair)[0];
    EXPECT_FALSE(near(pixel(before, earring), {0x2e, 0x7d, 0x32}));
    EXPECT_TRUE(near(pixel(after, earring), {0x2e, 0x7d, 0x32})) << pixel(after, earring)[0];
    // The lipstick tint times the near-white picture.
    const std::array<int, 3> lipstick{238 * 0xf2 / 255, 58 * 0xf2 / 255, 140 * 0xf2 / 255};
    EXPECT_TRUE(near(pixel(before, lips), lipstick)) << pixel(before, lips)[0];
    EXPECT_TRUE(near(pixel(after, lips), lipstick)) << pixel(after, lips)[0];
}

}  // namespace
#endif
