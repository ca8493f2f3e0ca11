// Start-up through the host entries, the reload path of later surfaces, background and
// foreground, the host's ScaleMyView and settings, and the entries that drive the game.
#include <cstdlib>
#include <thread>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/notification.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameLayer.h"
#include "game/shell/settings.h"
#include "support/game_fixture.h"

namespace {

// Every call that reaches the audio backend, as text.
class RecordingAudio : public ve::AudioBackend {
public:
    // The vector is borrowed, not owned, so it must outlive this backend. The fixture below passes
    // its own member and takes the backend out again in TearDown, while that member still exists.
    explicit RecordingAudio(std::vector<std::string>* out) : out_(out) {}
    void playMusic(const std::string& f, bool loop) override { out_->push_back("playMusic " + f + (loop ? " loop" : "")); }
    void pauseMusic() override { out_->push_back("pauseMusic"); }
    void resumeMusic() override { out_->push_back("resumeMusic"); }
    void stopMusic() override { out_->push_back("stopMusic"); }
    void setMusicVolume(float v) override { out_->push_back("musicVolume " + fmt(v)); }
    // The second flag does not appear in the text, and every sound gets the same number, 1, so a
    // test can tell effects apart by file name only.
    unsigned playSound(const std::string& f, bool) override { out_->push_back("playSound " + f); return 1; }
    void pauseSounds() override { out_->push_back("pauseSounds"); }
    void resumeSounds() override { out_->push_back("resumeSounds"); }
    void stopSounds() override { out_->push_back("stopSounds"); }
    void setSoundVolume(float v) override { out_->push_back("effectsVolume " + fmt(v)); }

private:
    // One decimal keeps the expected strings stable: a volume of 1 reads "1.0". snprintf cuts off
    // longer text instead of running past the 16 bytes.
    static std::string fmt(float v) { char b[16]; std::snprintf(b, sizeof b, "%.1f", v); return b; }
    std::vector<std::string>* out_;
};

// Counts what the director asks of its renderer.
class CountingRenderer : public ve::Renderer {
public:
    // Nothing is drawn. The count shows whether the director asked for a picture at all, which it
    // does not do for a frame equal to the last one.
    void drawFrame(const ve::RenderQueue&) override { ++frames; }
    void reloadAll() override { ++reloads; }
    int frames = 0, reloads = 0;
};

// The process before the host's first surface: nothing launched yet.
class FreshProcessTest : public ::testing::Test {
protected:
    // The recording backend goes in before any surface is announced, so that the music start made
    // during launch is already captured. Loading the library does not launch the game; only the
    // first surfaceReady does.
    void SetUp() override {
        freshProcess();
        ve::AudioEngine::instance().setBackend(std::make_unique<RecordingAudio>(&audio));
        velvet::libraryLoaded();
    }
    // A test may have set a renderer that lives on its own stack, and that object is gone by now,
    // so the pointer is dropped before shutdown and the engine reset run. The audio backend goes
    // last: calls made during the shutdown still land in the audio member, which is destroyed only
    // after this method.
    void TearDown() override {
        ve::Director::instance().setRenderer(nullptr);
        velvet::setGraphicsReloader(nullptr);
        velvet::shutdown();
        ve::headless::resetEngine();
        ve::AudioEngine::instance().setBackend(nullptr);
    }
    // This is a reference to the recorder's live list, not a snapshot. A test that wants to
    // compare before and after has to store the size or copy the lines first.
    const std::vector<std::string>& logLines() const { return ve::LogRecorder::instance().lines(); }
    // With no running layer, as before the first launch, the name is an empty string, so callers
    // can compare it without a null check.
    std::string sceneName() const {
        ve::Layer* l = ve::Director::instance().runningLayer();
        return l ? l->sceneClassName() : "";
    }
    std::vector<std::string> audio;
};

TEST_F(FreshProcessTest, LaunchConfiguresTheDirectorRunsTheTitleAndStartsTheMusicOnce) {
    velvet::surfaceReady(768, 1024);
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(velvet::applicationObjectsCreated(), 1);
    EXPECT_NE(ve::Application::current(), nullptr);
    EXPECT_TRUE(ve::DrawingSurface::instance().isAttached());
    EXPECT_EQ(Sound_int, 1);
    EXPECT_EQ(dressupflag, 1000);
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(eyelance_id, -1);
    auto& d = ve::Director::instance();
    EXPECT_EQ(d.windowSize(), ve::Size(768, 1024));
    EXPECT_DOUBLE_EQ(d.frameInterval(), 1.0 / 60);
    ASSERT_FALSE(logLines().empty());
    EXPECT_EQ(logLines().front(), "winsize :  x = 768  y = 1024");
    // Started once with looping on, and no volume set: it plays at the default level.
    EXPECT_EQ(audio, std::vector<std::string>{"playMusic sound 1 (bg_sound) (2).mp3 loop"});
    auto& a = ve::AudioEngine::instance();
    EXPECT_EQ(a.music(), GameApp::kMusic);
    EXPECT_TRUE(a.isMusicPlaying());
    EXPECT_FLOAT_EQ(a.musicVolume(), 1.0f);
}

// 1080 x 2400 has a different shape from 768 x 1024 (0.45 against 0.75), so a layout derived from
// the surface would show up here as another window size or as a layer scale other than 1.
TEST_F(FreshProcessTest, TheWindowIsTheDesignSizeWhateverTheSurface) {
    velvet::surfaceReady(1080, 2400);
    ve::headless::frame();
    EXPECT_EQ(ve::Director::instance().windowSize(), ve::Size(768, 1024));
    EXPECT_EQ(logLines().front(), "winsize :  x = 768  y = 1024");
    auto* l = dynamic_cast<GameLayer*>(ve::Director::instance().runningLayer());
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(l->scaleY, 1.0f);
}

// A missing area does not stop the launch: the title still runs, on the default frame size. Both
// zero and negative sides count as no area.
TEST_F(FreshProcessTest, ASurfaceWithoutAreaIsLoggedAndTheFrameSizeKept) {
    velvet::surfaceReady(0, -5);
    ve::headless::frame();
    ASSERT_GE(logLines().size(), 2u);
    EXPECT_EQ(logLines()[0], "surface 0 x -5 has no drawable area; keeping 768 x 1024");
    EXPECT_EQ(logLines()[1], "winsize :  x = 768  y = 1024");
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(ve::Director::instance().getFrameSize(), ve::Size(768, 1024));
    velvet::surfaceReady(1536, 2048);
    // One bad side is enough to refuse the surface. After a good surface the size kept is that
    // last good one, 1536 x 2048, and not the 768 x 1024 the process began with.
    velvet::surfaceReady(-1, 100);
    EXPECT_EQ(ve::Director::instance().getFrameSize(), ve::Size(1536, 2048));
    EXPECT_EQ(velvet::applicationObjectsCreated(), 1);
}

// The host may call any entry before its first surface. The last check matters most: a pause that
// took effect this early would leave the director paused when the game launches.
TEST_F(FreshProcessTest, EntriesBeforeTheFirstSurfaceDoNothing) {
    velvet::pause();
    velvet::resume();
    velvet::backKey();
    const int id = 1;
    const float x = 10, y = 10;
    velvet::touchesBegin(1, &id, &x, &y);
    velvet::renderFrame();
    EXPECT_FALSE(velvet::hasLaunched());
    EXPECT_EQ(ve::Application::current(), nullptr);
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(audio.empty());
    EXPECT_FALSE(ve::Director::instance().framesPaused());
}

TEST_F(FreshProcessTest, LaterSurfacesReloadGraphicsStateOnly) {
    CountingRenderer renderer;
    ve::Director::instance().setRenderer(&renderer);
    // Being static, the counter can be changed by a lambda without captures and stays valid until
    // TearDown removes the reloader. It is set to 0 separately because a static keeps its value
    // when the test is repeated in one process.
    static int reloads;
    reloads = 0;
    velvet::setGraphicsReloader([] { ++reloads; });
    int notices = 0;
    // A marker that is never dereferenced. It is neither null nor a real object, so finding null
    // later proves that the notice arrived and carried no object.
    ve::Ref* noticeObject = reinterpret_cast<ve::Ref*>(1);
    ve::NoticeBoard::instance().subscribe(this, "event_come_to_foreground", [&](ve::Ref* o) {
        ++notices;
        noticeObject = o;
    });
    velvet::surfaceReady(768, 1024);
    ve::headless::frame();
    // The first surface launches the game and is not treated as a reload, so neither the reloader
    // nor the foreground notice has fired yet.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(notices, 0);
    ve::Application* app = ve::Application::current();
    ve::Layer* title = ve::Director::instance().runningLayer();
    // These values differ from what a launch leaves behind; a launch sets Sound_int to 1, for
    // example. A second launch by mistake would therefore be visible in the checks below.
    Sound_int = 0;
    girlid = 3;
    lips_id = 4;
    audio.clear();
    // The title is still: a frame equal to the last one is not drawn again...
    ve::headless::frame();
    int drawn = renderer.frames;
    ve::headless::frame();
    EXPECT_EQ(renderer.frames, drawn);
    size_t logged = logLines().size();

    // Two surfaces arrive before a single frame. Reloads and notices are counted per surface,
    // giving 2 each, while the redraw happens once, in the frame that follows.
    velvet::surfaceReady(768, 1024);
    velvet::surfaceReady(1536, 2048);
    ve::headless::frame();

    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(renderer.reloads, 2);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(noticeObject, nullptr);
    // ...but after a new surface it is: the new context holds no picture yet.
    EXPECT_EQ(renderer.frames, drawn + 1);
    EXPECT_EQ(ve::Application::current(), app);
    EXPECT_EQ(velvet::applicationObjectsCreated(), 1);
    EXPECT_EQ(ve::Director::instance().runningLayer(), title);  // nothing rebuilt
    EXPECT_TRUE(audio.empty());                                     // the music is not restarted
    EXPECT_EQ(logLines().size(), logged);                           // no second launch
    EXPECT_EQ(Sound_int, 0);
    EXPECT_EQ(girlid, 3);
    EXPECT_EQ(lips_id, 4);
    // Touches now arrive in the new surface's pixels.
    EXPECT_EQ(ve::Director::instance().windowSize(), ve::Size(768, 1024));
    // View pixels count down from the top and scene units count up from the bottom. The surface is
    // twice the design size, so its bottom right corner (1536, 2048) becomes (1536 / 2, (2048 -
    // 2048) / 2) = (768, 0).
    EXPECT_EQ(ve::Director::instance().viewToScene({1536, 2048}), ve::Vec2(768, 0));
    // The subscribed lambda refers to local variables of this test, so it has to be gone before
    // they are.
    ve::NoticeBoard::instance().unsubscribeAll(this);
}

// Going to the background pauses music and effects whatever the sound setting. Coming back resumes
// both, but touches the volumes only when Sound_int is 1, so a player who switched the sound off
// does not get it back by switching apps.
TEST_F(FreshProcessTest, BackgroundPausesAudioAndForegroundSetsVolumesOnlyWithSoundOn) {
    velvet::surfaceReady(768, 1024);
    ve::headless::frame();
    struct Case { int sound; std::vector<std::string> resume; };
    const Case cases[] = {
        {0, {"resumeMusic", "resumeSounds"}},
        {1, {"resumeMusic", "resumeSounds", "musicVolume 1.0", "effectsVolume 1.0"}},
        {1, {"resumeMusic", "resumeSounds", "musicVolume 1.0", "effectsVolume 1.0"}},  // set again
    };
    auto& a = ve::AudioEngine::instance();
    a.setMusicVolume(0.0f);  // as a sound switch turned off would leave them
    a.setSoundVolume(0.0f);
    for (const Case& c : cases) {
        Sound_int = c.sound;
        // The list is emptied before the pause and again before the resume, so each comparison
        // sees the calls of one step only, without the two volume calls made above or those of the
        // previous case.
        audio.clear();
        ve::LogRecorder::instance().clear();
        velvet::pause();
        EXPECT_EQ(audio, (std::vector<std::string>{"pauseMusic", "pauseSounds"}));
        EXPECT_TRUE(ve::Director::instance().framesPaused());
        audio.clear();
        velvet::resume();
        EXPECT_EQ(audio, c.resume) << "sound " << c.sound;
        EXPECT_FALSE(ve::Director::instance().framesPaused());
        EXPECT_EQ(logLines(), (std::vector<std::string>{"applicationDidEnterBackground", "applicationWillEnterForeground"}));
    }
    // With sound off, a round trip leaves the volume where the last case put it, at 1.0. The start
    // count stays at 1 because resuming continues the music and does not play it anew.
    Sound_int = 0;
    velvet::pause();
    velvet::resume();
    EXPECT_FLOAT_EQ(a.musicVolume(), 1.0f);  // 5.0 from the last foreground, clamped
    EXPECT_EQ(a.musicStarts(), 1u);
}

// Unlike the fixture above, this one begins with the game already launched and the title on
// screen.
class LifecycleTest : public GameTest {};

TEST_F(LifecycleTest, TheBackgroundFreezesTimeAndTheForegroundGoesOnWithoutAJump) {
    go(SceneId::Bath);
    ve::Layer* bath = layer();
    ve::Node* mover = ve::Node::create();
    bath->addChild(mover);
    // The move covers 120 units in one second, or 2 units per frame at 60 frames a second. The
    // tolerance of 0.5 used below is smaller than one frame's step, so even a single stray frame
    // would fail the test.
    mover->runAction(ve::MoveTo::create(1.0f, {120, 0}));
    ve::headless::frames(15);  // a quarter of the move
    const float quarter = mover->getPosition().x;
    EXPECT_NEAR(quarter, 30, 0.5);
    girlid = 2;
    lips_id = 5;
    for (int cycle = 0; cycle < 3; ++cycle) {
        unsigned long drawn = ve::Director::instance().frameCount();
        double time = ve::Director::instance().totalTime();
        velvet::pause();
        // 120 frames are two seconds, longer than the 0.75 seconds the move still needs. If paused
        // frames counted, the mover would already be at its target.
        ve::headless::frames(120);
        EXPECT_EQ(ve::Director::instance().frameCount(), drawn);
        EXPECT_DOUBLE_EQ(ve::Director::instance().totalTime(), time);
        EXPECT_FLOAT_EQ(mover->getPosition().x, quarter);
        velvet::resume();
    }
    ve::headless::frames(15);
    EXPECT_NEAR(mover->getPosition().x, 60, 0.5);  // half way: no time passed in the background
    EXPECT_EQ(layer(), bath);
    EXPECT_EQ(girlid, 2);
    EXPECT_EQ(lips_id, 5);
    EXPECT_EQ(ve::AudioEngine::instance().musicStarts(), 1u);
}

// The delta is in seconds. Without an argument the step is the director's frame interval, 1/60.
TEST_F(LifecycleTest, RenderFrameAdvancesByItsDeltaOrTheAnimationInterval) {
    auto& d = ve::Director::instance();
    double t = d.totalTime();
    velvet::renderFrame(0.25);
    EXPECT_DOUBLE_EQ(d.totalTime(), t + 0.25);
    velvet::renderFrame();
    EXPECT_NEAR(d.totalTime(), t + 0.25 + 1.0 / 60, 1e-6);
}

// A layer that records every touch it is given: phase, id and scene location.
class TouchProbe : public ve::Layer {
public:
    bool init() override {
        setTouchInput(true);
        return true;
    }
    void onTouchesBegan(const ve::TouchSet& t) override { note("began", t); }
    void onTouchesMoved(const ve::TouchSet& t) override { note("moved", t); }
    void onTouchesEnded(const ve::TouchSet& t) override { note("ended", t); }
    void onTouchesCancelled(const ve::TouchSet& t) override { note("cancelled", t); }
    static TouchProbe* create() { return ve::createLayer<TouchProbe>(); }
    std::vector<std::string> seen;

private:
    // Each touch in the set gets its own entry, so one call with two fingers adds two lines. The
    // text is made at once, which leaves no need to keep the touch objects after the callback.
    void note(const char* phase, const ve::TouchSet& set) {
        for (ve::Touch* t : set) {
            char b[64];
            std::snprintf(b, sizeof b, "%s %d (%.0f, %.0f)", phase, t->getID(), t->getLocation().x, t->getLocation().y);
            seen.emplace_back(b);
        }
    }
};

// The surface is twice the design size and the y axis is flipped, so (768, 512) arrives as (768 /
// 2, (2048 - 512) / 2) = (384, 768), and (2, 2046) arrives as (1, 1).
TEST_F(FreshProcessTest, TouchesArriveInViewPixelsWithTheirIds) {
    velvet::surfaceReady(1536, 2048);
    ve::headless::frame();
    ve::Scene* s = ve::sceneWith<TouchProbe>();
    ve::Director::instance().replace(s);
    ve::headless::frame();
    auto* probe = dynamic_cast<TouchProbe*>(ve::Director::instance().runningLayer());
    ASSERT_NE(probe, nullptr);
    const int ids[] = {4, 9};
    const float xs[] = {768, 0}, ys[] = {512, 2048};
    const float xs2[] = {1536, 2}, ys2[] = {0, 2046};
    velvet::touchesBegin(2, ids, xs, ys);
    velvet::touchesMove(2, ids, xs2, ys2);
    velvet::touchesEnd(1, ids, xs2, ys2);
    // Advancing each pointer by one passes only the second finger: id 9 at (2, 2046).
    velvet::touchesCancel(1, ids + 1, xs2 + 1, ys2 + 1);
    velvet::touchesBegin(0, ids, xs, ys);         // nothing
    velvet::touchesBegin(2, nullptr, xs, ys);     // nothing
    velvet::touchesMove(1, ids, xs, ys);          // id 4 has ended: ignored
    velvet::renderFrame();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"began 4 (384, 768)", "began 9 (0, 0)", "moved 4 (768, 1024)",
                                                     "moved 9 (1, 1)", "ended 4 (768, 1024)", "cancelled 9 (1, 1)"}));
    velvet::backKey();  // a layer without back-key input is not asked
    velvet::renderFrame();
    EXPECT_EQ(ve::Director::instance().runningLayer(), probe);
}

