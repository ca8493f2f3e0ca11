// Start-up through the host entries, and the lifecycle around background and foreground.
#include "engine/audio.h"
#include "engine/notification.h"
#include "game/shell/AppDelegate.h"
#include "support/game_fixture.h"

namespace {

class StartupTest : public GameTest {};

TEST_F(StartupTest, LaunchRunsTheTitleWithLoopingMusicAndTheLookReset) {
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(Sound_int, 1);
    EXPECT_EQ(dressupflag, 1000);
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(eyelance_id, -1);
    auto& d = ve::Director::instance();
    EXPECT_EQ(d.getWinSize(), ve::Size(768, 1024));
    EXPECT_FALSE(d.isDepthTest());
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().front(), "winsize :  x = 768  y = 1024");
    auto& a = ve::AudioEngine::instance();
    EXPECT_EQ(a.music(), AppDelegate::kMusic);
    EXPECT_TRUE(a.isMusicPlaying());
    EXPECT_EQ(a.musicStarts(), 1u);
    EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 1.0f);  // never set at launch: the default level
}

TEST_F(StartupTest, LaterSurfaceCallsReloadWithoutRelaunching) {
    ve::Scene* before = ve::Director::instance().getRunningScene();
    velvet::surfaceReady(768, 1024);
    velvet::surfaceReady(1536, 2048);
    ve::headless::frame();
    EXPECT_EQ(ve::Director::instance().getRunningScene(), before);
    EXPECT_EQ(ve::AudioEngine::instance().musicStarts(), 1u);
    int posted = 0;
    for (auto& n : ve::NotificationCenter::instance().posted()) posted += n == "event_come_to_foreground";
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(ve::Director::instance().getWinSize(), ve::Size(768, 1024));
}

TEST_F(StartupTest, ForegroundSetsVolumesOnlyWhenSoundIsOn) {
    auto& a = ve::AudioEngine::instance();
    struct Case { int sound; float startVolume, expectVolume; };
    for (const auto& c : {Case{0, 0.0f, 0.0f}, Case{1, 1.0f, 1.0f}, Case{1, 0.0f, 1.0f}}) {
        Sound_int = c.sound;
        a.setBackgroundMusicVolume(c.startVolume);
        a.setEffectsVolume(c.startVolume);
        velvet::pause();
        EXPECT_TRUE(a.isMusicPaused());
        EXPECT_TRUE(a.areEffectsPaused());
        EXPECT_TRUE(ve::Director::instance().isAnimationStopped());
        velvet::resume();
        EXPECT_FALSE(a.isMusicPaused());
        EXPECT_FALSE(ve::Director::instance().isAnimationStopped());
        EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), c.expectVolume);
        EXPECT_FLOAT_EQ(a.getEffectsVolume(), c.expectVolume);
    }
    EXPECT_TRUE(ve::LogRecorder::instance().contains("applicationDidEnterBackground"));
    EXPECT_TRUE(ve::LogRecorder::instance().contains("applicationWillEnterForeground"));
}

TEST_F(StartupTest, ScaleMyViewReadsTextLikeAtoiAndNeverOverflows) {
    struct Case { const char* text; int n; };
    const Case cases[] = {{"41", 41},   {"  -7x", -7}, {"", 0},    {nullptr, 0},
                          {"abc", 0},   {"+12", 12},   {"\t 3 4", 3},
                          {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
                          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) {
        ve::LogRecorder::instance().clear();
        velvet::scaleMyView(c.text);
        EXPECT_EQ(logLines(), std::vector<std::string>{std::to_string(c.n) + " scale"}) << (c.text ? c.text : "null");
    }
}

}  // namespace
