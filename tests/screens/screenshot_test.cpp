// What a player sees on the three front screens: each picture drawn where the layout puts it,
// checked pixel by pixel against the picture itself through the real GLES2 renderer. Skips
// when this build or machine has no headless GL.
#include "screens_fixture.h"

#ifdef VELVET_HAVE_GLES2
#include "support/headless_gl_test.h"

namespace {

class ScreenshotTest : public WithHeadlessGL<ScreensTest> {
protected:
    // The sprite that draws a field: the sprite itself, or a menu item's normal image.
    ve::Sprite* drawnSprite(const std::string& name) const {
        ve::Node* n = node(name);
        if (auto* item = dynamic_cast<ve::ImageItem*>(n)) return dynamic_cast<ve::Sprite*>(item->getNormalImage());
        return dynamic_cast<ve::Sprite*>(n);
    }
    // Compares a grid of the field's own opaque pixels with the frame where its box lies.
    void expectDrawnInPlace(const ve::Image& frame, const std::string& name) {
        ve::Sprite* s = drawnSprite(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_TRUE(s->isVisible()) << name;
        const ve::Image& pic = s->getTexture()->image();
        ve::Rect box = s->worldBoundingBox();
        ASSERT_EQ(box.size, ve::Size(float(pic.width), float(pic.height))) << name << " is drawn unscaled";
        int compared = 0;
        for (int gy = 1; gy <= 5; ++gy) {
            for (int gx = 1; gx <= 5; ++gx) {
                int u = pic.width * gx / 6, v = pic.height * gy / 6;
                const uint8_t* want = &pic.rgba[(size_t(v) * pic.width + u) * 4];
                if (want[3] != 255) continue;  // only where the picture hides what lies below
                int col = int(box.minX()) + u, row = 1024 - int(box.maxY()) + v;
                if (col < 0 || col >= frame.width || row < 0 || row >= frame.height) continue;
                const uint8_t* got = &frame.rgba[(size_t(row) * frame.width + col) * 4];
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], want[c], 3) << name << " at texel " << u << "," << v;
                ++compared;
            }
        }
        EXPECT_GE(compared, 9) << name << ": too few opaque samples inside the window";
    }
    void expectAllInPlace(std::initializer_list<const char*> names) {
        ve::Image frame = shot();
        ASSERT_EQ(frame.width, 768);
        ASSERT_EQ(frame.height, 1024);
        for (const char* n : names) expectDrawnInPlace(frame, n);
    }
};

TEST_F(ScreenshotTest, TitleShowsItsPicturesWhereTheLayoutPutsThem) {
    ASSERT_EQ(sceneName(), "HelloWorld");
    expectAllInPlace({"titleSprite", "playItem", "soundItem"});
    // The background shows wherever nothing else is, in the corners of the window.
    ve::Image frame = shot();
    const uint8_t* corner = &frame.rgba[(size_t(40) * 768 + 40) * 4];
    const ve::Image& bg = drawnSprite("background")->getTexture()->image();
    const uint8_t* want = &bg.rgba[(size_t(40) * bg.width + 40) * 4];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner[c], want[c], 3);
}

TEST_F(ScreenshotTest, GirlSelectionShowsTheFrameAndEachGirl) {
    tapNode("playItem");
    ASSERT_EQ(sceneName(), "girl1_selection");
    expectAllInPlace({"carSprite", "girlPicture", "nextArrow", "backButton"});
    tapNode("nextArrow");
    tapNode("nextArrow");
    ve::headless::advance(0.3);  // the arrow's pulse is over
    EXPECT_EQ(picture("girlPicture"), "girl_selection_2.png");
    expectAllInPlace({"girlPicture", "nextArrow", "prevArrow", "backButton"});
}

TEST_F(ScreenshotTest, ChooserShowsThePreviewOfTheChosenGirl) {
    girlid = 3;
    go(SceneId::LevelScreen);
    expectAllInPlace({"carSprite", "activityPicture", "nextArrow", "backButton"});
    tapNode("nextArrow");
    ve::headless::advance(0.3);
    EXPECT_EQ(picture("activityPicture"), "makeover_girl_3.png");
    expectAllInPlace({"activityPicture", "nextArrow", "prevArrow"});
}

}  // namespace
#endif
