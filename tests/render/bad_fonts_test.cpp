// Font files are outside input too (a fonts/ folder in an asset folder, VELVET_FONT_DIR): a
// broken one is refused with one log line and the next font file is used, and whatever the
// bytes, nothing reads past them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/fixture.h"
#include "engine/log.h"
#include "engine/standins.h"
#include "platform/pictures/pictures.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

std::string u16(int v) { return {char((v >> 8) & 0xff), char(v & 0xff)}; }
std::string u32(uint32_t v) { return u16(int(v >> 16)) + u16(int(v & 0xffff)); }

// A TrueType font of three glyphs, small enough to spell out: 0 is empty, 1 a square ('A'),
// 2 the square moved right as a composite of glyph 1 ('B'). Each table is a field a case can spoil.
struct TinyFont {
    int ascent = 800, descent = -200, longMetrics = 3, numGlyphs = 3;
    int squarePoints = 4;  // the square's last end point + 1
    int compositePart = 1, compositeDx = 50;
    int cmapFormat = 4, cmapRangeShift = 0;
    std::vector<int> loca{0, 0, 17, 26};  // in 2-byte units
    std::map<std::string, std::string> extra;  // more tables (GPOS), or replacements
    std::vector<std::string> dropped;          // tables left out
    std::string square() const {
        std::string g = u16(1) + u16(100) + u16(0) + u16(500) + u16(700) + u16(squarePoints - 1) + u16(0);
        g += std::string(4, '\x01');  // four points on the curve, coordinates as 16-bit deltas
        for (int dx : {100, 400, 0, -400}) g += u16(dx);
        for (int dy : {0, 0, 700, 0}) g += u16(dy);
        return g;  // 34 bytes
    }
    std::string composite() const {
        return u16(0xffff) + u16(150) + u16(0) + u16(550) + u16(700) + u16(0x3) + u16(compositePart) + u16(compositeDx) + u16(0);
    }
    std::string cmap() const {
        std::string sub = u16(cmapFormat) + u16(32) + u16(0) + u16(4) + u16(4) + u16(1) + u16(cmapRangeShift);
        sub += u16(0x42) + u16(0xffff) + u16(0) + u16(0x41) + u16(0xffff) + u16(1 - 0x41) + u16(1) + u16(0) + u16(0);
        return u16(0) + u16(1) + u16(3) + u16(1) + u32(12) + sub;
    }
    std::string build() const {
        std::map<std::string, std::string> t;
        std::string head = u32(0x10000) + u32(0) + u32(0) + u32(0x5f0f3cf5) + u16(0) + u16(1000) + std::string(16, '\0');
        head += u16(100) + u16(0) + u16(550) + u16(700) + u16(0) + u16(8) + u16(2) + u16(0) + u16(0);
        t["head"] = head;
        t["hhea"] = u32(0x10000) + u16(ascent) + u16(descent) + u16(0) + std::string(24, '\0') + u16(longMetrics);
        t["maxp"] = u32(0x5000) + u16(numGlyphs);
        for (int i = 0; i < 3; ++i) t["hmtx"] += u16(600) + u16(0);
        for (int v : loca) t["loca"] += u16(v);
        t["glyf"] = square() + composite();
        t["cmap"] = cmap();
        for (auto& [k, v] : extra) t[k] = v;
        for (auto& k : dropped) t.erase(k);
        std::string out = u32(0x10000) + u16(int(t.size())) + u16(0) + u16(0) + u16(0);
        size_t at = 12 + 16 * t.size();
        std::string body;
        for (auto& [tag, data] : t) {
            out += tag + u32(0) + u32(uint32_t(at + body.size())) + u32(uint32_t(data.size()));
            body += data + std::string((4 - data.size() % 4) % 4, '\0');
        }
        return out + body;
    }
};

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int inkOf(const Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
    return n;
}

class BadFontsTest : public EngineTest {
protected:
    fs::path dir;
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("velvet_bad_fonts_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        LogRecorder::instance().clear();
    }
    void TearDown() override {
        ::unsetenv("VELVET_FONT_DIR");
        pictures::forgetFonts();  // the next test reads the fonts it finds, not ours
        std::error_code ec;
        fs::remove_all(dir, ec);
        EngineTest::TearDown();
    }
};

TEST_F(BadFontsTest, ASoundFontPassesItsChecksAndDraws) {
    std::string why;
    ASSERT_TRUE(pictures::checkFont(bytesOf(TinyFont().build()), &why)) << why;
    Image img;
    ASSERT_TRUE(pictures::rasterizeTextWithFont(bytesOf(TinyFont().build()), "AB", 40, img, &why)) << why;
    EXPECT_GT(inkOf(img), 100) << "both squares are drawn";
    // The fonts the game looks for pass too, where the system has them.
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"}) {
        const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + face;
        if (!fs::exists(path)) continue;
        EXPECT_TRUE(pictures::checkFont(readAll(path), &why)) << face << ": " << why;
    }
}

