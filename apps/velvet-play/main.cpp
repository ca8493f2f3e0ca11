// velvet-play: the headless runner. Plays a script of touches against the real game on a
// virtual 60 fps clock and writes the state as JSON (and screenshots), or runs the monkey.
//
//   velvet-play [--surface WxH] [--assets DIR]... [--dump FILE|-] [--shots DIR]
//               [--analytics-endpoint URL] [--tracking-id ID] [--ad-unit ID] [--log] [SCRIPT|-]
//   velvet-play --monkey SEED [--events N] [--pct-touch P --pct-motion P --pct-back P --pct-nav P]
//               [--record FILE] [--dump FILE|-]
//   velvet-play --export-standins DIR      (the stand-ins as PNG, and an index.html showing them)
//   velvet-play --inspect DIR [--inspect-every N] SCRIPT   (DIR/index.html: the run, stop by stop)
//   velvet-play --trace FILE ...           (every frame's phases as trace-event JSON)
//
// Exit codes: 0 done; 1 the run failed or could not start (the script is not a readable file, a
// dump or record file cannot be written, a broken invariant); 2 a bad command line or a bad
// script line (nothing was run).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets.h"
#include "game/shell/entries.h"
#include "contact_sheet.h"
#include "engine/output_file.h"
#include "game/shell/settings.h"
#include "graphics.h"
#include "inspector.h"
#include "monkey.h"
#include "player.h"
#include "script.h"
#include "state.h"
#include "trace_writer.h"

