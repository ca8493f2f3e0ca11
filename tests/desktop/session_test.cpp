// The live session in-process (the game on the headless clock, no window): what reaches the
// game per frame, the exact design points, and that a recorded session replayed by velvet-play
// ends in the same state dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "assets.h"
#include "desktop_host.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "apps/velvet-parlor/script_recorder.h"
#include "platform/headless/headless.h"
#include "proc.h"
#include "session.h"
#include "setup.h"
#include "state.h"
#include "support/game_fixture.h"

using parlor::Session;
using ve::desktop::HostEvent;
using ve::desktop::HostEventKind;
namespace fs = std::filesystem;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshProcess();
        dir_ = fs::temp_directory_path() / ("velvet_session_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        session_.reset();
        recorder_.reset();
        velvet::shutdown();
        ve::headless::resetEngine();
        setHostBridge(nullptr);
        if (!dir_keep_) fs::remove_all(dir_);
    }
    // The desktop start-up on a w x h drawable, recording into script.play.
    void start(int w, int h) {
        setHostBridge(std::make_unique<parlor::DesktopHostBridge>(true));
        host::applyAssets({});
        parlor::installPictureSupport();
        recorder_ = ve::desktop::ScriptRecorder::open(path("script.play"), nullptr);
        ASSERT_TRUE(recorder_);
        session_ = std::make_unique<Session>(recorder_.get());
        velvet::libraryLoaded();
        velvet::surfaceReady(w, h);
    }
    // One pass of the desktop loop: deliver what is due, draw a frame unless in the background.
    bool frame() {
        if (!session_->beginFrame()) return false;
        velvet::renderFrame();
        session_->endFrame();
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The window's view of a design point, as a mouse at that pixel would report it.
    static HostEvent at(HostEventKind k, float dx, float dy) {
        ve::Vec2 v = ve::Director::instance().sceneToView({dx, dy});
        return HostEvent{k, std::floor(v.x), std::floor(v.y)};
    }
    void click(float dx, float dy) {
        session_->push(at(HostEventKind::TouchBegin, dx, dy));
        session_->push(at(HostEventKind::TouchEnd, dx, dy));
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::string scene() const {
        ve::Layer* l = ve::Director::instance().runningLayer();
        return l ? l->sceneClassName() : "";
    }
    // Ends the live session, replays its script with velvet-play and compares the dumps.
    void expectReplayMatches() {
        recorder_->finish();
        std::string live = play::stateDump();
        std::string replayDump = path("replay.json");
        int rc = desktoptest::run({VELVET_PLAY_EXE, "--dump", replayDump, path("script.play")}, 60, "/dev/null",
                                  path("replay.err"));
        ASSERT_EQ(rc, 0) << desktoptest::readFile(path("replay.err"));
        std::string replayed = desktoptest::readFile(replayDump);
        if (replayed != live) {
            std::ofstream(path("live.json")) << live;
            ADD_FAILURE() << "the replay ended elsewhere; script:\n"
                          << desktoptest::readFile(path("script.play")) << "\ndiff " << path("live.json") << " "
                          << replayDump;
            dir_keep_ = true;
        }
    }

    fs::path dir_;
    bool dir_keep_ = false;
    std::unique_ptr<ve::desktop::ScriptRecorder> recorder_;
    std::unique_ptr<Session> session_;
};

}  // namespace

TEST_F(SessionTest, OnePhasePerFrameAndABurstOfMotionIsOneMove) {
    start(768, 1024);
    frame();  // start-up: the title comes up, nothing is delivered
    session_->push(at(HostEventKind::TouchBegin, 100, 100));
    for (int x = 101; x <= 140; ++x) session_->push(at(HostEventKind::TouchMove, float(x), 120));
    session_->push(at(HostEventKind::TouchEnd, 140, 120));
    session_->push(HostEvent{HostEventKind::Back});
    EXPECT_EQ(session_->queued(), 4u) << "begin, one move, end, back";
    unsigned long before = ve::Director::instance().frameCount();
    frames(6);
    EXPECT_EQ(ve::Director::instance().frameCount() - before, 6u);
    EXPECT_EQ(session_->queued(), 0u);
    recorder_->finish();
    EXPECT_EQ(desktoptest::readFile(path("script.play")),
              "down 100 100\nmove 140 120\nup 140 120\nback\nframes 2\n");
    // The title's back key asks the host for its web view; the scene stays.
    EXPECT_EQ(scene(), "HelloWorld");
    EXPECT_TRUE(ve::LogRecorder::instance().contains("Back Key Click"));
}

TEST_F(SessionTest, ABurstOfClicksIsNeverMoreThanAFewFramesBehind) {
    start(768, 1024);
    frame();
    // 300 clicks in one go, far more than one phase a frame can take (main would still hold 599
    // of them after the first frame and play them back for ten seconds).
    for (int i = 0; i < 300; ++i) click(float(100 + i % 500), 700);
    ASSERT_EQ(session_->queued(), 600u);
    frame();
    EXPECT_LE(session_->queued(), Session::kMaxBacklog);
    frames(int(Session::kMaxBacklog));
    EXPECT_EQ(session_->queued(), 0u);
    // Every phase reached the game, in order, and a quiet hand gets one phase a frame again.
    recorder_->finish();
    std::istringstream script(desktoptest::readFile(path("script.play")));
    std::vector<std::string> phases;
    for (std::string line; std::getline(script, line);)
        if (line.rfind("frames", 0) != 0) phases.push_back(line);
    ASSERT_EQ(phases.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        const std::string x = std::to_string(100 + i % 500);
        EXPECT_EQ(phases[size_t(2 * i)], "down " + x + " 700");
        EXPECT_EQ(phases[size_t(2 * i + 1)], "up " + x + " 700");
    }
    click(300, 300);
    frame();
    EXPECT_EQ(session_->queued(), 1u);
    frame();
    EXPECT_EQ(session_->queued(), 0u);
}