TEST_F(BadFontsTest, BrokenFontsAreRefusedWithTheirReason) {
    const std::string good = TinyFont().build();
    auto spoilt = [](std::function<void(TinyFont&)> change) {
        TinyFont f;
        change(f);
        return f.build();
    };
    std::string gposPastEnd = u32(0x10000) + u16(0) + u16(0) + u16(10) + u16(1) + u16(0xfff0);
    struct Case { const char* what; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"garbage", std::string(600, '\x5a'), "not a TrueType font"},
        {"header only", good.substr(0, 12), "table directory runs past the end"},
        {"cut in half", good.substr(0, good.size() / 2), "runs past the end of the file"},
        {"a collection", "ttcf" + good.substr(4), "font collection"},
        {"no TrueType outlines", spoilt([](TinyFont& f) { f.dropped = {"glyf"}; }), "no glyf table"},
        {"glyph outside glyf", spoilt([](TinyFont& f) { f.loca.back() = 400; }), "a glyph outside its glyf table"},
        {"outline past its glyph", spoilt([](TinyFont& f) { f.squarePoints = 200; }), "outline runs past its end"},
        {"composite of itself", spoilt([](TinyFont& f) { f.compositePart = 2; }), "contains itself"},
        {"composite placed too far", spoilt([](TinyFont& f) { f.compositeDx = 32700; }), "placed past the coordinates"},
        {"no long metrics", spoilt([](TinyFont& f) { f.longMetrics = 0; }), "glyph metrics"},
        {"more glyphs than metrics", spoilt([](TinyFont& f) { f.numGlyphs = 300; }), "too short for its glyphs"},
        {"flat line", spoilt([](TinyFont& f) { f.descent = f.ascent; }), "line height of zero"},
        {"unread character map", spoilt([](TinyFont& f) { f.cmapFormat = 2; }), "format 2"},
        {"character map search past its end", spoilt([](TinyFont& f) { f.cmapRangeShift = 0xfffe; }), "its character map runs past"},
        {"kerning lookup past the end", spoilt([&](TinyFont& f) { f.extra["GPOS"] = gposPastEnd; }), "its GPOS table runs past"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(pictures::checkFont(bytesOf(c.bytes), &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        Image img;
        EXPECT_FALSE(pictures::rasterizeTextWithFont(bytesOf(c.bytes), "AB", 20, img)) << c.what;
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

TEST_F(BadFontsTest, ABrokenFontFileIsOneLogLineAndTheNextFontIsUsed) {
    // The bold face (stand-in labels) and the regular face in a font folder searched first: a
    // header-only file, a truncated one; a FIFO stands for the mono face.
    const std::string good = TinyFont().build();
    std::ofstream(dir / "DejaVuSans-Bold.ttf", std::ios::binary) << good.substr(0, 12);
    std::ofstream(dir / "DejaVuSans.ttf", std::ios::binary) << good.substr(0, 300);
    ASSERT_EQ(::mkfifo((dir / "DejaVuSansMono.ttf").c_str(), 0644), 0);
    ::setenv("VELVET_FONT_DIR", dir.c_str(), 1);
    pictures::forgetFonts();
    // Font lines describe this machine's files: printed, not recorded, so they are caught here.
    std::vector<std::string> lines;
    setLogSink([&](const LogEntry& e) {
        if (e.category == LogCategory::Pictures) lines.push_back(e.text);
    });
    const bool systemFont = fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Image img = pictures::drawStandIn(StandInEntry{"font_label.png", 200, 80, "rect", Rgba(20, 20, 120, 255), 0, 0, -1, -1, "label"});
    for (const char* face : {"Courier", "Arial"}) EXPECT_GT(pictures::measureText("text", face, 20).width, 0) << face;
    auto refused = [&](const std::string& file) {
        int n = 0;
        for (auto& l : lines) n += l.rfind("cannot read font file \"" + (dir / file).string() + "\"", 0) == 0;
        return n;
    };
    EXPECT_EQ(refused("DejaVuSans-Bold.ttf"), 1);
    EXPECT_EQ(refused("DejaVuSans.ttf"), 1);
    EXPECT_EQ(refused("DejaVuSansMono.ttf"), 1);
    int ink = 0;  // light text on the dark box
    for (size_t i = 0; i < img.rgba.size(); i += 4) ink += img.rgba[i] > 200 && img.rgba[i + 1] > 200;
    if (systemFont) {
        EXPECT_GT(ink, 30) << "the label is drawn with the system's bold face";
        EXPECT_EQ(fs::path(pictures::fontFileFor("DejaVu Sans Bold")).parent_path(), "/usr/share/fonts/truetype/dejavu");
    } else {
        EXPECT_EQ(ink, 0);
    }
    // Asking again reads nothing more and logs nothing more.
    lines.clear();
    pictures::drawStandIn(StandInEntry{"font_label.png", 200, 80, "rect", Rgba(20, 20, 120, 255), 0, 0, -1, -1, "label"});
    EXPECT_TRUE(lines.empty());
    setLogSink(nullptr);
}

}  // namespace
