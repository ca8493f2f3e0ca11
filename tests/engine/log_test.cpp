// The one log: levels and categories reach the platform output; the recorder keeps the session's
// lines only while a dumping host has turned it on, and keeps them byte for byte.
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/log.h"
#include "fixture.h"

using namespace ve;

namespace {

class LogTest : public EngineTest {
protected:
    void TearDown() override {
        setLogSink(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(LogTest, EveryLineReachesTheOutputWithItsLevelAndCategory) {
    struct Seen { LogLevel level; LogCategory category; std::string text; };
    std::vector<Seen> seen;
    setLogSink([&](const LogEntry& e) { seen.push_back({e.level, e.category, e.text}); });
    log("next %d", 3);
    logAs(LogLevel::Warning, LogCategory::Engine, "texture: \"%s\" not found", "a.png");
    logAs(LogLevel::Error, LogCategory::Platform, "audio: %s", "no device");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[0].category, LogCategory::Game);
    EXPECT_EQ(seen[0].text, "next 3");
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[1].category, LogCategory::Engine);
    EXPECT_EQ(seen[2].category, LogCategory::Platform);
    EXPECT_STREQ(levelName(seen[2].level), "error");
    EXPECT_STREQ(categoryName(seen[2].category), "platform");
}

TEST_F(LogTest, TheRecorderKeepsGameAndEngineLinesExactlyButNotPlatformLines) {
    // Quoted lines of the game, spaces and dots included, must come back unchanged.
    log("winsize :  x = %3.0f  y = %3.0f", 768.0, 1024.0);
    log("Open Web View......");
    logAs(LogLevel::Warning, LogCategory::Engine, "standins: %s line %d is not a valid entry", "x.txt", 4);
    logAs(LogLevel::Info, LogCategory::Platform, "velvet-parlor: window %dx%d", 768, 1024);
    EXPECT_EQ(LogRecorder::instance().lines(),
              (std::vector<std::string>{"winsize :  x = 768  y = 1024", "Open Web View......",
                                        "standins: x.txt line 4 is not a valid entry"}));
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
