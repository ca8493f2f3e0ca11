// Stand-in pictures drawn from their manifest entry, their export as PNG files, and label text.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/fixture.h"
#include "engine/label.h"
#include "engine/standins.h"
#include "platform/pictures/pictures.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

// Reads four bytes at (y * width + x) * 4, so (50, 4) in a picture 100 wide starts at byte 1800.
// Nothing checks the range: callers must keep x and y inside the picture.
Rgba px(const Image& img, int x, int y) {  // origin top left, as stored
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Parses one manifest line into the shared manifest, then looks the entry up by the text before
// the first space. The entry is returned by value, so callers can parse further lines while
// holding it. A fatal ASSERT cannot be used in a function that returns a value, hence the EXPECT
// and the default entry as fallback.
StandInEntry entry(const std::string& line) {
    StandInManifest::instance().parse(line, "test");
    auto name = line.substr(0, line.find(' '));
    const StandInEntry* e = StandInManifest::instance().find(name);
    EXPECT_NE(e, nullptr) << line;
    return e ? *e : StandInEntry{};
}

// Pixels (inside the box) that are clearly not the fill colour: the label's ink.
int inkPixels(const Image& img, int x0, int y0, int x1, int y1, Rgba fill) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgba c = px(img, x, y);
            // Sums the differences of the three colour channels. Against a fill of (32, 32, 128),
            // pure white scores 223 + 223 + 127 = 573 and counts, while a slight shade such as
            // (60, 60, 140) scores 68 and does not. The box is half-open: x1 and y1 are not read.
            n += std::abs(c.r - fill.r) + std::abs(c.g - fill.g) + std::abs(c.b - fill.b) > 150;
        }
    return n;
}

class StandInsTest : public EngineTest {};

TEST_F(StandInsTest, ShapeSitsInItsRectangleInItsColourAndTheRestIsTransparent) {
    struct Case { const char* line; Vec2 inside; Vec2 outside; const char* what; };
    // Points count from the top left. rect=20,30,60,40 fills x 20 to 79 and y 30 to 69, so (21,
    // 31) is just inside and (19, 50) one pixel too far left. The ellipse's (3, 3) is about 66
    // pixels from the centre, beyond its radius of 50.
    const Case cases[] = {
        {"si_rect.png 200x100 shape=rect color=#00ff00 rect=20,30,60,40", {50, 50}, {150, 50}, "rect"},
        {"si_rect2.png 200x100 shape=rect color=#00ff00 rect=20,30,60,40", {21, 31}, {19, 50}, "rect edges"},
        {"si_ellipse.png 100x100 shape=ellipse color=#00ff00", {50, 50}, {3, 3}, "ellipse corner"},
        {"si_round.png 100x100 shape=roundrect color=#00ff00", {50, 50}, {0, 0}, "rounded corner"},
        {"si_frame.png 100x100 shape=frame color=#00ff00", {50, 4}, {50, 50}, "frame is hollow"},
    };
    for (const auto& c : cases) {
        Image img = pictures::drawStandIn(entry(c.line));
        Rgba in = px(img, int(c.inside.x), int(c.inside.y)), out = px(img, int(c.outside.x), int(c.outside.y));
        EXPECT_EQ(in.a, 255) << c.what;
        EXPECT_GT(in.g, 100) << c.what;
        EXPECT_EQ(in.r, 0) << c.what;
        // All four channels must be zero: with premultiplied storage a transparent pixel may not
        // keep any colour.
        EXPECT_EQ(out, Rgba(0, 0, 0, 0)) << c.what;
    }
    Image none = pictures::drawStandIn(entry("si_none.png 40x40 shape=none color=#00ff00"));
    for (size_t i = 3; i < none.rgba.size(); i += 4) ASSERT_EQ(none.rgba[i], 0) << "shape none is fully transparent";
}

