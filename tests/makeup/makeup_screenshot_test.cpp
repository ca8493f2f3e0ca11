// What the player sees at the makeup table, drawn by the real GLES2 renderer: the face, an open
// category's rows with the close mark, and the colours rubbed on with the lipstick and the blush.
#if VELVET_HAVE_GLES2
#include <cstdlib>

#include "makeup_fixture.h"
#include "support/headless_gl_test.h"

namespace {

class MakeupScreenshotTest : public WithHeadlessGL<MakeupTest> {
protected:
    static RGB at(const ve::Image& img, ve::Vec2 p) {
        ve::Rgba c = pixel(img, p);
        return {c.r, c.g, c.b};
    }
    static bool near(RGB got, RGB want, int tolerance = 14) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > tolerance) return false;
        return true;
    }
    // A tint times a light stand-in picture of the given grey.
    static RGB tinted(RGB tint, int grey) { return {tint[0] * grey / 255, tint[1] * grey / 255, tint[2] * grey / 255}; }
    static std::string str(RGB c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
    }
};

constexpr std::array<int, 3> kSkin{0xf7, 0xc9, 0xa8};
constexpr ve::Vec2 kSkinPoint{300, 650}, kLipsPoint{352, 363}, kCheekPoint{330, 455};

TEST_F(MakeupScreenshotTest, AnOpenCategoryShowsItsRowsAndTheCloseMarkOverTheFace) {
    open();
    ve::Image start = shot();
    ASSERT_EQ(start.width, 768);
    EXPECT_TRUE(near(at(start, kSkinPoint), kSkin)) << str(at(start, kSkinPoint));
    // The bar's first button (#f48fb1) at the left of the shelf.
    EXPECT_TRUE(near(at(start, {150, 30}), {0xf4, 0x8f, 0xb1})) << str(at(start, {150, 30}));

    makeup()->lipstick_method();
    ve::Image opened = shot();
    // The close mark, red, where it belongs (above its label).
    EXPECT_TRUE(near(at(opened, {714, 486}), {0xe5, 0x39, 0x35})) << str(at(opened, {714, 486}));
    EXPECT_FALSE(near(at(start, {714, 486}), {0xe5, 0x39, 0x35}));
    // The first lipstick, leaning with its tip's end at the item's middle (150, 50): its tinted tip
    // there and its dark case down to the right.
    EXPECT_TRUE(near(at(opened, {160, 60}), tinted({255, 160, 160}, 0xf5))) << str(at(opened, {160, 60}));
    EXPECT_TRUE(near(at(opened, {220, 20}), {0x54, 0x6e, 0x7a})) << str(at(opened, {220, 20}));
    // The bar is gone and the face is unchanged.
    EXPECT_FALSE(near(at(opened, {150, 30}), {0xf4, 0x8f, 0xb1}));
    EXPECT_TRUE(near(at(opened, kSkinPoint), kSkin));
}

TEST_F(MakeupScreenshotTest, RubbedLipstickAndBlushShowOnTheFace) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    ve::Image before = shot();

    m->lipstick_method();
    tapNode("lipstickBottomRow[1]");  // (176, 23, 31)
    rub({360, 360}, {380, 366}, 9);
    tapNode("closeMark");
    m->blush_method();
    m->lastDragPoint = {400, 600};
    tapNode("blushRow[2]");  // (252, 138, 195)
    rub({300, 450}, {420, 460}, 81);
    tapNode("closeMark");
    ASSERT_EQ(m->lipstickLayer->getOpacity(), 255);
    ASSERT_EQ(m->blushLayer->getOpacity(), 255);
    ASSERT_EQ(lips_id, 1);
    ASSERT_EQ(blush_id, 2);

    ve::Image after = shot();
    const RGB lips = tinted({176, 23, 31}, 0xf2);
    EXPECT_FALSE(near(at(before, kLipsPoint), lips));
    EXPECT_TRUE(near(at(after, kLipsPoint), lips)) << str(at(after, kLipsPoint));
    // The blush picture is white at 0xd0 coverage over the skin.
    const RGB blush{(252 * 0xd0 + kSkin[0] * (255 - 0xd0)) / 255, (138 * 0xd0 + kSkin[1] * (255 - 0xd0)) / 255,
                    (195 * 0xd0 + kSkin[2] * (255 - 0xd0)) / 255};
    EXPECT_TRUE(near(at(before, kCheekPoint), kSkin)) << str(at(before, kCheekPoint));
    EXPECT_TRUE(near(at(after, kCheekPoint), blush)) << str(at(after, kCheekPoint));
    // The tools are back out of sight: nothing of them on the face.
    EXPECT_TRUE(near(at(after, kSkinPoint), kSkin));
}

TEST_F(MakeupScreenshotTest, AfterTheWardrobeTheGirlWearsWhatWasChosenThere) {
    resetLook();
    open();
    const ve::Vec2 dress{200, 175}, hair{250, 720}, earring{209, 452}, necklace{313, 266};
    ve::Image before = shot();

    // To the wardrobe and back through the two settings menus, choosing as a player does.
    auto settings = [this] {
        tapNode("settingsItem");
        ve::headless::advance(0.2);
        tapNode("makeupviewItem");
    };
    auto press = [this](const char* name) { tapNode(name); };
    auto up = [this] {
        tapNode("upArrowItem");
        settle();
    };
    settings();
    ASSERT_EQ(sceneName(), "dressup_girl1");
    press("mainColumn[202]");
    press("dressColumn[2003]");
    press("wardrobeCloseMark");
    press("mainColumn[203]");
    up();
    press("earringColumn[3002]");
    press("wardrobeCloseMark");
    up();
    press("mainColumn[204]");
    up();
    press("hairColumn[4005]");
    press("wardrobeCloseMark");
    up();
    up();
    press("mainColumn[205]");
    press("necklaceColumn[5002]");
    ASSERT_EQ(dress_id, 3);
    ASSERT_EQ(earring_id, 2);
    ASSERT_EQ(hair_id, 5);
    ASSERT_EQ(nackless_id, 2);
    settings();
    ASSERT_EQ(sceneName(), "weddingmakeup");

    ve::Image after = shot();
    const std::pair<ve::Vec2, RGB> worn[] = {
        {dress, {0x3f, 0x51, 0xb5}}, {hair, {0xff, 0xb3, 0x00}}, {earring, {0x2e, 0x7d, 0x32}},
        {necklace, {0xc0, 0xc0, 0xc0}}};
    for (const auto& [p, want] : worn) {
        EXPECT_FALSE(near(at(before, p), want)) << p.x << "," << p.y;
        EXPECT_TRUE(near(at(after, p), want)) << p.x << "," << p.y << ": " << str(at(after, p));
    }
}

}  // namespace
#endif
