// The desktop game in a real window on a virtual X display (Xvfb), driven like a person would:
// xdotool clicks and keys, the window manager's close request, unmapping for the background.
// Skipped only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <signal.h>
#include <thread>

#include <unistd.h>

#ifdef VELVET_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "proc.h"

namespace fs = std::filesystem;
using namespace desktoptest;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!p) return false;
        rgb.assign(p, p + size_t(w) * h * 3);
        stbi_image_free(p);
        return true;
    }
    // Share of pixels whose channels all lie within `tol` of the other picture's.
    double sameShare(const Picture& o, int tol) const {
        if (w != o.w || h != o.h) return 0;
        size_t same = 0;
        for (size_t i = 0; i < rgb.size(); i += 3)
            same += std::abs(rgb[i] - o.rgb[i]) <= tol && std::abs(rgb[i + 1] - o.rgb[i + 1]) <= tol &&
                    std::abs(rgb[i + 2] - o.rgb[i + 2]) <= tol;
        return double(same) / double(size_t(w) * h);
    }
};

size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian: xdotool)";
        if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian: xvfb)";
        dir_ = fs::temp_directory_path() /
               ("velvet_window_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        stop(game_);
        display_.reset();
        if (!HasFailure() && !std::getenv("VELVET_KEEP_TEST_FILES")) fs::remove_all(dir_);
        else std::fprintf(stderr, "window test files kept in %s\n", dir_.c_str());
    }

    void openDisplay(int w, int h) {
        display_ = std::make_unique<VirtualDisplay>(w, h);
        ASSERT_TRUE(display_->available()) << display_->why();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A sanitizer build of the game checks for leaks at exit; the known ones of SDL's libraries
    // are not the game's.
    static std::string leakOptions() {
        const char* old = std::getenv("LSAN_OPTIONS");
        std::string o = "LSAN_OPTIONS=";
        if (old && *old) o += std::string(old) + ":";
        return o + "suppressions=" VELVET_SOURCE_DIR "/tests/desktop/lsan.supp:print_suppressions=0";
    }
    std::string err() const { return readFile(path("game.err")); }

    // Starts the game and waits for its title and its window.
    void launch(std::vector<std::string> args, const std::string& out = "") {
        args.insert(args.begin(), VELVET_PARLOR_EXE);
        game_ = spawn(args, {display_->env(), leakOptions()}, out.empty() ? path("game.out") : out, path("game.err"));
        ASSERT_TRUE(game_.running());
        ASSERT_TRUE(waitForText(path("game.err"), "host: scene ", 30)) << err();
        window_ = output({"xdotool", "search", "--sync", "--name", "^Velvet Parlor$"}, 20, {display_->env()});
        ASSERT_FALSE(window_.empty()) << "no window called Velvet Parlor\n" << err();
        window_ = window_.substr(0, window_.find('\n'));
        readGeometry();
    }
    void readGeometry() {
        std::string g = output({"xdotool", "getwindowgeometry", window_}, 10, {display_->env()});
        auto at = g.find("Geometry: ");
        ASSERT_NE(at, std::string::npos) << g;
        ASSERT_EQ(std::sscanf(g.c_str() + at, "Geometry: %dx%d", &winW_, &winH_), 2) << g;
    }
    void xdo(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(run(args, 20, "/dev/null", "/dev/null", {display_->env()}), 0) << args[1];
    }
    // Window pixels of a design point (768 x 1024, origin bottom left).
    std::pair<int, int> pixel(float dx, float dy) const {
        return {int(std::lround(dx * winW_ / 768.0)), int(std::lround((1024 - dy) * winH_ / 1024.0))};
    }
    void click(float dx, float dy) {
        auto [x, y] = pixel(dx, dy);
        xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    }
    void drag(float x1, float y1, float x2, float y2, int steps) {
        auto [ax, ay] = pixel(x1, y1);
        xdo({"mousemove", "--window", window_, std::to_string(ax), std::to_string(ay), "mousedown", "1"});
        settle(0.1);
        for (int i = 1; i <= steps; ++i) {
            auto [x, y] = pixel(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
            xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
            settle(0.03);
        }
        xdo({"mouseup", "1"});
    }
    void key(const std::string& k) { xdo({"key", "--window", window_, k}); }
    static void settle(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
    // Waits for the n-th line naming that scene.
    void waitScene(const std::string& name, size_t n = 1) {
        const std::string line = "host: scene " + name + "\n";
        for (int i = 0; i < 400 && countOf(err(), line) < n; ++i) settle(0.05);
        ASSERT_GE(countOf(err(), line), n) << "no scene " << name << "\n" << err();
    }
    // F12; the PNG it wrote.
    std::string screenshot() {
        size_t before = countOf(err(), "host: wrote ");
        key("F12");
        for (int i = 0; i < 200 && countOf(err(), "host: wrote ") <= before; ++i) settle(0.05);
        std::string e = err();
        size_t at = e.rfind("host: wrote ");
        if (countOf(e, "host: wrote ") <= before || at == std::string::npos) {
            ADD_FAILURE() << "F12 wrote no screenshot\n" << e;
            return {};
        }
        size_t start = at + std::strlen("host: wrote ");
        return e.substr(start, e.find('\n', start) - start);
    }
    // What the window manager's close button does: WM_DELETE_WINDOW to the window.
    void closeWindow() {
#ifdef VELVET_HAVE_X11
        Display* d = XOpenDisplay(display_->name().c_str());
        ASSERT_NE(d, nullptr);
        Window w = Window(std::stoul(window_));
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &ev);
        XFlush(d);
        XCloseDisplay(d);
#else
        kill(game_.pid, SIGTERM);  // SDL turns it into the same quit request
#endif
    }
    void expectCleanExit() {
        int rc = waitFor(game_, 30);
        EXPECT_EQ(rc, 0) << err();
        EXPECT_NE(err().find("host: quit after "), std::string::npos) << err();
    }
    // The runner's picture of a script's last shot, for comparison with the window's.
    Picture runnerShot(const std::string& script, const std::string& name) {
        std::ofstream(path(name + ".play")) << script << "shot " << name << ".png\n";
        int rc = run({VELVET_PLAY_EXE, "--shots", dir_.string(), path(name + ".play")}, 60, "/dev/null",
                     path(name + ".err"));
        Picture p;
        EXPECT_EQ(rc, 0) << readFile(path(name + ".err"));
        EXPECT_TRUE(p.load(path(name + ".png"))) << readFile(path(name + ".err"));
        return p;
    }
    void expectReplayMatches(const std::string& script, const std::string& liveDump) {
        int rc = run({VELVET_PLAY_EXE, "--dump", path("replay.json"), script}, 60, "/dev/null", path("replay.err"));
        ASSERT_EQ(rc, 0) << readFile(path("replay.err"));
        // Where picture memory sits is the host's own: the window holds it on the GPU, the
        // replay (drawing nothing) on the CPU. Everything else must be the same.
        auto withoutPictureMemory = [](std::string d) {
            return std::regex_replace(d, std::regex(R"(, "textureBytes": \{[^}]*\})"), "");
        };
        std::string live = withoutPictureMemory(readFile(liveDump));
        std::string replayed = withoutPictureMemory(readFile(path("replay.json")));
        ASSERT_FALSE(live.empty());
        ASSERT_EQ(live.find("textureBytes"), std::string::npos) << "the dump's layout changed";
        EXPECT_TRUE(live == replayed) << "the replay of " << script << " ended elsewhere than the live session:\n"
                                      << readFile(script) << "\ndiff " << liveDump << " " << path("replay.json");
    }

    fs::path dir_;
    std::unique_ptr<VirtualDisplay> display_;
    Child game_;
    std::string window_;
    int winW_ = 0, winH_ = 0;
};

}  // namespace

