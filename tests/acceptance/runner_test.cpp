// The runner's own parts that acceptance scripts cannot reach one by one: the JSON writer's
// escaping and numbers, the safe output names, and the script line printer that monkey
// recordings rely on (every printed line must read back as the same command).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "contact_sheet.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "json.h"
#include "script.h"

namespace {

std::string jsonString(std::string_view s) {
    std::string out;
    play::JsonWriter::quote(out, s);
    return out;
}

// Bytes that are not valid UTF-8 are replaced one by one, not per sequence: the cut-off e2 82
// gives two replacement characters and the surrogate ed a0 80 gives three. Valid multi-byte text
// passes through unescaped. The NUL case needs its explicit length of 5, or the string would end
// after "nul".
TEST(JsonWriter, EscapesAndRepairsStrings) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x84", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x84\""},  // kept
        {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
        {"cut \xe2\x82", "\"cut \xef\xbf\xbd\xef\xbf\xbd\""},
        {"overlong \xc0\xaf", "\"overlong \xef\xbf\xbd\xef\xbf\xbd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.in), c.out) << c.in;
}

// Fractions are cut to four decimals, so 1/3 becomes 0.3333. -0.00001 rounds to zero and must lose
// its sign too, giving "0" and not "-0". JSON has no NaN or infinity, so those become null.
TEST(JsonWriter, NumbersAreFiniteAndShort) {
    struct Case { double in; const char* out; };
    const Case cases[] = {{384, "384"},       {0.5, "0.5"},           {1.0 / 3, "0.3333"},
                          {-0.00001, "0"},    {-2.5, "-2.5"},         {2000000, "2000000"},
                          {std::nan(""), "null"}, {std::numeric_limits<double>::infinity(), "null"},
                          {-std::numeric_limits<double>::infinity(), "null"}};
    for (const auto& c : cases) EXPECT_EQ(play::JsonWriter::number(c.in), c.out) << c.in;
}

// beginObject(true) and beginArray(true) write their container on one line; without the flag each
// element gets a line of its own, indented two spaces per level.
TEST(JsonWriter, InlineAndBrokenContainersNest) {
    std::string out;
    play::JsonWriter w(out);
    w.beginObject();
    w.key("a");
    w.beginArray(true);
    w.value(1);
    w.value(true);
    w.null();
    w.endArray();
    w.key("node");
    w.beginObject(true);
    w.key("x");
    w.value(1.5f);
    w.key("children");
    // A broken array inside an inline object. The inline object still counts as a level, so the
    // element sits at six spaces (three levels) and the closing bracket at four.
    w.beginArray();
    w.beginObject(true);
    w.endObject();
    w.endArray();
    w.endObject();
    // An empty container closes at once as [], with no line break inside it, even when it is not
    // inline.
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.endObject();
    EXPECT_EQ(out,
              "{\n  \"a\": [1, true, null],\n  \"node\": {\"x\": 1.5, \"children\": [\n      {}\n    ]},\n"
              "  \"empty\": []\n}");
}

// The rule is stricter than staying inside the folder: "./a.png" and "a//b.png" would not leave
// it, yet they are refused, as are backslashes and control characters such as the tab. "dir/" is
// refused because it names no file.
TEST(Script, OutputNamesStayInsideTheFolder) {
    for (const char* ok : {"a.png", "shots/a.png", "a b.json", "x/y/z.json"}) EXPECT_TRUE(play::isSafeOutputName(ok)) << ok;
    for (const char* bad : {"", "/abs.png", "../up.png", "a/../../b.png", "a//b.png", "./a.png", "dir/", "a\\b.png",
                            "..", "tab\there.png"})
        EXPECT_FALSE(play::isSafeOutputName(bad)) << bad;
}

// Parse, print, parse again: the same command, for every kind of line.
TEST(Script, PrintedLinesReadBackAsTheSameCommand) {
    // A name after @ takes the place of a coordinate pair, so "drag @a 5 6 12" mixes both forms.
    // 0.333333343 is there for precision: printed with six decimals it would read back as 0.333333
    // and fail the exact comparison of x. The scalemyview lines cover a doubled space, trailing
    // carriage returns and no argument at all.
    const char* lines[] = {"tap 100 200",          "tap 0.333333343 1023.5", "down @nextArrow",  "move -5 7",
                           "up @lipstickBottomRow[3]", "drag 1 2 3 4 7",      "drag @a 5 6 12",    "wait 0.25",
                           "frames 30",            "back",                   "background",        "foreground",
                           "surface 384 512",      "scalemyview  -7x",       "scalemyview 5\r\r",    "scalemyview",       "scene BathView",    "set girlid 3",
                           "shot dir/a.png",       "dump",                   "dump s.json"};
    for (const char* text : lines) {
        play::Command a, b;
        bool empty = false;
        std::string why;
        // ASSERT, because a command that failed to parse leaves nothing worth printing or
        // comparing.
        ASSERT_TRUE(play::parseLine(text, 1, a, empty, why)) << text << ": " << why;
        std::string printed = play::formatCommand(a);
        ASSERT_TRUE(play::parseLine(printed, 1, b, empty, why)) << printed << ": " << why;
        // The comparison is between the two parses, so it proves that printing loses nothing, not
        // that the first parse read the line correctly. Add a line here for each field the command
        // gains, or its loss in printing goes unnoticed.
        EXPECT_EQ(int(a.kind), int(b.kind)) << text;
        EXPECT_EQ(a.a.field, b.a.field) << text;
        EXPECT_EQ(a.a.x, b.a.x) << text;
        EXPECT_EQ(a.a.y, b.a.y) << text;
        EXPECT_EQ(a.b.field, b.b.field) << text;
        EXPECT_EQ(a.b.x, b.b.x) << text;
        EXPECT_EQ(a.b.y, b.b.y) << text;
        EXPECT_EQ(a.count, b.count) << text;
        EXPECT_EQ(a.seconds, b.seconds) << text;
        EXPECT_EQ(a.width, b.width) << text;
        EXPECT_EQ(a.height, b.height) << text;
        EXPECT_EQ(a.text, b.text) << text;
    }
}

TEST(Script, CommentsAndBlankLinesAreSkippedAndTrailingCommentsDropped) {
    std::vector<play::Command> cmds;
    play::ScriptError err;
    // Covers a comment line, an empty line, a line of spaces, and a carriage return after a
    // trailing comment.
    ASSERT_TRUE(play::parseScript("# title\n\n   \ntap 1 2   # the play button\r\nscalemyview 5 # kept\n", cmds, err));
    ASSERT_EQ(cmds.size(), 2u);
    // Skipped lines still count, so the tap on the fourth line reports 4 although it is the first
    // command.
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[0].a.x, 1);
    EXPECT_EQ(cmds[1].text, "5 # kept");  // the host gets the rest of the line as it is
}

