// The desktop game refuses outputs that cannot be written before it opens a window, instead of
// finding out when the player quits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "proc.h"

using namespace desktoptest;

TEST(DesktopOutputs, UnwritableOutputsAreRefusedBeforeTheWindowOpens) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velvet_outputs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string err = (dir / "game.err").string();
    const std::string exe = VELVET_PARLOR_EXE;
    struct Case { std::vector<std::string> argv; std::string message; };
    const Case cases[] = {
        {{exe, "--dump", "/nonexistent-folder/live.json"}, "cannot write /nonexistent-folder/live.json: no folder"},
        {{exe, "--dump", dir.string()}, "is a folder"},
        {{"sh", "-c", "exec \"$0\" --dump - >&-", exe}, "cannot write standard output: it is closed"},
        {{exe, "--record", "/dev/full"}, "cannot write /dev/full: No space left on device"},
        {{exe, "--record", "/nonexistent-folder/s.play"}, "cannot write /nonexistent-folder/s.play"},
    };
    for (const Case& c : cases) {
        fs::remove(err);
        // No display: a game that got as far as its window would fail for another reason.
        int rc = run(c.argv, 30, "/dev/null", err, {"DISPLAY=", "WAYLAND_DISPLAY="});
        const std::string text = readFile(err);
        EXPECT_EQ(rc, 1) << c.message << "\n" << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find("SDL"), std::string::npos) << "refused only after starting SDL:\n" << text;
    }
    fs::remove_all(dir);
}
