// Child processes for the desktop tests: the game, the runner, Xvfb and xdotool.
#pragma once
#include <string>
#include <vector>

namespace desktoptest {

struct Child {
    int pid = -1;
    bool running() const { return pid > 0; }
};

// Starts argv[0] (searched in PATH) with the extra environment entries ("NAME=value"), standard
// output and error appended to the given files ("" = inherited, "/dev/null" to drop).
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            const std::string& out = "", const std::string& err = "");
// Waits up to `seconds`; the exit code, 128 + signal for a signal, -1 on time-out (still running).
int waitFor(Child& c, double seconds);
// SIGTERM, then SIGKILL after a grace period; reaps the child.
void stop(Child& c);
// Runs to completion (up to `seconds`); the exit code as waitFor gives it (killed on time-out).
int run(const std::vector<std::string>& argv, double seconds, const std::string& out = "",
        const std::string& err = "", const std::vector<std::string>& env = {});
// Runs and returns its standard output (trailing newline removed); "" on failure.
std::string output(const std::vector<std::string>& argv, double seconds, const std::vector<std::string>& env = {});
// True when `name` is an executable in PATH.
bool onPath(const std::string& name);

std::string readFile(const std::string& path);
// Waits until the file holds `text` (polls); true when it does.
bool waitForText(const std::string& path, const std::string& text, double seconds);

// A display of its own for one test: Xvfb on the first free display number (-displayfd).
class VirtualDisplay {
public:
    // width x height x 24; starts nothing when Xvfb is not installed (available() is false).
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    bool available() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"
    std::string env() const { return "DISPLAY=" + name_; }
    const std::string& why() const { return why_; }

private:
    Child server_;
    std::string name_, why_;
};

}  // namespace desktoptest