// The runner itself, run as a user would: outputs that cannot land and a script that is not a
// readable file stop it with exit 1 and a message, before anything is played or written.
struct RunResult { int exit; std::string err; };
RunResult runPlay(const std::string& args) {
    std::string errFile = ::testing::TempDir() + "/velvet_play_stderr_" + std::to_string(::getpid()) + ".txt";
    std::string cmd = std::string("'") + VELVET_PLAY_BIN + "' " + args + " 2>'" + errFile + "' >/dev/null </dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream f(errFile);
    std::string err((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(CommandLine, UnusableScriptsAndOutputsStopTheRunBeforeItStarts) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("velvet_play_cli_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "a_folder");
    std::ofstream(dir / "ok.play") << "frames 2\n";
    const std::string d = dir.string(), ok = "'" + d + "/ok.play'";
    struct Case { std::string args, message; std::string mustNotExist; };
    const Case cases[] = {
        {"'" + d + "/a_folder'", "is not a file", ""},
        {"'" + d + "/missing.play'", "no script", ""},
        {"--dump '" + d + "/no/such/folder/final.json' " + ok, "no folder", d + "/no"},
        {"--dump '" + d + "/a_folder' " + ok, "is a folder", ""},
        {"--monkey 1 --events 5 --record '" + d + "/nowhere/m.play' --dump '" + d + "/m.json'", "no folder", d + "/m.json"},
    };
    for (const Case& c : cases) {
        RunResult r = runPlay(c.args);
        EXPECT_EQ(r.exit, 1) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        if (!c.mustNotExist.empty()) {
            EXPECT_FALSE(fs::exists(c.mustNotExist)) << c.args;
        }
    }
    RunResult fine = runPlay("--dump '" + d + "/final.json' " + ok);
    EXPECT_EQ(fine.exit, 0) << fine.err;
    EXPECT_TRUE(fs::exists(dir / "final.json"));
}

// Runs `cmd` in sh. Standard error comes back through a pipe, so a file-size limit set in the
// command (ulimit -f) holds for the runner's own files only; standard output is /dev/null, or a
// pipe whose reader is already gone.
enum class StdoutTo { Null, BrokenPipe };
RunResult runShell(const std::string& cmd, StdoutTo out = StdoutTo::Null) {
    int err[2];
    if (::pipe(err) != 0) return {-1, "no pipe"};
    int outFd = -1;
    if (out == StdoutTo::BrokenPipe) {
        int p[2];
        if (::pipe(p) != 0) return {-1, "no pipe"};
        ::close(p[0]);
        outFd = p[1];
    } else {
        outFd = ::open("/dev/null", O_WRONLY);
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(outFd, 1);
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    ::close(outFd);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, size_t(n));
    }
    ::close(err[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

std::string readText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<std::string> partialFiles(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.path().filename().string().find(".partial-") != std::string::npos) out.push_back(e.path().string());
    return out;
}

// Every way an output can fail to land ends the run with exit 1 and a message naming it, and
// never leaves a cut file under the output's name: a file that was there keeps what it held.
TEST(CommandLine, OutputsThatCannotBeWrittenWholeFailTheRunAndNameTheOutput) {
    namespace fs = std::filesystem;
    // Of this process: other checkouts may run the same tests at the same time.
    fs::path dir = fs::path(::testing::TempDir()) / ("velvet_play_outputs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = dir.string(), play = std::string("'") + VELVET_PLAY_BIN + "'";
    std::ofstream(dir / "ok.play") << "frames 2\n";
    std::ofstream(dir / "dump_line.play") << "frames 1\ndump\n";
    std::ofstream(dir / "dump_file.play") << "frames 1\ndump sub/d.json\n";
    std::ofstream(dir / "shot.play") << "frames 1\nshot s.png\n";
    std::ofstream(dir / "a_file") << "not a folder";
    // 2 blocks of 512 bytes: far less than a dump, a record of 300 events or a screenshot.
    const std::string small = "ulimit -f 2; exec ";
    struct Case {
        std::string cmd;
        StdoutTo out;
        std::string message;
        std::string keeps;  // a file that held "old" before the run and must still hold it
        bool needsShots = false;
    };
    const Case cases[] = {
        {play + " --dump - " + d + "/ok.play >/dev/full", StdoutTo::Null, "standard output: No space left", ""},
        {play + " " + d + "/dump_line.play >/dev/full", StdoutTo::Null, "dump_line.play:2: cannot write the dump to standard output", ""},
        {play + " --dump - " + d + "/ok.play", StdoutTo::BrokenPipe, "standard output: Broken pipe", ""},
        {play + " --dump - " + d + "/ok.play >&-", StdoutTo::Null, "standard output: it is closed", ""},
        {play + " " + d + "/dump_line.play >&-", StdoutTo::Null, "standard output: it is closed", ""},
        {play + " --monkey 1 --events 20 --record /dev/full", StdoutTo::Null, "cannot write /dev/full: No space left", ""},
        {small + play + " --dump " + d + "/final.json " + d + "/ok.play", StdoutTo::Null, "final.json: File too large", d + "/final.json"},
        {small + play + " --monkey 1 --events 300 --record " + d + "/m.play", StdoutTo::Null, "m.play: File too large", d + "/m.play"},
        {small + play + " --shots " + d + " " + d + "/dump_file.play", StdoutTo::Null, "sub/d.json: File too large", d + "/sub/d.json"},
        {small + play + " --shots " + d + " " + d + "/shot.play", StdoutTo::Null, "s.png: File too large", d + "/s.png", true},
        {play + " --shots " + d + "/a_file " + d + "/dump_file.play", StdoutTo::Null, "is not a folder", ""},
    };
    for (const Case& c : cases) {
        if (!c.keeps.empty()) {
            fs::create_directories(fs::path(c.keeps).parent_path());
            std::ofstream(c.keeps) << "old";
        }
        RunResult r = runShell(c.cmd, c.out);
        if (c.needsShots && r.err.find("screenshots are off") != std::string::npos) continue;  // no EGL here
        EXPECT_EQ(r.exit, 1) << c.cmd << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.cmd << "\n" << r.err;
        if (!c.keeps.empty()) {
            EXPECT_EQ(readText(c.keeps), "old") << c.cmd;
        }
        EXPECT_EQ(partialFiles(dir), std::vector<std::string>{}) << c.cmd;
    }
    // The same outputs where they fit: written whole, under their names, nothing left aside.
    RunResult fine = runShell(play + " --dump " + d + "/final.json --shots " + d + " " + d + "/dump_file.play");
    EXPECT_EQ(fine.exit, 0) << fine.err;
    EXPECT_EQ(readText(dir / "final.json").rfind("{\n  \"scene\": ", 0), 0u);
    EXPECT_EQ(readText(dir / "sub" / "d.json").rfind("{\n  \"scene\": ", 0), 0u);
    RunResult monkey = runShell(play + " --monkey 1 --events 30 --record " + d + "/m.play");
    EXPECT_EQ(monkey.exit, 0) << monkey.err;
    EXPECT_EQ(readText(dir / "m.play").rfind("# velvet-play --monkey 1 --events 30", 0), 0u);
    EXPECT_EQ(partialFiles(dir), std::vector<std::string>{});
    fs::remove_all(dir);
}

// What a script holds comes from outside: an error shows it escaped and whole, so a NUL cannot
// cut the message and an escape sequence cannot reach the terminal.
TEST(CommandLine, ScriptErrorsShowTheirTextEscapedAndWhole) {
    namespace fs = std::filesystem;
    // Of this process: other checkouts may run the same tests at the same time.
    fs::path dir = fs::path(::testing::TempDir()) / ("velvet_play_escapes_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case { std::string line, shown; };
    const Case cases[] = {
        {"\x1b[31mred 1 2", "unknown command \"\\x1b[31mred\""},
        {std::string("tap 1 2 ab\0cd", 13), "unexpected \"ab\\x00cd\" after tap"},
        {"scene Bath\x07View", "unknown scene \"Bath\\x07View\""},
        {"tap @a\x9b" "b", "bad field name \"@a\\x9bb\""},  // a lone byte that 8-bit terminals read as CSI
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fs::path script = dir / ("bad" + std::to_string(i) + ".play");
        std::ofstream(script, std::ios::binary) << "frames 1\n" << c.line << "\n";
        RunResult r = runShell(std::string("'") + VELVET_PLAY_BIN + "' '" + script.string() + "'");
        EXPECT_EQ(r.exit, 2) << c.shown << "\n" << r.err;
        EXPECT_NE(r.err.find(":2: " + c.shown), std::string::npos) << r.err;
        for (char ch : r.err) {
            const auto u = static_cast<unsigned char>(ch);
            EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7f)) << "a raw byte " << int(u) << " in: " << r.err;
        }
    }
    fs::remove_all(dir);
}

TEST(ContactSheet, ShowsEveryPictureWithItsNameAndSizeAndLinksThatFindTheFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("velvet_sheet_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
    std::ofstream(dir / "art" / "sheet_drawn.png") << "x";  // only its existence matters here
    ve::TextureCache::instance().setSearchPaths({(dir / "art").string()});
    // The first entry stands for a numbered series: range=1..2 yields "sheet_wave (1).png" and
    // "sheet_wave (2).png", both 64x26. The second carries characters that HTML treats as markup,
    // the third has a real file on the search path, and the last tries to climb out of the folder.
    ve::StandInManifest::instance().parse(
        "\"sheet_wave (%d).png\" 64x26 range=1..2\n"
        "sheet_<b>&.png 5x7\n"
        "sheet_drawn.png 8x9\n"
        "../sheet_escape.png 8x8\n",
        "sheet");
    std::string why;
    ASSERT_TRUE(play::writeContactSheet(dir.string(), why)) << why;
    std::stringstream page;
    page << std::ifstream(dir / "index.html").rdbuf();
    const std::string html = page.str();
    // The same name is escaped in two ways: HTML entities in the visible text, percent codes in
    // the link, where the space becomes %20 and the parentheses %28 and %29.
    for (const char* part : {"<b>sheet_wave (2).png</b><br>64 x 26", "src=\"sheet_wave%20%282%29.png\"",
                             "<b>sheet_&lt;b&gt;&amp;.png</b><br>5 x 7", "<b>sheet_drawn.png</b><br>8 x 9",
                             "in use: "})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // The raw name must appear nowhere, or the browser would read its middle as a bold tag. The
    // entry that climbs out must be missing from the page altogether.
    EXPECT_EQ(html.find("sheet_<b>"), std::string::npos);
    EXPECT_EQ(html.find("sheet_escape"), std::string::npos);
    // Only the picture found on the search path is marked as in use.
    EXPECT_EQ(html.find("in use: "), html.rfind("in use: "));
    // The search paths live in the shared cache, so they are cleared for whatever test runs next
    // in this process.
    ve::TextureCache::instance().setSearchPaths({});
    // A folder that cannot take the page is an error, not a crash.
    EXPECT_FALSE(play::writeContactSheet((dir / "missing" / "deeper").string(), why));
    EXPECT_NE(why.find("index.html"), std::string::npos) << why;
    fs::remove_all(dir);
}

}  // namespace