TEST_F(StandInsTest, TranslucentColourIsStoredPremultiplied) {
    Image img = pictures::drawStandIn(entry("si_glass.png 50x50 shape=rect color=#ff000080"));
    Rgba c = px(img, 25, 25);
    EXPECT_EQ(c.a, 128);
    // Full red at alpha 0x80 is stored as 255 * 128 / 255 = 128; unmultiplied it would still read
    // 255. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_EQ(c.g, 0);
}

TEST_F(StandInsTest, LabelIsDrawnInsideItsShapeReadablyOnDarkAndLight) {
    if (pictures::fontFileFor("Arial").empty()) GTEST_SKIP() << "no DejaVu Sans font installed";
    for (const char* line : {"si_dark.png 300x200 shape=rect color=#202080 rect=50,50,200,100 label=\"hair spa\"",
                             "si_light.png 300x200 shape=rect color=#f0f0a0 rect=50,50,200,100 label=\"hair spa\""}) {
        StandInEntry e = entry(line);
        Image img = pictures::drawStandIn(e);
        int ink = inkPixels(img, 50, 50, 250, 150, e.color);
        EXPECT_GT(ink, 150) << line << ": the label stands out from the fill";
        // Nothing is drawn outside the placement rectangle, label included.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                if (x < 47 || x >= 253 || y < 47 || y >= 153) {
                    // The rectangle spans x 50 to 249 and y 50 to 149. The condition above leaves
                    // 3 pixels of slack on each side, so only paint beyond 47 to 252 across or 47
                    // to 152 down fails.
                    ASSERT_EQ(px(img, x, y).a, 0) << line << " at " << x << "," << y;
                }
    }
    // A long label on a small button still fits inside it.
    StandInEntry small = entry("si_small.png 90x90 shape=ellipse color=#ab47bc label=\"a long label for a small button\"");
    Image img = pictures::drawStandIn(small);
    EXPECT_GT(inkPixels(img, 0, 0, 90, 90, small.color), 30);
}

TEST_F(StandInsTest, UnknownPictureGetsADefaultBoxNamedAfterTheFile) {
    Image img = pictures::drawStandInNamed("no_such_picture_anywhere.png", 120, 80);
    // The size is asserted, not just expected, because the pixel reads below rely on it for their
    // range.
    ASSERT_EQ(img.width, 120);
    ASSERT_EQ(img.height, 80);
    EXPECT_EQ(px(img, 60, 5).a, 255);
    if (!pictures::fontFileFor("").empty()) {
        EXPECT_GT(inkPixels(img, 0, 0, 120, 80, Rgba(150, 150, 160, 255)), 30) << "the file name is written on it";
    }
}

