// The girl selection: the four-girl carousel, its clamped ends and hidden-but-hit arrows, the
// choice written to girlid, and the ways back to the title.
#include "game/screens/girl1_selection.h"
#include "screens_fixture.h"

namespace {

class GirlSelectionTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        lips_id = 3;
        blush_id = 4;
        markHost();
        go(SceneId::GirlSelection);
    }
    int index() const { return intField("carouselIndex"); }
};

TEST_F(GirlSelectionTest, OpensAtTheFirstGirlWithTheFrameInPlace) {
    ASSERT_EQ(sceneName(), "girl1_selection");
    const Placement rows[] = {
        {"background", "level_bg.png", 384, 512, 1},         {"carSprite", "level_car.png", 540, 340, 1},
        {"girlPicture", "girl_selection_1.png", 240, 362, 1}, {"nextArrow", "level_next.png", 431, 373, 1},
        {"prevArrow", "level_pre.png", 66, 373, 1},          {"backButton", "btn_back.png", 37, 525, 1},
    };
    expectLaidOutInOrder(rows);
    EXPECT_EQ(index(), 1);
    EXPECT_FALSE(visible("prevArrow"));
    EXPECT_TRUE(visible("nextArrow"));
    EXPECT_EQ(hostSinceMark(), (std::vector<std::string>{"mainScreenFalse", "openURL"}));
    EXPECT_EQ(lips_id, 0);
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(reportedScreens().back(), "Girl1_Selection");
}

TEST_F(GirlSelectionTest, TappableSpritesDoNotOverlapEvenMidPulse) {
    const char* names[] = {"girlPicture", "nextArrow", "prevArrow", "backButton"};
    auto boxes = [&] {
        std::vector<ve::Rect> v;
        for (const char* n : names) v.push_back(node(n)->boundingBox());
        return v;
    };
    // Once at rest and once with both arrows at the 1.5 peak of their pulse.
    for (float arrowScale : {1.0f, 1.5f}) {
        node("nextArrow")->setScale(arrowScale);
        node("prevArrow")->setScale(arrowScale);
        auto b = boxes();
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_TRUE(ve::Rect(0, 0, 768, 1024).containsPoint({b[i].midX(), b[i].midY()})) << names[i];
            for (size_t j = i + 1; j < b.size(); ++j)
                EXPECT_FALSE(b[i].intersectsRect(b[j])) << names[i] << " / " << names[j] << " at " << arrowScale;
        }
    }
}

TEST_F(GirlSelectionTest, ThreeNextsReachTheLastGirlAndTheHiddenArrowStillPulses) {
    const char* shown[] = {"girl_selection_4.png", "girl_selection_2.png", "girl_selection_3.png"};
    ve::Size size = node("girlPicture")->getContentSize();
    for (int i = 0; i < 3; ++i) {
        tapNode("nextArrow");
        EXPECT_EQ(index(), i + 2);
        EXPECT_EQ(picture("girlPicture"), shown[i]);
        EXPECT_TRUE(visible("prevArrow"));
        EXPECT_EQ(node("girlPicture")->getContentSize(), size);  // texture swap keeps the size
    }
    EXPECT_FALSE(visible("nextArrow"));
    ve::headless::advance(0.5);  // let the last pulse finish

    // The hidden arrow is still hit: it pulses, the index clamps straight back to 4.
    tapNode("nextArrow");
    EXPECT_EQ(index(), 4);
    EXPECT_FALSE(visible("nextArrow"));
    EXPECT_EQ(picture("girlPicture"), "girl_selection_3.png");
    EXPECT_EQ(node("nextArrow")->runningActionCount(), 1u);
    ve::headless::advance(0.1);
    EXPECT_GT(node("nextArrow")->getScaleX(), 1.2f);
    ve::headless::advance(0.2);
    EXPECT_FLOAT_EQ(node("nextArrow")->getScaleX(), 1.0f);
    EXPECT_EQ(sceneName(), "girl1_selection");
}

TEST_F(GirlSelectionTest, PreviousClampsAtTheFirstGirl) {
    tapNode("nextArrow");
    tapNode("prevArrow");
    EXPECT_EQ(index(), 1);
    EXPECT_FALSE(visible("prevArrow"));
    EXPECT_TRUE(visible("nextArrow"));
    EXPECT_EQ(picture("girlPicture"), "girl_selection_1.png");
    // Tapping the hidden previous arrow at index 1 changes nothing.
    tapNode("prevArrow");
    EXPECT_EQ(index(), 1);
    EXPECT_FALSE(visible("prevArrow"));
    EXPECT_EQ(picture("girlPicture"), "girl_selection_1.png");
}

TEST_F(GirlSelectionTest, TappingThePictureChoosesTheGirlOfTheIndexNotOfTheFile) {
    struct Case { int index; const char* picture; const char* bathPreview; };
    const Case cases[] = {{1, "girl_selection_1.png", "bath_girl_1.png"},
                          {2, "girl_selection_4.png", "bath_girl_4.png"},
                          {3, "girl_selection_2.png", "bath_girl_2.png"},
                          {4, "girl_selection_3.png", "bath_girl_3.png"}};
    for (const Case& c : cases) {
        go(SceneId::GirlSelection);
        for (int i = 1; i < c.index; ++i) tapNode("nextArrow");
        ASSERT_EQ(picture("girlPicture"), c.picture);
        girlid = 0;
        tapNode("girlPicture");
        EXPECT_EQ(girlid, c.index) << c.picture;
        ASSERT_EQ(sceneName(), "Level_Screen") << c.picture;
        // The chooser's bath preview carries the same number as the chosen girl's picture.
        EXPECT_EQ(picture("activityPicture"), c.bathPreview);
    }
}

TEST_F(GirlSelectionTest, BackButtonAndBackKeyLeadToTheTitle) {
    int before = girlid;
    tapNode("backButton");
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(girlid, before);
    go(SceneId::GirlSelection);
    ve::headless::backKey();
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "HelloWorld");
}

TEST_F(GirlSelectionTest, MissesAndMovesOnlyRecordTheTouchPoint) {
    ve::Layer* screen = layer();
    ve::headless::drag({700, 900}, {650, 950}, 3);
    EXPECT_EQ(layer(), screen);
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(layerAs<girl1_selection>()->touchPoint, ve::Vec2(650, 950));
    // A drag that begins off every button does nothing even if it ends on one.
    ve::headless::drag({700, 900}, centre(node("nextArrow")), 3);
    EXPECT_EQ(index(), 1);
}

}  // namespace