namespace {

const char kUsage[] =
    "usage: velvet-play [options] [SCRIPT|-]\n"
    "       velvet-play --monkey SEED [--events N] [--pct-touch P] [--pct-motion P] [--pct-back P] [--pct-nav P]\n"
    "                         [--record FILE] [--verbose]\n"
    "       velvet-play --export-standins DIR\n"
    "\n"
    "Plays SCRIPT (or standard input for -) against the game on a virtual 60 fps clock.\n"
    "\n"
    "  --surface WxH              surface size in pixels (default 768x1024)\n"
    "  --assets DIR               picture folder, searched in order (repeatable; DIR/standins holds\n"
    "                             the stand-in manifest); default: every assets/ folder holding a\n"
    "                             standins/ next to or above this program, the outermost first\n"
    "  --dump FILE|-              write the final state dump to FILE (- for standard output)\n"
    "  --shots DIR                folder for shot FILE and dump FILE lines (default .)\n"
    "  --analytics-endpoint URL   analytics collection endpoint (or VELVET_ANALYTICS_ENDPOINT)\n"
    "  --tracking-id ID           analytics tracking id (or VELVET_TRACKING_ID)\n"
    "  --ad-unit ID               advertisement unit id (or VELVET_AD_UNIT)\n"
    "  --log                      also print the game's and the engine's log lines on standard error\n"
    "  --export-standins DIR      write every stand-in picture as PNG into DIR, and index.html showing\n"
    "                             them all with their names and sizes\n"
    "  --inspect DIR              write DIR/index.html: a page showing the run at every shot and dump\n"
    "                             line and at its end (screenshot, node tree, log, requests)\n"
    "  --inspect-every N          also a stop on that page every N frames\n"
    "  --trace FILE               write every frame's phases as trace-event JSON (Perfetto UI,\n"
    "                             chrome://tracing)\n"
    "  --monkey SEED              play SEED's stream of random events instead of a script\n"
    "  --events N                 number of monkey events (default 500)\n"
    "  --pct-touch/--pct-motion/--pct-back/--pct-nav P   the monkey's event mix in percent\n"
    "  --record FILE              write the monkey's events as a script that replays the run\n"
    "  --verbose                  print every monkey event\n"
    "\n"
    "Script lines: tap P, down P, move P, up P, drag P P [N], wait S, frames N, back, background,\n"
    "foreground, surface W H, scalemyview TEXT, scene NAME, set NAME VALUE, shot FILE.png,\n"
    "dump [FILE], # comment. P is X Y in design units (768 x 1024, origin bottom left) or @FIELD.\n";

// Returns the exit code, so callers can print and leave in one statement.
int usageError(const std::string& msg) {
    std::fprintf(stderr, "velvet-play: %s\n(velvet-play --help for the options)\n", msg.c_str());
    return 2;
}

// A script's name and its messages come from outside: printed escaped, whole and on one line.
void scriptError(const std::string& scriptName, int line, const std::string& what) {
    std::fprintf(stderr, "velvet-play: %s:%d: %s\n", ve::escapedText(scriptName).c_str(), line,
                 ve::escapedText(what).c_str());
}

// Accepts a decimal number only if it fills the whole string and lies within lo to hi, both
// included; out is untouched otherwise. 12x is refused because end stops at the x.
bool parseLong(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Takes the full unsigned 64-bit range. The minus sign is refused first because strtoull would
// accept it and wrap: -1 would become 18446744073709551615.
bool parseSeed(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end || errno == ERANGE) return false;
    out = v;
    return true;
}

struct Options {
    play::RunConfig run;
    std::string dump;  // final dump: "" none, "-" stdout, else a file
    std::string script;
    bool haveScript = false;
    std::string exportDir;
    bool monkey = false;
    play::MonkeyConfig monkeyCfg;
    std::string inspectDir;
    int inspectEvery = 0;
    std::string trace;
};

// Parses the command line; returns -1 to go on, else the exit code.
int parseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i], value;
        bool inlineValue = false;
        if (a.rfind("--", 0) == 0) {
            if (size_t eq = a.find('='); eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
                inlineValue = true;
            }
        }
        auto need = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto pct = [&](int& out) {
            std::string v;
            long long n = 0;
            if (!need(v) || !parseLong(v, 0, 100, n)) return false;
            out = int(n);
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--surface") {
            long long w = 0, h = 0;
            size_t x = std::string::npos;
            if (!need(v) || (x = v.find('x')) == std::string::npos || !parseLong(v.substr(0, x), 1, play::kMaxSurfaceSide, w) ||
                !parseLong(v.substr(x + 1), 1, play::kMaxSurfaceSide, h))
                return usageError("--surface needs WxH, e.g. 768x1024");
            o.run.width = int(w);
            o.run.height = int(h);
        } else if (a == "--assets") {
            if (!need(v)) return usageError("--assets needs a folder");
            if (!std::filesystem::is_directory(v)) return usageError("--assets: no folder " + v);
            o.run.assets.push_back(v);
        } else if (a == "--dump") {
            if (!need(o.dump) || o.dump.empty()) return usageError("--dump needs a file or -");
        } else if (a == "--shots") {
            if (!need(o.run.shotsDir) || o.run.shotsDir.empty()) return usageError("--shots needs a folder");
        } else if (a == "--analytics-endpoint" || a == "--tracking-id" || a == "--ad-unit") {
            if (!need(v)) return usageError(a + " needs a value");
            velvet::setSetting(a.substr(2), v);
        } else if (a == "--log") {
            o.run.echoLog = true;
        } else if (a == "--verbose") {
            o.monkeyCfg.verbose = true;
        } else if (a == "--export-standins") {
            if (!need(o.exportDir) || o.exportDir.empty()) return usageError("--export-standins needs a folder");
        } else if (a == "--inspect") {
            if (!need(o.inspectDir) || o.inspectDir.empty()) return usageError("--inspect needs a folder");
        } else if (a == "--inspect-every") {
            long long n = 0;
            if (!need(v) || !parseLong(v, 1, play::kMaxFrames, n)) return usageError("--inspect-every needs a number of frames");
            o.inspectEvery = int(n);
        } else if (a == "--trace") {
            if (!need(o.trace) || o.trace.empty() || o.trace == "-") return usageError("--trace needs a file");
        } else if (a == "--monkey") {
            if (!need(v) || !parseSeed(v, o.monkeyCfg.seed)) return usageError("--monkey needs a seed (a non-negative integer)");
            o.monkey = true;
        } else if (a == "--events") {
            long long n = 0;
            if (!need(v) || !parseLong(v, 0, 100'000'000, n)) return usageError("--events needs a count");
            o.monkeyCfg.events = long(n);
        } else if (a == "--pct-touch") {
            if (!pct(o.monkeyCfg.pctTouch)) return usageError("--pct-touch needs 0 to 100");
        } else if (a == "--pct-motion") {
            if (!pct(o.monkeyCfg.pctMotion)) return usageError("--pct-motion needs 0 to 100");
        } else if (a == "--pct-back") {
            if (!pct(o.monkeyCfg.pctBack)) return usageError("--pct-back needs 0 to 100");
        } else if (a == "--pct-nav") {
            if (!pct(o.monkeyCfg.pctNav)) return usageError("--pct-nav needs 0 to 100");
        } else if (a == "--record") {
            if (!need(o.monkeyCfg.recordPath) || o.monkeyCfg.recordPath.empty()) return usageError("--record needs a file");
        } else if (a == "-" || a.empty() || a[0] != '-') {
            if (o.haveScript) return usageError("only one script can be played");
            o.script = a;
            o.haveScript = true;
        } else {
            return usageError("unknown option " + a);
        }
    }
    if (o.monkey && o.haveScript) return usageError("--monkey plays its own events; give no script");
    if (o.monkey && !o.inspectDir.empty()) return usageError("--inspect shows a script's run; give a script, not --monkey");
    if (o.inspectEvery > 0 && o.inspectDir.empty()) return usageError("--inspect-every needs --inspect DIR");
    return -1;
}

