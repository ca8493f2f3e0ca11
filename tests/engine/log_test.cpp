// The one log: levels and categories reach the platform output; the recorder keeps the session's
// lines (game and engine) only while a dumping host has turned it on, keeps them byte for byte,
// and never keeps a platform line, so a dump does not depend on the machine.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "fixture.h"
#include "game/shell/entries.h"
#include "game/shell/host.h"
#if defined(VELVET_HAVE_GLES2)
#include "platform/pictures/pictures.h"
#endif

using namespace ve;

namespace {

struct Seen {
    LogLevel level;
    LogCategory category;
    std::string text, printed;
};

class LogTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setLogSink([this](const LogEntry& e) { seen.push_back({e.level, e.category, e.text, printedLine(e)}); });
    }
    void TearDown() override {
        setLogSink(nullptr);
        EngineTest::TearDown();
    }
    std::vector<Seen> seen;
};

TEST_F(LogTest, EveryLineReachesTheOutputWithItsLevelAndCategory) {
    log("next %d", 3);
    logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" not found", "a.png");
    logAs(LogLevel::Error, LogCategory::Audio, "%s", "no device");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[0].category, LogCategory::Game);
    EXPECT_EQ(seen[0].text, "next 3");
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[1].category, LogCategory::Engine);
    EXPECT_EQ(seen[2].category, LogCategory::Audio);
    EXPECT_STREQ(levelName(seen[2].level), "error");
    // The category is the line's own value; only the printed form carries its name.
    EXPECT_EQ(seen[2].text, "no device");
    EXPECT_EQ(seen[2].printed, "audio: no device");
}

TEST_F(LogTest, SessionLinesPrintAsTheyStandAndPlatformLinesBehindTheirCategory) {
    struct Case { LogCategory category; const char* name; bool session; const char* printed; };
    const Case cases[] = {
        {LogCategory::Game, "game", true, "x"},           {LogCategory::Engine, "engine", true, "x"},
        {LogCategory::Render, "render", false, "render: x"}, {LogCategory::Audio, "audio", false, "audio: x"},
        {LogCategory::Http, "http", false, "http: x"},     {LogCategory::Pictures, "pictures", false, "pictures: x"},
        {LogCategory::Host, "host", false, "host: x"},
    };
    for (const auto& c : cases) {
        LogRecorder::instance().clear();
        seen.clear();
        logLine(LogLevel::Info, c.category, "x");
        EXPECT_STREQ(categoryName(c.category), c.name);
        EXPECT_EQ(sessionCategory(c.category), c.session) << c.name;
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].printed, c.printed);
        EXPECT_EQ(LogRecorder::instance().lines().size(), c.session ? 1u : 0u) << c.name;
    }
}

// Real lines of each part, each with the category it is logged under: the session's lines are in
// the dump exactly as the game and the artists know them, the machine's are only printed.
TEST_F(LogTest, EachPartLogsUnderItsOwnCategory) {
    namespace fs = std::filesystem;
    const fs::path fonts = fs::temp_directory_path() / ("velvet-log-test-fonts-" + std::to_string(::getpid()));
    fs::create_directories(fonts);
    std::ofstream(fonts / "DejaVuSans.ttf").flush();  // empty: a font file that cannot be read
    struct Case {
        const char* what;
        std::function<void()> act;
        LogCategory category;
        std::string printed;  // the whole printed line, or its start when `startOnly`
        bool startOnly;
    };
    std::vector<Case> cases = {
        {"ScaleMyView", [] { velvet::scaleMyView("41"); }, LogCategory::Game, "41 scale", false},
        {"a missing picture", [] { Sprite::create("no-such-picture.png"); }, LogCategory::Engine,
         "texture: \"no-such-picture.png\" not found, using its stand-in", false},
        {"a bad stand-in manifest line",
         [] { StandInManifest::instance().parse("nonsense\n", "bad.txt"); }, LogCategory::Engine,
         "standins: bad.txt line 1 is not a valid entry", false},
        {"a host call on a logging host", [] { LoggingHostBridge().callStatic("showMore"); }, LogCategory::Host,
         "host: showMore", false},
        {"the advertisement request", [] { LoggingHostBridge().openURL("private-unit"); }, LogCategory::Host,
         "host: openURL", false},
#if defined(VELVET_HAVE_GLES2)
        // The font folder is this machine's: its path must never reach a dump.
        {"an unreadable font file",
         [] { pictures::measureText("a", "DejaVu Sans", 20); }, LogCategory::Pictures,
         "pictures: cannot read font file \"" + (fonts / "DejaVuSans.ttf").string() + "\"", true},
#endif
    };
    ::setenv("VELVET_FONT_DIR", fonts.c_str(), 1);
    for (const auto& c : cases) {
        LogRecorder::instance().clear();
        seen.clear();
        c.act();
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_EQ(seen[0].category, c.category) << c.what;
        if (c.startOnly) EXPECT_EQ(seen[0].printed.rfind(c.printed, 0), 0u) << c.what << ": " << seen[0].printed;
        else EXPECT_EQ(seen[0].printed, c.printed) << c.what;
        const std::vector<std::string> kept = LogRecorder::instance().lines();
        if (sessionCategory(c.category)) EXPECT_EQ(kept, std::vector<std::string>{seen[0].text}) << c.what;
        else EXPECT_TRUE(kept.empty()) << c.what << ": " << kept.front();
    }
    ::unsetenv("VELVET_FONT_DIR");
    fs::remove_all(fonts);
}

TEST_F(LogTest, TheRecorderKeepsGameAndEngineLinesExactlyButNoPlatformLine) {
    // Quoted lines of the game, spaces and dots included, must come back unchanged.
    log("winsize :  x = %3.0f  y = %3.0f", 768.0, 1024.0);
    log("Open Web View......");
    logAs(LogLevel::Warning, LogCategory::Engine, "standins: %s line %d is not a valid entry", "x.txt", 4);
    logAs(LogLevel::Info, LogCategory::Render, "window %dx%d, OpenGL ES %s", 768, 1024, "3.2 Mesa");
    logAs(LogLevel::Info, LogCategory::Pictures, "found assets in %s", "/home/someone/assets");
    EXPECT_EQ(LogRecorder::instance().lines(),
              (std::vector<std::string>{"winsize :  x = 768  y = 1024", "Open Web View......",
                                        "standins: x.txt line 4 is not a valid entry"}));
    EXPECT_EQ(seen.size(), 5u);  // every line is still printed
}

TEST_F(LogTest, WithoutARecordingHostNothingIsKept) {
    // A device: the lines are printed, but neither they nor the requests pile up.
    LogRecorder::instance().stopRecording();
    HttpClient::instance().setRecording(false);
    int printed = 0;
    setLogSink([&](const LogEntry&) { ++printed; });
    for (int i = 0; i < 1000; ++i) log("scene %d", i);
    HttpRequest* req = HttpRequest::create();
    req->setUrl("");
    HttpClient::instance().send(req);
    headless::frame();
    EXPECT_EQ(printed, 1000);
    EXPECT_TRUE(LogRecorder::instance().lines().empty());
    EXPECT_TRUE(HttpClient::instance().sent().empty());

    headless::recordSession();
    log("kept");
    EXPECT_EQ(LogRecorder::instance().lines(), std::vector<std::string>{"kept"});
}

}  // namespace
