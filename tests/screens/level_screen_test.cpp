// The activity chooser: previews per girl, the carousel across the five activities, the start
// of each activity after hideMore, and the ways back that leave the more panel up.
#include "game/screens/Level_Screen.h"
#include "screens_fixture.h"

namespace {

// Opens the activity chooser for a given girl, drives it with taps and the back key, and checks
// the preview picture, the carousel index, the scene reached and the host calls. The chooser reads
// the girl from the global girlid, so open() sets it before the scene is built. open() also marks
// the host record first, which lets a test see the calls made while opening. Tests interested in
// what a later tap triggers call markHost() again just before it.
class LevelScreenTest : public ScreensTest {
protected:
    void open(int girl) {
        girlid = girl;
        markHost();
        go(SceneId::LevelScreen);
        ASSERT_EQ(sceneName(), "Level_Screen");
    }
    int index() const { return intField("carouselIndex"); }
    // Compares by text, since each std::string is matched against the C string; a name that was
    // not called gives 0.
    int count(const std::vector<std::string>& calls, const char* name) const {
        return int(std::count(calls.begin(), calls.end(), name));
    }
};

TEST_F(LevelScreenTest, OpensOnTheBathWithTheSameFrameAsTheGirlSelection) {
    // Both globals start away from the values expected below (0 and -1), so the checks fail if
    // opening the chooser does not reset them.
    dress_id = 5;
    eyelance_id = 2;
    open(1);
    const Placement rows[] = {
        {"background", "level_bg.png", 384, 512, 1},        {"carSprite", "level_car.png", 540, 340, 1},
        {"activityPicture", "bath_girl_1.png", 240, 362, 1}, {"nextArrow", "level_next.png", 431, 373, 1},
        {"prevArrow", "level_pre.png", 66, 373, 1},         {"backButton", "btn_back.png", 37, 525, 1},
    };
    expectLaidOutInOrder(rows);
    EXPECT_EQ(index(), 1);
    EXPECT_FALSE(visible("prevArrow"));
    EXPECT_TRUE(visible("nextArrow"));
    // The whole list is compared, so an extra call or a changed order fails as well.
    EXPECT_EQ(hostSinceMark(), (std::vector<std::string>{"showMore", "mainScreenFalse"}));
    EXPECT_TRUE(ve::LogRecorder::instance().contains("Show More called"));
    EXPECT_EQ(dress_id, 0);
    EXPECT_EQ(eyelance_id, -1);
    EXPECT_EQ(reportedScreens().back(), "Level_Screen");
}

TEST_F(LevelScreenTest, GirlThreeWalksThroughHerPreviewsAndBack) {
    open(3);
    EXPECT_EQ(picture("activityPicture"), "bath_girl_2.png");  // bath numbering follows the girl selection
    const char* forward[] = {"makeover_girl_3.png", "hairspa_girl_3.png", "makeup_girl_3.png", "dressup_girl_3.png"};
    // Taken at the first preview and compared after each swap, because the picture is also the tap
    // target and must not change size with its texture.
    ve::Size size = node("activityPicture")->getContentSize();
    for (int i = 0; i < 4; ++i) {
        tapNode("nextArrow");
        EXPECT_EQ(index(), i + 2);
        EXPECT_EQ(picture("activityPicture"), forward[i]);
        EXPECT_EQ(node("activityPicture")->getContentSize(), size);
    }
    // The walk starts from index 5, so the first tap back shows index 4 and the fourth shows index
    // 1, the bath.
    const char* backward[] = {"makeup_girl_3.png", "hairspa_girl_3.png", "makeover_girl_3.png", "bath_girl_2.png"};
    for (int i = 0; i < 4; ++i) {
        tapNode("prevArrow");
        EXPECT_EQ(picture("activityPicture"), backward[i]);
    }
    EXPECT_EQ(index(), 1);
    EXPECT_FALSE(visible("prevArrow"));
}

TEST_F(LevelScreenTest, EachGirlOpensOnTheBathPreviewOfHerSelectionPicture) {
    // girlid -> the bath preview shares the number of the girl selection's picture for her.
    const char* bath[] = {"bath_girl_1.png", "bath_girl_4.png", "bath_girl_2.png", "bath_girl_3.png"};
    // Unlike the bath, the makeover pictures are numbered by girlid itself: girl 2 gets
    // bath_girl_4.png but makeover_girl_2.png.
    const char* facial[] = {"makeover_girl_1.png", "makeover_girl_2.png", "makeover_girl_3.png", "makeover_girl_4.png"};
    for (int girl = 1; girl <= 4; ++girl) {
        open(girl);
        EXPECT_EQ(picture("activityPicture"), bath[girl - 1]);
        tapNode("nextArrow");
        EXPECT_EQ(picture("activityPicture"), facial[girl - 1]);
    }
}

TEST_F(LevelScreenTest, FourNextsReachTheDressUpWhichStartsAfterHideMore) {
    open(2);
    for (int i = 0; i < 4; ++i) tapNode("nextArrow");
    EXPECT_EQ(index(), 5);
    EXPECT_FALSE(visible("nextArrow"));
    EXPECT_EQ(picture("activityPicture"), "dressup_girl_2.png");
    // A fifth tap on the hidden arrow clamps back to the dress-up.
    tapNode("nextArrow");
    EXPECT_EQ(index(), 5);
    EXPECT_EQ(picture("activityPicture"), "dressup_girl_2.png");

    // Drops the showMore and mainScreenFalse calls recorded while opening; with them kept,
    // calls.front() would be showMore.
    markHost();
    tapNode("activityPicture");
    EXPECT_EQ(sceneName(), "dressup_girl1");
    auto calls = hostSinceMark();
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "hideMore");  // before the dress-up is built
    EXPECT_EQ(count(calls, "hideMore"), 1);
}

