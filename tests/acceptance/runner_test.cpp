// The runner's own parts that acceptance scripts cannot reach one by one: the JSON writer's
// escaping and numbers, the safe output names, and the script line printer that monkey
// recordings rely on (every printed line must read back as the same command).
#include <gtest/gtest.h>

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

TEST(JsonWriter, NumbersAreFiniteAndShort) {
    struct Case { double in; const char* out; };
    const Case cases[] = {{384, "384"},       {0.5, "0.5"},           {1.0 / 3, "0.3333"},
                          {-0.00001, "0"},    {-2.5, "-2.5"},         {2000000, "2000000"},
                          {std::nan(""), "null"}, {std::numeric_limits<double>::infinity(), "null"},
                          {-std::numeric_limits<double>::infinity(), "null"}};
    for (const auto& c : cases) EXPECT_EQ(play::JsonWriter::number(c.in), c.out) << c.in;
}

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
    w.beginArray();
    w.beginObject(true);
    w.endObject();
    w.endArray();
    w.endObject();
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.endObject();
    EXPECT_EQ(out,
              "{\n  \"a\": [1, true, null],\n  \"node\": {\"x\": 1.5, \"children\": [\n      {}\n    ]},\n"
              "  \"empty\": []\n}");
}

TEST(Script, OutputNamesStayInsideTheFolder) {
    for (const char* ok : {"a.png", "shots/a.png", "a b.json", "x/y/z.json"}) EXPECT_TRUE(play::isSafeOutputName(ok)) << ok;
    for (const char* bad : {"", "/abs.png", "../up.png", "a/../../b.png", "a//b.png", "./a.png", "dir/", "a\\b.png",
                            "..", "tab\there.png"})
        EXPECT_FALSE(play::isSafeOutputName(bad)) << bad;
}

// Parse, print, parse again: the same command, for every kind of line.
TEST(Script, PrintedLinesReadBackAsTheSameCommand) {
    const char* lines[] = {"tap 100 200",          "tap 0.333333343 1023.5", "down @nextArrow",  "move -5 7",
                           "up @lipstickBottomRow[3]", "drag 1 2 3 4 7",      "drag @a 5 6 12",    "wait 0.25",
                           "frames 30",            "back",                   "background",        "foreground",
                           "surface 384 512",      "scalemyview  -7x",       "scalemyview 5\r\r",    "scalemyview",       "scene BathView",    "set girlid 3",
                           "shot dir/a.png",       "dump",                   "dump s.json"};
    for (const char* text : lines) {
        play::Command a, b;
        bool empty = false;
        std::string why;
        ASSERT_TRUE(play::parseLine(text, 1, a, empty, why)) << text << ": " << why;
        std::string printed = play::formatCommand(a);
        ASSERT_TRUE(play::parseLine(printed, 1, b, empty, why)) << printed << ": " << why;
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
    ASSERT_TRUE(play::parseScript("# title\n\n   \ntap 1 2   # the play button\r\nscalemyview 5 # kept\n", cmds, err));
    ASSERT_EQ(cmds.size(), 2u);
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

TEST(ContactSheet, ShowsEveryPictureWithItsNameAndSizeAndLinksThatFindTheFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velvet_sheet_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "art");
    std::ofstream(dir / "art" / "sheet_drawn.png") << "x";  // only its existence matters here
    ve::TextureCache::instance().setSearchPaths({(dir / "art").string()});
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
    for (const char* part : {"<b>sheet_wave (2).png</b><br>64 x 26", "src=\"sheet_wave%20%282%29.png\"",
                             "<b>sheet_&lt;b&gt;&amp;.png</b><br>5 x 7", "<b>sheet_drawn.png</b><br>8 x 9",
                             "in use: "})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_EQ(html.find("sheet_<b>"), std::string::npos);
    EXPECT_EQ(html.find("sheet_escape"), std::string::npos);
    // Only the picture found on the search path is marked as in use.
    EXPECT_EQ(html.find("in use: "), html.rfind("in use: "));
    ve::TextureCache::instance().setSearchPaths({});
    // A folder that cannot take the page is an error, not a crash.
    EXPECT_FALSE(play::writeContactSheet((dir / "missing" / "deeper").string(), why));
    EXPECT_NE(why.find("index.html"), std::string::npos) << why;
    fs::remove_all(dir);
}

}  // namespace