TEST_F(StandInsTest, ExportWritesEveryEntryAsAPngOfItsSize) {
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal clears leftovers from an earlier run that had the same id.
    fs::path dir = fs::temp_directory_path() / ("velvet_export_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    StandInManifest::instance().parse(
        "exp_a.png 30x20 color=#123456\n"
        "sub/exp_b.png 10x12 shape=ellipse\n"
        "exp_%d.png 8x8 range=1..3 label=\"n %d\"\n"
        "../escape.png 8x8\n",
        "export");
    std::string error;
    // Starts at -1, which no tally can equal, so an export that never sets the count fails the
    // comparison below.
    int count = -1;
    ASSERT_TRUE(pictures::exportStandIns(dir.string(), &error, &count)) << error;
    int safe = 0;  // whatever else the manifest holds is exported too, except names leaving the folder
    for (auto& [name, e] : StandInManifest::instance().entries()) safe += name.find("..") == std::string::npos;
    EXPECT_EQ(count, safe);
    // The lines above give five names that stay in the folder: exp_a, sub/exp_b, and exp_1 to
    // exp_3 from the range.
    EXPECT_GE(count, 5);
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.png"));
    for (auto [name, w, h] : {std::tuple{"exp_a.png", 30, 20}, {"sub/exp_b.png", 10, 12}, {"exp_3.png", 8, 8}}) {
        Image back;
        std::string why;
        ASSERT_TRUE(pictures::decodeImageFile((dir / name).string(), back, &why)) << name << ": " << why;
        EXPECT_EQ(back.width, w) << name;
        EXPECT_EQ(back.height, h) << name;
    }
    // A file where the folder should be is an error, not a crash.
    std::ofstream(dir / "blocker") << "x";
    // Needs the folder made by the first export, so it must run before the final clean-up. The
    // message has to name the offending path.
    EXPECT_FALSE(pictures::exportStandIns((dir / "blocker").string(), &error, &count));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST_F(StandInsTest, LabelsMeasureAndDrawWithDejaVuSansForArialAndUnknownFonts) {
    if (pictures::fontFileFor("Arial").empty()) GTEST_SKIP() << "no DejaVu Sans font installed";
    EXPECT_EQ(fs::path(pictures::fontFileFor("Arial")).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(fs::path(pictures::fontFileFor("Some Font Nobody Has")).filename(), "DejaVuSans.ttf");
    pictures::installImageProvider();
    Label* shortL = Label::create("Hi", "Arial", 30);
    Label* longL = Label::create("Hi there, Velvet", "Arial", 30);
    Label* twoLines = Label::create("Hi\nthere", "Arial", 30);
    // Sixteen characters against two; a factor of 4 rather than 8 leaves room for narrow letters
    // and spaces.
    EXPECT_GT(longL->getContentSize().width, shortL->getContentSize().width * 4);
    EXPECT_NEAR(shortL->getContentSize().height, 35, 5);  // one line of 30 px type
    EXPECT_NEAR(twoLines->getContentSize().height, 2 * shortL->getContentSize().height, 1);
    const Image& img = longL->getTexture()->image();
    ASSERT_EQ(img.width, int(longL->getContentSize().width));
    int white = 0, partial = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        white += img.rgba[i + 3] == 255 && img.rgba[i] == 255;
        partial += img.rgba[i + 3] > 0 && img.rgba[i + 3] < 255;
        // Premultiplied white has its colour equal to its alpha, so a half-covered edge pixel
        // holds 128 in both. A blank picture would pass this too, which is why the two counts are
        // checked afterwards.
        ASSERT_EQ(img.rgba[i], img.rgba[i + 3]) << "white text, premultiplied";
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(partial, 50) << "anti-aliased edges";
}

// Manifests are read in name order and a later line for the same picture replaces an earlier
// one, so a picture two scenes share must be drawn in one manifest only, or one scene silently
// gets the other's size (and with it its hit areas and layout).
TEST_F(StandInsTest, EachPictureOfTheGameIsDrawnInOneManifestOnly) {
    const fs::path dir = VELVET_SOURCE_DIR "/assets/standins";
    std::map<std::string, std::string> drawnIn;  // picture -> manifest
    int manifests = 0;
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() != ".txt") continue;
        ++manifests;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        // Without this, entries from the manifests read before would still be listed and be
        // reported as drawn twice.
        StandInManifest::instance().clear();
        StandInManifest::instance().parse(text.str(), file.path().filename().string());
        EXPECT_FALSE(StandInManifest::instance().entries().empty()) << file.path();
        for (const auto& [name, e] : StandInManifest::instance().entries()) {
            // An existing key is left alone by emplace, so `at` still names the manifest that had
            // the picture first. The directory's reading order is unspecified, but it only affects
            // which of the two is named first.
            auto [at, fresh] = drawnIn.emplace(name, file.path().filename().string());
            if (!fresh) ADD_FAILURE() << name << " is drawn in " << at->second << " and in " << file.path().filename().string();
        }
    }
    StandInManifest::instance().clear();
    // Guards against passing on an empty folder, where the loop would find nothing to compare.
    EXPECT_GE(manifests, 7);
}

}  // namespace