// The reader skips leading white space, takes at most one sign directly followed by digits, and
// stops at the first other character, so "  -7x" gives -7 and "- 5" gives 0. Values outside the
// int range stick to its nearest end. Null reads as 0.
TEST_F(LifecycleTest, ScaleMyViewReadsTextLikeAtoiAndNeverOverflows) {
    struct Case { const char* text; int n; };
    const Case cases[] = {{"41", 41},   {"  -7x", -7}, {"", 0},    {nullptr, 0},
                          {"abc", 0},   {"+12", 12},   {"\t\n\v\f\r 3 4", 3}, {"- 5", 0}, {"--5", 0},
                          {"007", 7},   {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
                          {"2147483647", 2147483647}, {"2147483648", 2147483647},
                          {"-2147483648", -2147483647 - 1}, {"-2147483649", -2147483647 - 1}};
    ve::Layer* before = layer();
    size_t calls = hostCalls().size();
    for (const auto& c : cases) {
        ve::LogRecorder::instance().clear();
        velvet::scaleMyView(c.text);
        EXPECT_EQ(logLines(), std::vector<std::string>{std::to_string(c.n) + " scale"}) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(layer(), before);
    EXPECT_EQ(hostCalls().size(), calls);
}

// Each thread logs only its own number, 50 times. Finding exactly 50 whole lines per number shows
// that none was lost or mixed with another while frames were running.
TEST_F(LifecycleTest, ScaleMyViewMayComeFromOtherThreadsWhileFramesRun) {
    ve::LogRecorder::instance().clear();
    std::vector<std::thread> hosts;
    for (int t = 0; t < 4; ++t)
        hosts.emplace_back([t] {
            for (int i = 0; i < 50; ++i) velvet::scaleMyView(std::to_string(t).c_str());
        });
    for (int f = 0; f < 20; ++f) ve::headless::frame();
    // The threads must have ended before the log is read, because logLines gives access to the
    // live list.
    for (auto& h : hosts) h.join();
    int counts[4] = {};
    for (const auto& l : logLines())
        for (int t = 0; t < 4; ++t) counts[t] += l == std::to_string(t) + " scale";
    for (int t = 0; t < 4; ++t) EXPECT_EQ(counts[t], 50) << t;
}

// Setting names are matched exactly, including case. An unknown or empty name is refused with
// false and, as the checks after it show, leaves the stored values alone.
TEST_F(LifecycleTest, SettingsComeFromTheSetterOrTheEnvironment) {
    EXPECT_TRUE(velvet::setSetting("analytics-endpoint", "http://127.0.0.1:9/collect"));
    EXPECT_TRUE(velvet::setSetting("tracking-id", "T-1"));
    EXPECT_TRUE(velvet::setSetting("ad-unit", "unit-1"));
    EXPECT_FALSE(velvet::setSetting("Tracking-Id", "x"));
    EXPECT_FALSE(velvet::setSetting("", "x"));
    EXPECT_EQ(gameSettings().analyticsEndpoint, "http://127.0.0.1:9/collect");
    EXPECT_EQ(gameSettings().trackingId, "T-1");
    EXPECT_EQ(gameSettings().adUnit, "unit-1");
    // The environment fills only what no flag or setter set; a setting given as nothing stays
    // empty (a flag "--ad-unit ''" turns off what the environment holds).
    gameSettings() = GameSettings{};
    // This covers the three situations at once: the tracking id is set to a value, the ad unit is
    // set to nothing, and the endpoint is not set at all. Only the endpoint may take its value
    // from the environment.
    EXPECT_TRUE(velvet::setSetting("tracking-id", "T-1"));
    EXPECT_TRUE(velvet::setSetting("ad-unit", ""));
    setenv("VELVET_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/env", 1);
    setenv("VELVET_TRACKING_ID", "from-env", 1);
    setenv("VELVET_AD_UNIT", "unit-env", 1);
    readSettingsFromEnvironment();
    EXPECT_EQ(gameSettings().analyticsEndpoint, "http://127.0.0.1:9/env");
    EXPECT_EQ(gameSettings().trackingId, "T-1");
    EXPECT_EQ(gameSettings().adUnit, "");
    // The environment belongs to the whole process, so the variables are removed to keep them from
    // reaching later tests.
    unsetenv("VELVET_ANALYTICS_ENDPOINT");
    unsetenv("VELVET_TRACKING_ID");
    unsetenv("VELVET_AD_UNIT");
    gameSettings() = GameSettings{};
}

// The desktop bridge prints each host call under the Host category, which the sink sees but the
// recorder's list does not include. The ad unit's value must not appear in any printed line, even
// though openURL is called while it is set.
TEST_F(LifecycleTest, TheDesktopsLoggingBridgeLogsAndRecordsEachCall) {
    setHostBridge(std::make_unique<LoggingHostBridge>());
    gameSettings().adUnit = "private-unit-id";
    std::vector<std::string> printed, hostLines;
    ve::setLogSink([&](const ve::LogEntry& e) {
        printed.push_back(ve::printedLine(e));
        if (e.category == ve::LogCategory::Host) hostLines.push_back(ve::printedLine(e));
    });
    ve::LogRecorder::instance().clear();
    go(SceneId::GirlSelection);
    ve::headless::backKey();  // to the title
    // The sink writes to two local vectors, so it is removed before this test ends and they go
    // away.
    ve::setLogSink(nullptr);
    ASSERT_NE(recordingHostBridge(), nullptr);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"mainScreenFalse", "openURL", "mainScreenTrue", "showMore"}));
    EXPECT_EQ(hostLines, (std::vector<std::string>{"host: mainScreenFalse", "host: openURL", "host: mainScreenTrue",
                                                   "host: showMore"}));
    // The calls are the dump's "host" list; the session's log is the same as with any other host.
    for (const auto& l : logLines()) EXPECT_EQ(l.find("openURL"), std::string::npos) << l;
    EXPECT_TRUE(ve::LogRecorder::instance().contains("Show More called"));
    for (const auto& l : printed) EXPECT_EQ(l.find("private-unit-id"), std::string::npos) << l;
    gameSettings() = GameSettings{};
}

}  // namespace
