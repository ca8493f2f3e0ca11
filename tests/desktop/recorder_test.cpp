// The session script: event lines in design units, idle frames as `frames N`, lines the runner
// follows with a frame standing for that frame.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/velvet-parlor/script_recorder.h"

using ve::desktop::ScriptRecorder;

namespace {
// A file that cannot be opened reads as "", so a missing script shows up as a failed comparison,
// not as an error here.
std::string readFile(const std::string& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
// The process id keeps test runs going on at the same time out of each other's files; `name`
// separates the tests within one process.
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / ("velvet_desktop_" + std::to_string(::getpid()) + "_" + name)).string();
}
}  // namespace

TEST(ScriptRecorder, FramesBetweenEventsAndAtTheEnd) {
    std::string path = tempPath("rec.play");
    {
        std::string why;
        auto r = ScriptRecorder::open(path, &why);
        ASSERT_TRUE(r) << why;
        r->comment("hello");
        // No step line is waiting for a frame, so these three are only counted and come out as one
        // "frames 3" ahead of the next line.
        for (int i = 0; i < 3; ++i) r->frameDone();        // idle
        r->stepLine(ScriptRecorder::touchLine("down", {532, 308}));
        r->frameDone();                                     // the frame the line stands for
        r->stepLine(ScriptRecorder::touchLine("up", {532, 308}));
        r->frameDone();
        // The frame before this one belongs to "up"; this one is left over and becomes the "frames
        // 1" written before "background".
        r->frameDone();                                     // one idle
        r->instantLine("background");                       // no frame of its own
        r->instantLine("foreground");
        r->stepLine("back");
        r->frameDone();
        // Whole coordinates are written without decimals, as in "down 532 308"; fractional ones
        // get three, so 0.5 becomes 0.500.
        r->stepLine(ScriptRecorder::touchLine("move", {0.5f, 1023.25f}));
        r->frameDone();
        for (int i = 0; i < 7; ++i) r->frameDone();
        // Idle frames and those taken by a step line both count: 3 + 1 (down) + 2 (up and one
        // idle) + 1 (back) + 1 (move) + 7 = 15.
        EXPECT_EQ(r->framesRecorded(), 15u);
        // finish() writes the trailing idle frames; the destructor does it for a forgotten call.
    }
    EXPECT_EQ(readFile(path),
              "# hello\n"
              "frames 3\n"
              "down 532 308\n"
              "up 532 308\n"
              "frames 1\n"
              "background\n"
              "foreground\n"
              "back\n"
              "move 0.500 1023.250\n"
              "frames 7\n");
    std::filesystem::remove(path);
}

TEST(ScriptRecorder, NothingAfterFinishAndAClearErrorForAnUnwritablePath) {
    std::string path = tempPath("fin.play");
    {
        auto r = ScriptRecorder::open(path, nullptr);
        ASSERT_TRUE(r);
        r->frameDone();
        r->finish();
        // These calls must leave no trace: neither "back" nor a second "frames 1" may reach the
        // finished file.
        r->stepLine("back");
        r->frameDone();
        r->finish();
    }
    EXPECT_EQ(readFile(path), "frames 1\n");
    std::filesystem::remove(path);

    std::string why;
    EXPECT_FALSE(ScriptRecorder::open("/nonexistent-folder/x.play", &why));
    EXPECT_NE(why.find("/nonexistent-folder/x.play"), std::string::npos) << why;
}

TEST(ScriptRecorder, ACommentStaysOneLineAndTheScriptTakesItsNameOnlyWhenFinished) {
    namespace fs = std::filesystem;
    std::string path = tempPath("named.play");
    // A leftover file of this name would make the check that no script exists before finish()
    // fail.
    fs::remove(path);
    std::string why;
    auto r = ScriptRecorder::open(path, &why);
    ASSERT_TRUE(r) << why;
    // A raw line break would end the comment and leave "b.play" as a script line of its own, so
    // control characters are written as visible escapes.
    r->comment("replay with: velvet-play a\nb.play\r\x1b[2J");
    r->stepLine("back");
    r->frameDone();
    EXPECT_FALSE(fs::exists(path)) << "a script that is not finished does not look like one";
    const std::string partial = r->partialPath();
    // The text is readable before finish(), so lines reach the partial file as they are recorded.
    EXPECT_EQ(readFile(partial), "# replay with: velvet-play a\\nb.play\\r\\x1b[2J\nback\n");
    EXPECT_TRUE(r->finish()) << r->error();
    EXPECT_EQ(readFile(path), "# replay with: velvet-play a\\nb.play\\r\\x1b[2J\nback\n");
    EXPECT_FALSE(fs::exists(partial));
    fs::remove(path);
}

TEST(ScriptRecorder, AWriteThatFailsIsReportedByNameAndStopsTheRecording) {
    std::string why;
    // On Linux /dev/full opens normally but refuses every write with ENOSPC, so open() succeeds
    // and the first line written is what fails.
    auto r = ScriptRecorder::open("/dev/full", &why);
    ASSERT_TRUE(r) << why;
    EXPECT_FALSE(r->failed());
    r->comment("session");
    EXPECT_TRUE(r->failed());
    EXPECT_EQ(r->error(), "cannot write /dev/full: No space left on device");
    r->stepLine("back");
    EXPECT_EQ(r->error(), "cannot write /dev/full: No space left on device");  // the first failure is kept
    EXPECT_FALSE(r->finish());
}