TEST_F(SessionTest, BackgroundStopsFramesAndDropsInputUntilForeground) {
    start(768, 1024);
    frame();
    session_->push(HostEvent{HostEventKind::Background});
    session_->push(HostEvent{HostEventKind::Back});  // a key reaching a minimised window
    EXPECT_FALSE(frame());
    EXPECT_TRUE(session_->inBackground());
    EXPECT_TRUE(ve::Director::instance().framesPaused());
    unsigned long frozen = ve::Director::instance().frameCount();
    EXPECT_FALSE(frame());
    EXPECT_EQ(ve::Director::instance().frameCount(), frozen);
    session_->push(HostEvent{HostEventKind::Foreground});
    EXPECT_TRUE(frame());
    EXPECT_FALSE(ve::Director::instance().framesPaused());
    recorder_->finish();
    EXPECT_EQ(desktoptest::readFile(path("script.play")), "background\nforeground\nframes 1\n");
    EXPECT_FALSE(ve::LogRecorder::instance().contains("Back Key Click")) << "the back press was dropped";
}

TEST(SessionPoints, EveryMousePixelBecomesADesignPointTheGameGetsExactly) {
    struct Size {
        int w, h;
    } sizes[] = {{768, 1024}, {600, 800}, {546, 728}, {1536, 2048}, {1000, 1333}, {777, 1111}, {383, 511}};
    ve::Director& d = ve::Director::instance();
    d.setDesignSize(768, 1024, ve::DesignFit::ExactFit);
    for (auto s : sizes) {
        d.setFrameSize({float(s.w), float(s.h)});
        int inexact = 0, far = 0;
        // Every pixel column along a diagonal row, every pixel row along a diagonal column: the
        // axes are independent.
        auto check = [&](float px, float py) {
            ve::Vec2 plain = d.viewToScene({px, py});
            ve::Vec2 design = Session::toDesign({px, py});
            ve::Vec2 got = d.viewToScene(Session::viewFor(design));
            inexact += got.x != design.x || got.y != design.y;
            far += std::fabs(design.x - plain.x) > 1.5f || std::fabs(design.y - plain.y) > 1.5f;
            EXPECT_EQ(design.x, std::floor(design.x));
            EXPECT_EQ(design.y, std::floor(design.y));
        };
        for (int x = 0; x < s.w; ++x) check(float(x), float((x * 7) % s.h));
        for (int y = 0; y < s.h; ++y) check(float((y * 3) % s.w), float(y));
        EXPECT_EQ(inexact, 0) << s.w << "x" << s.h;
        EXPECT_EQ(far, 0) << s.w << "x" << s.h;
    }
    d.setFrameSize({768, 1024});
    ve::Vec2 p = Session::toDesign({100.4f, 200.6f});
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 823);  // 1024 - 200.6, rounded
    d.reset();
}

TEST_F(SessionTest, ARecordedSessionReplaysToTheSameDump) {
    start(600, 800);  // a scaled-down window: the script still speaks design units
    frame();
    frames(5);
    click(532, 308);  // play
    frames(12);
    ASSERT_EQ(scene(), "girl1_selection");
    click(431, 373);  // next girl; its pulse is still running when the drag starts
    frames(3);
    session_->push(at(HostEventKind::TouchBegin, 300, 600));
    frame();
    for (int i = 1; i <= 6; ++i) {
        session_->push(at(HostEventKind::TouchMove, 300.f + 20 * i, 600.f - 15 * i));
        frame();
    }
    session_->push(at(HostEventKind::TouchEnd, 420, 510));
    frames(4);
    session_->push(HostEvent{HostEventKind::Background});
    frames(3);
    session_->push(HostEvent{HostEventKind::Foreground});
    frames(2);
    session_->surfaceRecreated(600, 800);  // a lost context
    frames(2);
    session_->push(HostEvent{HostEventKind::Back});  // back to the title
    frames(8);
    ASSERT_EQ(scene(), "HelloWorld");
    click(532, 308);
    frames(10);
    click(240, 362);  // the girl: on to the activity chooser
    frames(7);        // stop mid-way through whatever that started
    EXPECT_EQ(scene(), "Level_Screen");
    expectReplayMatches();
}

TEST_F(SessionTest, GirlAndSceneFromTheCommandLineReplayToo) {
    start(768, 1024);
    session_->setGirl(3);
    session_->startScene(SceneId::LevelScreen);
    frame();  // start-up frame: the title
    EXPECT_EQ(scene(), "HelloWorld");
    frames(2);
    EXPECT_EQ(scene(), "Level_Screen");
    EXPECT_EQ(girlid, 3);
    frames(30);
    expectReplayMatches();
    recorder_.reset();
    std::string script = desktoptest::readFile(path("script.play"));
    EXPECT_EQ(script.rfind("set girlid 3\nscene Level_Screen\n", 0), 0u) << script;
}

// Without --dump the desktop game keeps no host calls (a long session must not pile them up);
// with it, each call is kept for the dump. Either way the call is printed, not logged as the game's.
TEST(DesktopHostBridge, KeepsCallsOnlyForADump) {
    for (bool dumping : {false, true}) {
        ve::LogRecorder::instance().clear();
        parlor::DesktopHostBridge bridge(dumping);
        bridge.callStatic("showMore");
        bridge.openURL("unit-1");
        const std::vector<std::string> kept = dumping ? std::vector<std::string>{"showMore", "openURL"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(bridge.calls, kept);
        EXPECT_TRUE(ve::LogRecorder::instance().lines().empty());
    }
}
