/*
 * Runs child processes for the tests and gives them a private X display. Every start goes through
 * one fork-and-exec helper, and every wait goes through waitFor, which reaps the child and sets
 * its pid to -1. That pid is the shared state: while it is positive the child still has to be
 * waited for or stopped. Running to completion, capturing output and the virtual display are built
 * on these steps.
 */
#include "proc.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktoptest {
namespace {
// Runs in the child between fork and exec. An empty path, or a file that cannot be opened, leaves
// the inherited stream in place. Appending lets output and errors share one file without
// overwriting each other.
void redirect(const std::string& path, int fd) {
    if (path.empty()) return;
    int f = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (f >= 0) {
        dup2(f, fd);
        close(f);
    }
}

// Common start for all children. A non-negative extraFd reaches the child as descriptor 3.
Child spawnWith(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
                const std::string& err, int extraFd) {
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    for (const auto& add : env) {
        // The key keeps its '=', so DISPLAY=:5 replaces the entry starting with DISPLAY= but not
        // one for a longer name. Entries must have the form NAME=value.
        std::string key = add.substr(0, add.find('=') + 1);
        std::erase_if(envs, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
        envs.push_back(add);
    }
    // These arrays point into argv and envs, so neither may change from here until the exec. exec
    // needs a null pointer at the end of both.
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : envs) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own keeps a Ctrl-C in the terminal from reaching the child
        // directly.
        setpgid(0, 0);
        int devnull = open("/dev/null", O_RDONLY);
        // Reading standard input gives end-of-file at once, so a child cannot hang waiting for the
        // terminal.
        if (devnull >= 0) dup2(devnull, 0);
        redirect(out, 1);
        redirect(err, 2);
        if (extraFd >= 0) dup2(extraFd, 3);
        execvpe(a[0], a.data(), e.data());
        // Reached only when exec fails; 127 is the shell's code for a command not found. _exit
        // skips the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    return Child{pid > 0 ? int(pid) : -1};
}
}  // namespace

Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& out,
            const std::string& err) {
    return spawnWith(argv, env, out, err, -1);
}

int waitFor(Child& c, double seconds) {
    if (!c.running()) return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(c.pid, &status, WNOHANG);
        if (r == c.pid) {
            // Once reaped, the number may be given to another process, so it is forgotten before
            // anyone can signal it.
            c.pid = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // A child ended by SIGKILL (9) gives 137.
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (r < 0) {
            c.pid = -1;
            return -1;
        }
        // The pid is kept on a time-out, so running() tells this -1 from the others.
        if (std::chrono::steady_clock::now() > until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void stop(Child& c) {
    if (!c.running()) return;
    kill(c.pid, SIGTERM);
    // -1 alone does not prove a time-out, so running() is checked before SIGKILL.
    if (waitFor(c, 5) == -1 && c.running()) {
        kill(c.pid, SIGKILL);
        waitFor(c, 5);
    }
}

int run(const std::vector<std::string>& argv, double seconds, const std::string& out, const std::string& err,
        const std::vector<std::string>& env) {
    Child c = spawn(argv, env, out, err);
    int rc = waitFor(c, seconds);
    // The result is already stored, so a timed-out run returns -1 whatever signal ends it.
    if (c.running()) stop(c);
    return rc;
}

std::string output(const std::vector<std::string>& argv, double seconds, const std::vector<std::string>& env) {
    char tmpl[] = "/tmp/velvet_desktop_outXXXXXX";
    // Creates the file and writes its final name into tmpl. Only the name is needed, as the child
    // opens the file itself.
    int fd = mkstemp(tmpl);
    if (fd < 0) return {};
    close(fd);
    int rc = run(argv, seconds, tmpl, "/dev/null", env);
    std::string s = readFile(tmpl);
    unlink(tmpl);
    if (rc != 0) return {};
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool waitForText(const std::string& path, const std::string& text, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (readFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // One last look, for text that arrived during the final sleep.
    return readFile(path).find(text) != std::string::npos;
}

// name_ is set only on success; each failure leaves it empty and puts the reason in why_.
VirtualDisplay::VirtualDisplay(int width, int height) {
    if (!onPath("Xvfb")) {
        why_ = "Xvfb is not installed (Debian: xvfb)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd: the server picks a free display number and writes it to fd 3.
    server_ = spawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
                        "/dev/null", "/dev/null", fds[1]);
    // The parent's copy of the write end must go, or the read below would never see end-of-file if
    // the server dies.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        if (poll(&p, 1, 100) > 0) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            // The number may arrive in pieces, so reading goes on until the newline: "12\n"
            // becomes ":12".
            number.append(buf, size_t(n));
            if (number.find('\n') != std::string::npos) break;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        why_ = "Xvfb did not start";
        stop(server_);
        return;
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() { stop(server_); }

}  // namespace desktoptest