// Reads the script; only a regular, readable file (or - for standard input) is a script.
bool readAll(const std::string& path, std::string& out, std::string& why) {
    if (path == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        out = ss.str();
        return true;
    }
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file is accepted. The type is tested before
    // opening because a folder may open without an error on Linux and a pipe could block.
    auto type = std::filesystem::status(path, ec).type();
    if (type == std::filesystem::file_type::not_found) {
        why = "no script " + path;
        return false;
    }
    if (type != std::filesystem::file_type::regular) {
        why = "the script " + path + " is not a file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        why = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream ss;
    // An empty file sets the fail bit of ss, but str() still gives an empty text, so an empty
    // script is no error here.
    ss << f.rdbuf();
    out = ss.str();
    if (f.bad()) {
        why = "cannot read the script " + path;
        return false;
    }
    return true;
}

// Decides whether the rehearsal in checkRun is needed: a script that uses plain coordinates
// throughout has no field name to look up and skips it.
bool hasNamedPoints(const std::vector<play::Command>& cmds) {
    for (const auto& c : cmds)
        if (c.a.named() || c.b.named()) return true;
    return false;
}

// Plays the script once in a child process with no outputs at all, to find a point whose field
// does not exist before anything is done for real. 0 = the script can run; else the exit code.
int checkRun(const Options& o, const std::vector<play::Command>& cmds, const std::string& scriptName) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return 0;  // cannot check ahead: the real run still reports a bad point
    if (pid == 0) {
        play::RunConfig cfg = o.run;
        cfg.dryRun = true;
        cfg.echoLog = false;
        play::Player p(cfg);
        std::string why;
        if (!p.start(why)) _exit(0);  // the real run reports it
        for (const auto& c : cmds) {
            if (!p.run(c, why)) {
                scriptError(scriptName, c.line, why);
                std::fflush(stderr);
                _exit(2);
            }
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "velvet-play: the script crashed the game (signal %d)\n", WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    return 1;
}

// A run that cannot go on: the reason on standard error, exit status 1.
int runFailed(const std::string& why) {
    std::fprintf(stderr, "velvet-play: %s\n", why.c_str());
    return 1;
}

bool writeFinalDump(const std::string& target, FILE* out) {
    std::string why;
    if (play::writeDump(target, out, why)) return true;
    runFailed(why);
    return false;
}

// What a run writes, checked before it starts: a run whose output cannot land is refused
// instead of being played for nothing.
bool outputsWritable(const Options& o, const std::vector<play::Command>& cmds, std::string& why) {
    bool toStdout = o.dump == "-", intoShots = false;
    for (const auto& c : cmds) {
        if (c.kind == play::Command::Kind::Dump) (c.text.empty() ? toStdout : intoShots) = true;
        if (c.kind == play::Command::Kind::Shot) intoShots = true;
    }
    if (toStdout && !ve::streamWritable(1, "standard output", why)) return false;
    for (const std::string* out : {&o.dump, &o.monkeyCfg.recordPath, &o.trace})
        if (!out->empty() && *out != "-" && !ve::pathWritable(*out, why)) return false;
    if (intoShots && !ve::folderWritable(o.run.shotsDir, why)) return false;
    return true;
}

// Standard output after the last dump: what the system reports on closing it is a failure too.
bool closeDumpStream(FILE* out, bool used) {
    if (out == stdout) return std::fflush(out) == 0 || !used;
    if (std::fclose(out) == 0 || !used) return true;
    std::fprintf(stderr, "velvet-play: cannot write the dump to standard output: %s\n", std::strerror(errno));
    return false;
}

// The trace and the player a run needs, started in that order; false once the reason is printed.
bool startRun(const Options& o, play::TraceWriter& trace, play::Player& p) {
    std::string why;
    if ((o.trace.empty() || trace.open(o.trace, why)) && p.start(why)) return true;
    runFailed(why);
    return false;
}

// The end of every run: the trace closed, the final dump written and the dump stream closed,
// each failure exiting 1; otherwise the run's own status.
int finishRun(const Options& o, play::TraceWriter& trace, FILE* dumpOut, bool dumpsToStdout, int rc) {
    std::string why;
    if (!o.trace.empty() && !trace.close(why)) return runFailed(why);
    if (!o.dump.empty() && !writeFinalDump(o.dump, dumpOut)) return 1;
    if (!closeDumpStream(dumpOut, dumpsToStdout)) return 1;
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int rc = parseArgs(argc, argv, o); rc >= 0) return rc;
    readSettingsFromEnvironment();
    // A reader that went away or a file-size limit shows up as a failed write, reported with the
    // output's name, instead of a signal that ends the run without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (!o.inspectDir.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(o.inspectDir, ec) && !std::filesystem::is_directory(o.inspectDir, ec)) {
            std::fprintf(stderr, "velvet-play: cannot write the inspector page: %s is not a folder\n", o.inspectDir.c_str());
            return 1;
        }
        // Shots land beside the page unless a folder was given for them.
        if (o.run.shotsDir == ".") o.run.shotsDir = o.inspectDir;
    }

    std::vector<play::Command> cmds;
    std::string scriptName = o.haveScript ? (o.script == "-" ? "<stdin>" : o.script) : "";
    std::string text;
    if (o.haveScript) {
        std::string why;
        if (!readAll(o.script, text, why)) {
            std::fprintf(stderr, "velvet-play: %s\n", ve::escapedText(why).c_str());
            return 1;
        }
        play::ScriptError err;
        if (!play::parseScript(text, cmds, err)) {
            scriptError(scriptName, err.line, err.message);
            return 2;
        }
    }
    if (std::string why; !outputsWritable(o, cmds, why)) {
        std::fprintf(stderr, "velvet-play: %s\n", ve::escapedText(why).c_str());
        return 1;
    }

    // Standard output carries dumps only: the game's own prints go to standard error. Descriptor
    // 1 always points somewhere, so no file opened later can take its place.
    const bool stdoutOpen = ::fcntl(1, F_GETFD) >= 0;
    int dumpFd = stdoutOpen ? ::fcntl(1, F_DUPFD_CLOEXEC, 3) : -1;
    FILE* dumpOut = dumpFd >= 0 ? fdopen(dumpFd, "w") : nullptr;
    if (!dumpOut) dumpOut = stdout;
    if (dumpOut != stdout || !stdoutOpen) dup2(2, 1);
    o.run.dumpOut = dumpOut;
    bool dumpsToStdout = o.dump == "-";
    for (const auto& c : cmds) dumpsToStdout |= c.kind == play::Command::Kind::Dump && c.text.empty();

    if (!o.exportDir.empty()) {
        host::applyAssets(o.run.assets);
        auto g = play::Graphics::create();
        int written = 0;
        std::string why;
        std::error_code ec;
        std::filesystem::create_directories(o.exportDir, ec);
        if (!g->exportStandIns(o.exportDir, written, why)) {
            std::fprintf(stderr, "velvet-play: cannot export the stand-ins: %s\n", why.c_str());
            return 1;
        }
        if (!play::writeContactSheet(o.exportDir, why)) {
            std::fprintf(stderr, "velvet-play: cannot write the contact sheet: %s\n", why.c_str());
            return 1;
        }
        std::fprintf(stderr, "velvet-play: wrote %d stand-in pictures and index.html to %s\n", written,
                     o.exportDir.c_str());
        if (!o.haveScript && !o.monkey) return 0;
    }

    if (o.monkey) {
        std::string why;
        if (!play::resolvePercentages(o.monkeyCfg, why)) return usageError(why);
        play::TraceWriter trace;
        play::Player p(o.run);
        if (!startRun(o, trace, p)) return 1;
        int rc = play::runMonkey(p, o.monkeyCfg);
        p.settle();
        return finishRun(o, trace, dumpOut, dumpsToStdout, rc);
    }

    if (o.haveScript) {
        for (const auto& c : cmds) o.run.wantGraphics |= c.kind == play::Command::Kind::Shot;
        // The page shows every stop's picture, so the renderer draws the whole run.
        if (!o.inspectDir.empty()) o.run.wantGraphics = true;
        if (hasNamedPoints(cmds)) {
            if (int rc = checkRun(o, cmds, scriptName); rc != 0) return rc;
        }
    }

    play::TraceWriter trace;
    play::Player p(o.run);
    if (!startRun(o, trace, p)) return 1;
    std::string why;
    std::unique_ptr<play::Inspector> inspector;
    if (!o.inspectDir.empty()) {
        inspector = std::make_unique<play::Inspector>(p, scriptName.empty() ? "(no script)" : scriptName, text,
                                                      o.inspectEvery);
        p.setFrameObserver([&] { inspector->frameDone(); });
    }
    std::vector<std::string> lines;
    if (!o.trace.empty()) {
        std::stringstream ss(text);
        for (std::string l; std::getline(ss, l);) lines.push_back(l);
    }
    for (const auto& c : cmds) {
        if (inspector) inspector->beginLine(c);
        if (!o.trace.empty() && c.line >= 1 && size_t(c.line) <= lines.size()) trace.line(c.line, lines[size_t(c.line) - 1]);
        if (!p.run(c, why)) {
            scriptError(scriptName, c.line, why);
            return 1;
        }
        if (inspector && (c.kind == play::Command::Kind::Shot || c.kind == play::Command::Kind::Dump))
            inspector->stop(play::formatCommand(c));
    }
    p.settle();
    if (inspector) {
        p.setFrameObserver(nullptr);
        inspector->beginLine(play::Command{});
        inspector->stop("end of the script");
        if (!inspector->write(o.inspectDir, why)) return runFailed(why);
        std::fprintf(stderr, "velvet-play: wrote %s/index.html (%zu stops)\n", o.inspectDir.c_str(), inspector->stopCount());
    }
    return finishRun(o, trace, dumpOut, dumpsToStdout, 0);
}