TEST_F(WindowTest, TitleInTheWindowThenPlayShowsTheGirlSelectionAndCloseQuits) {
    openDisplay(1280, 1280);
    launch({"--shots", dir_.string(), "--dump", path("live.json")});
    waitScene("HelloWorld");
    EXPECT_EQ(winW_, 768);
    EXPECT_EQ(winH_, 1024);
    EXPECT_NE(err().find("running without sound"), std::string::npos) << "Xvfb has no audio device\n" << err();

    std::string shot = screenshot();
    Picture title;
    ASSERT_TRUE(title.load(shot)) << shot;
    ASSERT_EQ(title.w, 768);
    ASSERT_EQ(title.h, 1024);
    // The window shows what the runner's renderer shows for the title.
    Picture expected = runnerShot("", "title");
    EXPECT_GT(title.sameShare(expected, 8), 0.99);

    // A lost context (F5 throws it away): the surface-ready path reloads every texture and the
    // title looks the same in the new context.
    key("F5");
    ASSERT_TRUE(waitForText(path("game.err"), "GL context re-created", 10)) << err();
    Picture reloaded;
    ASSERT_TRUE(reloaded.load(screenshot()));
    EXPECT_GT(reloaded.sameShare(title, 2), 0.99);

    click(532, 308);  // the play button
    waitScene("girl1_selection");
    Picture girls;
    ASSERT_TRUE(girls.load(screenshot()));
    EXPECT_LT(girls.sameShare(title, 8), 0.9) << "the screen changed";
    EXPECT_GT(girls.sameShare(runnerShot("tap 532 308\n", "girls"), 8), 0.99);

    closeWindow();
    expectCleanExit();
    std::string dump = readFile(path("live.json"));
    EXPECT_NE(dump.find("\"scene\": \"girl1_selection\""), std::string::npos) << dump.substr(0, 200);
}

