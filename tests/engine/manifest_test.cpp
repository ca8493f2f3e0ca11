// Stand-in manifests are outside input: every number is range-checked, only regular files of a
// bounded size are read, and each refusal is one log line naming the file (and line).
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/fixture.h"
#include "engine/log.h"
#include "engine/standins.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

// Feeds manifest text and a folder of awkward files to a StandInManifest, then checks both the
// entries it ends up with and the exact session lines it logged. Two tests hand text to parse(),
// the last goes through loadDirectory(). The manifests are local objects, but LogRecorder is
// shared by the whole process, so it is cleared before each load whose lines are compared.
class ManifestTest : public EngineTest {};

TEST_F(ManifestTest, NumbersOutOfBoundsRefuseTheirLineWithTheReason) {
    struct Case { const char* line; const char* log; };
    // Text that does not parse, a number beyond int's range and a backwards range get the bare
    // refusal; numbers that parse but break a bound get the reason as well. The second range is
    // one picture over the limit: 2147483647 - 2147473647 + 1 = 10001. The first spans 4000000001
    // numbers, more than a 32-bit int can count.
    const Case cases[] = {
        {"wide_%d.png 8x8 range=-2000000000..2000000000", "line 1 is not a valid entry: range -2000000000..2000000000 names more than 10000 pictures"},
        {"top_%d.png 8x8 range=2147473647..2147483647", "line 1 is not a valid entry: range 2147473647..2147483647 names more than 10000 pictures"},
        {"huge.png 99999999999x4", "line 1 is not a valid entry"},
        {"big.png 4097x10", "line 1 is not a valid entry: size 4097x10 is not within 1..4096"},
        {"zero.png 0x10", "line 1 is not a valid entry: size 0x10 is not within 1..4096"},
        {"far.png 8x8 rect=2000000000,0,4,4", "line 1 is not a valid entry: rect 2000000000,0,4,4 reaches past 4096 pixels"},
        {"wider.png 8x8 rect=0,0,-2147483648,4", "line 1 is not a valid entry: rect 0,0,-2147483648,4 reaches past 4096 pixels"},
        {"tail.png 64x64junk", "line 1 is not a valid entry"},
        {"rtail.png 8x8 rect=1,2,3,4,5", "line 1 is not a valid entry"},
        {"colour.png 8x8 color=#12345g", "line 1 is not a valid entry"},
        {"backwards_%d.png 8x8 range=5..1", "line 1 is not a valid entry"},
    };
    for (const auto& c : cases) {
        StandInManifest m;
        LogRecorder::instance().clear();
        m.parse(c.line, "m.txt");
        EXPECT_TRUE(m.entries().empty()) << c.line;
        EXPECT_EQ(LogRecorder::instance().lines(), std::vector<std::string>{std::string("standins: m.txt ") + c.log}) << c.line;
    }
    // The edges themselves are fine: the largest size, a range of exactly the limit, one ending at INT_MAX.
    StandInManifest m;
    LogRecorder::instance().clear();
    // The last range has to stop at INT_MAX without stepping past it, where a signed int would
    // overflow.
    m.parse("max.png 4096x4096 rect=-4096,0,4096,4096\nr_%d.png 4x4 range=1..10000\nend_%d.png 4x4 range=2147483646..2147483647\n",
            "m.txt");
    EXPECT_TRUE(LogRecorder::instance().lines().empty());
    // One picture, plus 10000 from r_, plus 2 from end_.
    EXPECT_EQ(m.entries().size(), 10003u);
    ASSERT_NE(m.find("end_2147483647.png"), nullptr);
    EXPECT_EQ(m.find("max.png")->rx, -4096);
}

TEST_F(ManifestTest, AllManifestsTogetherHoldABoundedNumberOfPictures) {
    StandInManifest m;
    std::string text;
    // With room for 100000 pictures this makes 100000 / 10000 + 1 = 11 lines: ten fill the
    // manifest exactly, and the eleventh must be refused whole.
    const int lines = int(StandInManifest::kMaxEntries / 10000) + 1;
    // Each line has its own prefix, so no two lines expand to the same name.
    for (int i = 0; i < lines; ++i) text.append("p").append(std::to_string(i)).append("_%d.png 4x4 range=1..10000\n");
    LogRecorder::instance().clear();
    m.parse(text, "many.txt");
    EXPECT_EQ(m.entries().size(), StandInManifest::kMaxEntries);
    EXPECT_EQ(LogRecorder::instance().lines(),
              std::vector<std::string>{std::string("standins: many.txt line ").append(std::to_string(lines)).append(
                  " is not a valid entry: the manifests would hold more than 100000 pictures")});
}

TEST_F(ManifestTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    const fs::path dir = fs::temp_directory_path() / ("velvet_manifests_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The leading letters give the order of the log lines expected below. Directory iteration has
    // no specified order, so the load must go by name for them to match.
    std::ofstream(dir / "a_good.txt") << "good.png 10x20\n";
    ASSERT_EQ(::mkfifo((dir / "b_pipe.txt").c_str(), 0644), 0);
    // Reading this link's target would never reach an end of file.
    fs::create_symlink("/dev/zero", dir / "c_zero.txt");
    {
        std::ofstream big(dir / "d_big.txt");
        // The 14 bytes of a valid entry push the file just over the limit; finding no big.png
        // later shows that the file was not read even in part.
        big << "big.png 10x10\n" << std::string(StandInManifest::kMaxFileBytes, '#');
    }
    fs::create_directories(dir / "e_folder.txt");
    // Comes after every refused entry, so finding it shows that a refusal does not end the load.
    std::ofstream(dir / "f_later.txt") << "later.png 30x40\n";
    // Were the pipe opened for reading, the load would wait for a writer: this one comes by after
    // a while and closes at once, so such a load ends (with nothing read) instead of hanging.
    std::atomic<bool> loaded{false};
    std::thread unblock([&] {
        for (int i = 0; i < 300 && !loaded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (loaded) return;
        // O_NONBLOCK keeps this thread from hanging in its turn: with no reader on the pipe, the
        // open fails at once instead of waiting for one.
        int fd = ::open((dir / "b_pipe.txt").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    StandInManifest m;
    LogRecorder::instance().clear();
    m.loadDirectory(dir.string());
    loaded = true;
    // Joined before the first ASSERT, which returns from the test on failure: destroying a thread
    // that is still joinable terminates the process.
    unblock.join();
    ASSERT_NE(m.find("good.png"), nullptr);
    ASSERT_NE(m.find("later.png"), nullptr);
    EXPECT_EQ(m.find("big.png"), nullptr);
    EXPECT_EQ(LogRecorder::instance().lines(),
              (std::vector<std::string>{"standins: \"b_pipe.txt\" is not read: not a regular file",
                                        "standins: \"c_zero.txt\" is not read: not a regular file",
                                        "standins: \"d_big.txt\" is not read: larger than 1048576 bytes",
                                        "standins: \"e_folder.txt\" is not read: not a regular file"}));
    fs::remove_all(dir);
}

}  // namespace