TEST_F(LevelScreenTest, EveryIndexStartsItsActivity) {
    struct Case { int index; const char* scene; };
    const Case cases[] = {{1, "BathView"}, {2, "wedding_makeover"}, {3, "new_hair_sallon"},
                          {4, "weddingmakeup"}, {5, "dressup_girl1"}};
    for (const Case& c : cases) {
        open(4);
        // Taps index - 1 times from the opening index 1: none for the bath, four for the dress-up.
        for (int i = 1; i < c.index; ++i) tapNode("nextArrow");
        markHost();
        tapNode("activityPicture");
        EXPECT_EQ(sceneName(), c.scene) << c.index;
        auto calls = hostSinceMark();
        EXPECT_TRUE(!calls.empty() && calls.front() == "hideMore") << c.index;
        EXPECT_EQ(girlid, 4);
    }
}

TEST_F(LevelScreenTest, BackButtonAndBackKeyLeaveTheMorePanelUp) {
    for (bool key : {false, true}) {
        open(1);
        // Moves to index 2 first, so leaving is tried from a carousel that has been moved.
        tapNode("nextArrow");
        markHost();
        if (key) ve::headless::backKey(); else tapNode("backButton");
        ve::headless::frame();
        EXPECT_EQ(sceneName(), "girl1_selection") << (key ? "key" : "button");
        EXPECT_EQ(count(hostSinceMark(), "hideMore"), 0) << (key ? "key" : "button");
        EXPECT_EQ(girlid, 1);
    }
}

TEST_F(LevelScreenTest, AGirlOutsideOneToFourShowsTheFirstGirlInsteadOfFailing) {
    // One below the range, one above it and a negative value.
    for (int girl : {0, 5, -1}) {
        open(girl);
        EXPECT_EQ(picture("activityPicture"), "bath_girl_1.png") << girl;
        // A second preview is checked because bath and makeover pictures are numbered differently;
        // both must fall back to girl 1.
        tapNode("nextArrow");
        EXPECT_EQ(picture("activityPicture"), "makeover_girl_1.png") << girl;
        EXPECT_EQ(girlid, girl);  // the chooser never writes girlid
    }
}

}  // namespace