TEST_F(WindowTest, ARecordedSessionReplaysToTheSameDump) {
    openDisplay(1280, 1280);
    launch({"--record", path("session.play"), "--dump", path("live.json")});
    waitScene("HelloWorld");
    settle(0.3);
    click(532, 308);                 // play
    waitScene("girl1_selection");
    click(431, 373);                 // next girl
    settle(0.3);
    drag(300, 600, 420, 500, 8);     // a drag across the screen
    settle(0.2);
    key("F5");                       // a lost GL context
    ASSERT_TRUE(waitForText(path("game.err"), "GL context re-created", 10)) << err();
    xdo({"windowunmap", window_});   // away ...
    settle(0.5);
    xdo({"windowmap", window_});     // ... and back
    settle(0.5);
    key("Escape");                   // back to the title
    waitScene("HelloWorld", 2);
    click(532, 308);
    waitScene("girl1_selection", 2);
    click(240, 362);                 // this girl: on to the activities
    waitScene("Level_Screen");
    settle(0.15);
    closeWindow();
    expectCleanExit();

    std::string script = readFile(path("session.play"));
    for (const char* line : {"down 532 308", "up 532 308", "move ", "surface 768 1024", "background\n",
                             "foreground\n", "back\n", "frames "})
        EXPECT_NE(script.find(line), std::string::npos) << line << " missing from\n" << script;
    expectReplayMatches(path("session.play"), path("live.json"));
}

TEST_F(WindowTest, ASmallScreenGetsAScaledWindowThatCanBeResized) {
    openDisplay(1024, 768);  // a landscape screen lower than the design
    launch({"--record", path("session.play"), "--dump", path("live.json")});
    waitScene("HelloWorld");
    EXPECT_EQ(winW_, 576);   // 768 x 1024 scaled by 768 / 1024
    EXPECT_EQ(winH_, 768);
    click(532, 308);
    waitScene("girl1_selection");

    xdo({"windowsize", window_, "450", "600"});
    settle(0.5);
    readGeometry();
    ASSERT_EQ(winW_, 450);
    ASSERT_EQ(winH_, 600);
    // The design space stretched over the new size: the same button is found where it now is.
    click(431, 373);
    settle(0.3);
    click(240, 362);
    waitScene("Level_Screen");
    closeWindow();
    expectCleanExit();
    expectReplayMatches(path("session.play"), path("live.json"));
}

// A dump that cannot be written ends the game non-zero, naming it. A line break in the record's
// name stays inside the script's comment, so the recording still replays.
TEST_F(WindowTest, AnUnwritableDumpEndsTheGameNonZeroAndARecordNameWithALineBreakStillReplays) {
    openDisplay(1280, 1280);
    const std::string record = path("two\nlines.play");
    launch({"--record", record, "--dump", "-"}, "/dev/full");
    waitScene("HelloWorld");
    click(532, 308);
    waitScene("girl1_selection");
    closeWindow();
    EXPECT_EQ(waitFor(game_, 30), 1) << err();
    EXPECT_NE(err().find("cannot write the dump to standard output: No space left on device"), std::string::npos)
        << err();
    std::string script = readFile(record);
    EXPECT_EQ(script.rfind("# velvet-parlor session; replay with: velvet-play ", 0), 0u) << script;
    EXPECT_NE(script.find("two\\nlines.play\n"), std::string::npos) << script;
    EXPECT_NE(script.find("down 532 308\n"), std::string::npos) << script;
    int rc = run({VELVET_PLAY_EXE, record}, 60, "/dev/null", path("replay.err"));
    EXPECT_EQ(rc, 0) << readFile(path("replay.err"));
}

// A record that runs into a full disk during the session (here a file-size limit of 512 bytes on
// the game alone) stops with one line, leaves no cut script, and the game ends non-zero at quit.
TEST_F(WindowTest, ARecordThatRunsOutOfRoomStopsLeavesNoScriptAndEndsTheGameNonZero) {
    openDisplay(1280, 1280);
    const std::string record = path("s.play");
    // The limit holds in the subshell only; its output and exit code reach game.err through cat.
    const std::string cmd = std::string("( (ulimit -f 1; exec \"$0\" --record \"$1\"); echo \"exit code $?\" ) 2>&1 | cat");
    game_ = spawn({"sh", "-c", cmd, VELVET_PARLOR_EXE, record}, {display_->env(), leakOptions()}, path("game.err"),
                  path("game.err"));
    ASSERT_TRUE(waitForText(path("game.err"), "host: scene ", 30)) << err();
    window_ = output({"xdotool", "search", "--sync", "--name", "^Velvet Parlor$"}, 20, {display_->env()});
    ASSERT_FALSE(window_.empty()) << err();
    window_ = window_.substr(0, window_.find('\n'));
    readGeometry();
    for (int i = 0; i < 6 && err().find("the recording stopped") == std::string::npos; ++i) {
        drag(200, 300, 600, 700, 12);
        settle(0.2);
    }
    EXPECT_NE(err().find("cannot write " + record + ": File too large: the recording stopped"), std::string::npos)
        << err();
    closeWindow();
    EXPECT_TRUE(waitForText(path("game.err"), "exit code ", 30)) << err();
    EXPECT_NE(err().find("exit code 1"), std::string::npos) << err();
    EXPECT_FALSE(fs::exists(record));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".partial-"), std::string::npos) << e.path();
}

