// The title screen: layout, sound switch, play button and the back key that never leaves.
#include "engine/audio.h"
#include "game/screens/HelloWorld.h"
#include "screens_fixture.h"

namespace {

// Checks the title screen as launched by the fixture, and again after it is rebuilt with go() or
// reached from the girl selection. The tests compare the layout, the sound globals and engine
// volumes, the host calls and the log lines. Comparing the layer pointer before and after an input
// shows whether the title stayed or was replaced. Where a test compares the whole log or call
// list, it clears or marks the record first, unless launch itself is under test.
class TitleTest : public ScreensTest {};

TEST_F(TitleTest, LaunchBuildsTheLayoutAndTellsTheHost) {
    ASSERT_EQ(sceneName(), "HelloWorld");
    const Placement rows[] = {
        {"background", "mainscreen_BG.png", 384, 512, 0}, {"titleSprite", "NAME.png", 540, 420, 1},
        {"car1Sprite", "CAR1.png", 1080, 113, 2},        {"car2Sprite", "CAR2.png", 1080, 113, 2},
        {"playMenu", "", 532, 308, 1},                    {"soundMenu", "", 652, 37, 100},
    };
    // Rows are checked singly, without the arrival order that expectLaidOutInOrder would demand,
    // since the background is listed first but added last.
    for (const auto& r : rows) expectPlacement(r);
    // The menu rows have an empty picture, which expectPlacement skips, so the items are checked
    // here.
    EXPECT_EQ(picture("playItem"), "PLAY.png");
    EXPECT_EQ(picture("soundItem"), "level_SOUNDON.png");  // launch turns sound on
    // The two buttons sit at their menu's origin.
    EXPECT_EQ(node("playItem")->getPosition(), ve::Vec2(0, 0));
    EXPECT_EQ(node("soundItem")->getPosition(), ve::Vec2(0, 0));
    // The background is added last, yet drawn first.
    EXPECT_GT(node("background")->arrivalOrder(), node("soundMenu")->arrivalOrder());
    // Its z of 0 is the lowest in the table, which puts it ahead of children that arrived earlier.
    EXPECT_EQ(layer()->getChildren().front(), node("background"));
    // The cars wait wholly outside the window.
    EXPECT_GT(node("car1Sprite")->worldBoundingBox().minX(), 768.f);

    // Read without a mark: this is the full record since launch.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"mainScreenTrue", "showMore"}));
    EXPECT_TRUE(ve::LogRecorder::instance().contains("Show More called"));
    EXPECT_EQ(reportedScreens(), std::vector<std::string>{"Helloworld"});
}

TEST_F(TitleTest, SoundSwitchFromOffTurnsMusicBackOnAndBackOff) {
    auto& audio = ve::AudioEngine::instance();
    // Switch and volumes are set to off before go(), because the new title picks its sound picture
    // from this state while it is built.
    Sound_int = 0;
    audio.setMusicVolume(0.0f);
    audio.setSoundVolume(0.0f);
    go(SceneId::Title);
    ASSERT_EQ(picture("soundItem"), "level_SOUNDF.png");

    struct Step { int sound; float volume; const char* picture; };
    // Starting from off, three taps give on, off, on, so both directions are covered and the
    // switch is shown to work again after a full round.
    for (const Step& s : {Step{1, 1.0f, "level_SOUNDON.png"}, Step{0, 0.0f, "level_SOUNDF.png"},
                          Step{1, 1.0f, "level_SOUNDON.png"}}) {
        tapNode("soundItem");
        EXPECT_EQ(Sound_int, s.sound);
        EXPECT_FLOAT_EQ(audio.musicVolume(), s.volume);  // 5.0 is full volume
        EXPECT_FLOAT_EQ(audio.soundVolume(), s.volume);
        auto* item = dynamic_cast<ve::ImageItem*>(node("soundItem"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(dynamic_cast<ve::Sprite*>(item->getNormalImage())->pictureName(), s.picture);
        EXPECT_EQ(dynamic_cast<ve::Sprite*>(item->getSelectedImage())->pictureName(), s.picture);
        // The normal and pressed images are two separate sprites, so both need the new picture;
        // updating one alone would fail the checks above.
        EXPECT_NE(item->getNormalImage(), item->getSelectedImage());
    }
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_TRUE(audio.isMusicPlaying());  // the switch only changes volumes, never the track
    // One start covers the launch, the rebuilt title and all three taps.
    EXPECT_EQ(audio.musicStarts(), 1u);
}

TEST_F(TitleTest, RepeatedBackKeysStayOnTheTitle) {
    ve::Layer* title = layer();
    // The log is compared as a whole below, so the lines written at launch have to go first.
    ve::LogRecorder::instance().clear();
    markHost();
    for (int i = 0; i < 3; ++i) ve::headless::backKey();
    ve::headless::frames(2);
    EXPECT_EQ(layer(), title);
    // The parentheses make a vector of three equal entries, one getInstance call for each key
    // press.
    EXPECT_EQ(hostSinceMark(), (std::vector<std::string>(3, "getInstance")));
    std::vector<std::string> expected;
    // Each press logs its pair of lines before the next press does, giving six lines in strict
    // alternation.
    for (int i = 0; i < 3; ++i) {
        expected.push_back("Open Web View......");
        expected.push_back("Back Key Click");
    }
    EXPECT_EQ(logLines(), expected);
}

TEST_F(TitleTest, PlayOpensTheGirlSelectionAndItsBackReturnsToAFreshTitle) {
    tapNode("playItem");
    ASSERT_EQ(sceneName(), "girl1_selection");

    struct Way { const char* name; bool key; };
    for (const Way& w : {Way{"back button", false}, Way{"back key", true}}) {
        // The first pass is already on the girl selection after the play tap; the second has to go
        // back, because the first ended on the title.
        if (sceneName() != "girl1_selection") go(SceneId::GirlSelection);
        // Marker values that differ from the expected 0 and 1000, so a title that skips its reset
        // is noticed.
        lips_id = 7;
        dressupflag = 100;
        // Placed after go(), so the calls made by opening the girl selection stay out of the exact
        // comparison.
        markHost();
        if (w.key) ve::headless::backKey(); else tapNode("backButton");
        ve::headless::frame();
        EXPECT_EQ(sceneName(), "HelloWorld") << w.name;
        EXPECT_EQ(lips_id, 0) << w.name;
        EXPECT_EQ(dressupflag, 1000) << w.name;
        EXPECT_EQ(hostSinceMark(), (std::vector<std::string>{"mainScreenTrue", "showMore"})) << w.name;
    }
}

TEST_F(TitleTest, TouchesOnlyRecordTheirPointAndMissesChangeNothing) {
    ve::Layer* title = layer();
    // Each phase uses a different point and gets its own frame, so a phase that fails to record
    // leaves the previous point behind and is caught.
    ve::headless::touchAt(ve::TouchPhase::Began, {100, 900});
    ve::headless::frame();
    EXPECT_EQ(layerAs<HelloWorld>()->touchPoint, ve::Vec2(100, 900));
    ve::headless::touchAt(ve::TouchPhase::Moved, {120, 880});
    ve::headless::frame();
    EXPECT_EQ(layerAs<HelloWorld>()->touchPoint, ve::Vec2(120, 880));
    ve::headless::touchAt(ve::TouchPhase::Ended, {130, 870});
    ve::headless::frame();
    EXPECT_EQ(layerAs<HelloWorld>()->touchPoint, ve::Vec2(130, 870));
    // Just outside the play button's edge: no press.
    ve::Rect play = node("playItem")->worldBoundingBox();
    // Two units past the right edge at mid height, so the miss depends on the horizontal bound
    // alone.
    tap({play.maxX() + 2, play.midY()});
    EXPECT_EQ(layer(), title);
}

}  // namespace
