// Broken picture files: a missing file, a truncated PNG, a wrong signature and a header claiming
// an absurd size each give the stand-in and one log line naming the file, and never crash. A
// sound PNG wins over its stand-in.
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/fixture.h"
#include "render/picture_folder.h"
#include "engine/log.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "platform/pictures/pictures.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

// PNG stores its integers high byte first, so the bytes are taken off by shifts, whatever the
// machine's own order: 13 becomes 00 00 00 0d.
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// A PNG signature and IHDR chunk claiming w x h, 8-bit RGBA, then `tail`.
std::string pngHeader(uint32_t w, uint32_t h, const std::string& tail = "") {
    // The result is 33 bytes before `tail`: 8 of signature, then 4 for the length, 4 for the type,
    // 13 of IHDR data and 4 for the CRC.
    std::string s = "\x89PNG\r\n\x1a\n";
    // 13 is the two 4-byte sides plus the five bytes that follow them. Those five are given with
    // an explicit length, since a plain literal would end at its first zero byte. The CRC field is
    // left at zero instead of being computed, so this header serves files meant to be refused;
    // palettePng() builds its chunks with real CRCs.
    s += be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    return s + tail;
}

// The CRC-32 that PNG puts after each chunk, worked out bit by bit without a table. It starts from
// all ones and is inverted at the end, so empty input gives 0.
uint32_t crc32(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // `0u - (c & 1u)` is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in just when a one is shifted out, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}
// The length counts the data alone, while the CRC covers type and data together. An empty IEND
// therefore still takes 12 bytes: length, type and CRC.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
}
// Raw bytes in a zlib stream of stored (uncompressed) blocks.
std::string zlibStored(const std::string& raw) {
    // The two header bytes read as one big-endian number must divide by 31, as zlib checks: 0x7801
    // is 30721, or 31 * 991.
    std::string z = "\x78\x01";
    size_t at = 0;
    // A do-while, so that empty input still writes one block, marked last, without which the
    // stream would never end.
    do {
        // A stored block keeps its length in 16 bits, so longer data is split: 70000 bytes become
        // blocks of 65535 and 4465.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        // The length and then its complement, both low byte first, unlike the PNG fields around
        // them. For 15 bytes that is 0f 00 f0 ff; a decoder compares the two.
        z += char(n & 0xff), z += char(n >> 8), z += char(~n & 0xff), z += char((~n >> 8) & 0xff);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    // The Adler-32 checksum of the uncompressed bytes, which ends a zlib stream high byte first.
    // For the bytes 1, 1, 1 the sums `a` run 2, 3, 4 and `b` runs 2, 5, 9, so 00 09 00 04 is
    // written.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    return z + be32(b << 16 | a);
}
// A palette PNG (8 bits an index) of the given rows of indices, each row led by filter type 0.
std::string palettePng(uint32_t w, const std::vector<std::string>& rows, const std::string& palette, bool interlaced = false,
                       const std::string& raw = "") {
    // The height is the number of rows even when `raw` supplies the pixels, so a caller with its
    // own raw data still passes one entry, possibly empty, for each row. The width is not checked
    // against the length of the rows.
    std::string ihdr = be32(w) + be32(uint32_t(rows.size())) + std::string("\x08\x03\x00\x00", 4) + char(interlaced ? 1 : 0);
    // `raw` replaces the rows together with their filter bytes. That lets a test choose another
    // filter type or lay out interlaced passes, which the loop below cannot do.
    std::string data = raw;
    if (data.empty())
        for (const auto& r : rows) data += std::string(1, '\0') + r;
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) + chunk("PLTE", palette) + chunk("IDAT", zlibStored(data)) +
           chunk("IEND", "");
}

class BadPicturesTest : public PictureFolderTest {
protected:
    BadPicturesTest() : PictureFolderTest("bad_pictures") {}
    void SetUp() override {
        PictureFolderTest::SetUp();
        // bad_missing.png is listed here but never written, which makes it the missing file.
        // good.png and empty_giant.png are written by the tests that need them.
        StandInManifest::instance().parse(
            "bad_missing.png 90x60 shape=rect color=#ff0000\n"
            "bad_truncated.png 90x60 shape=rect color=#ff0000\n"
            "bad_short.png 90x60 shape=rect color=#ff0000\n"
            "bad_signature.png 90x60 shape=rect color=#ff0000\n"
            "bad_absurd.png 90x60 shape=rect color=#ff0000\n"
            "bad_over_limit.png 90x60 shape=rect color=#ff0000\n"
            "good.png 90x60 shape=rect color=#ff0000\n"
            "empty_giant.png 90x60 shape=rect color=#ff0000\n",
            "bad");
        // The tail is the start of an IDAT chunk that claims 0x1000, or 4096, bytes of data and
        // has two. The header before it is whole and says 50x40, so a reader that trusted the
        // header alone would get a plausible size.
        write("bad_truncated.png", pngHeader(50, 40, std::string("\x00\x00\x10\x00IDAT\x78\x9c", 10)));
        // 20 bytes end right after the width: 8 of signature, 8 of chunk length and type, 4 of
        // width. The height is missing.
        write("bad_short.png", pngHeader(50, 40).substr(0, 20));
        write("bad_signature.png", "GIF89a this is not a PNG at all, but long enough to have a header");
        // At 4 bytes a pixel this header asks for 40 GB, so it has to be refused before memory is
        // set aside for the pixels.
        write("bad_absurd.png", pngHeader(100000, 100000, std::string(64, '\0')));
        // One pixel past the largest side, with a small height, so the limit on a single side is
        // what refuses it and not the total size.
        write("bad_over_limit.png", pngHeader(TextureCache::kMaxSide + 1, 16, std::string(64, '\0')));
        // Cleared last, so that the tests count just the lines their own loads cause.
        LogRecorder::instance().clear();
    }
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the next line loads it. An existing file of that name is replaced.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Counts lines that contain the name anywhere, so no picture's name in a test should be part
    // of another's.
    static int linesNaming(const std::string& name) {
        int n = 0;
        for (auto& l : LogRecorder::instance().lines()) n += l.find(name) != std::string::npos;
        return n;
    }
};

TEST_F(BadPicturesTest, EachBrokenFileGivesItsStandInAndOneLogLine) {
    const char* names[] = {"bad_missing.png", "bad_truncated.png", "bad_short.png", "bad_signature.png",
                           "bad_absurd.png", "bad_over_limit.png"};
    for (const char* name : names) {
        Texture* t = TextureCache::instance().load(name);
        ASSERT_NE(t, nullptr) << name;
        // The size is compared with the texture's own below, because a renderer uploading these
        // bytes relies on the two agreeing.
        const Image& img = t->image();  // what a renderer uploads
        t->image();                      // asking again decodes nothing more
        EXPECT_TRUE(t->isStandIn()) << name;
        ASSERT_EQ(img.width, t->pixelWidth()) << name;
        ASSERT_EQ(img.height, t->pixelHeight()) << name;
        ASSERT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4) << name;
        // The stand-in's red box fills the picture.
        const uint8_t* mid = &img.rgba[(size_t(img.height / 2) * size_t(img.width) + size_t(img.width / 2)) * 4];
        EXPECT_EQ(mid[0], 255) << name;
        EXPECT_EQ(mid[1], 0) << name;
        EXPECT_EQ(mid[3], 255) << name;
        // One line for the load and both image() calls together: a refused file is not reported
        // again on each use.
        EXPECT_EQ(linesNaming(name), 1) << name;
    }
    // The file gives no size unless it decodes: the manifest does (a truncated file's header
    // alone must not lay the picture out).
    for (const char* name : names) {
        Texture* t = TextureCache::instance().find(name);
        EXPECT_EQ(t->pixelWidth(), 90) << name;
        EXPECT_EQ(t->pixelHeight(), 60) << name;
    }
}

TEST_F(BadPicturesTest, AHeaderClaimingAHugePictureWithNoPixelsIsLaidOutAsItsStandIn) {
    // Within the largest side, but nothing behind the header: it must not size the layout.
    write("empty_giant.png", pngHeader(TextureCache::kMaxSide, TextureCache::kMaxSide, std::string(64, '\0')));
    Texture* t = TextureCache::instance().load("empty_giant.png");
    EXPECT_TRUE(t->isStandIn());
    EXPECT_EQ(t->getContentSize(), Size(90, 60));
    EXPECT_EQ(t->image().rgba.size(), size_t(90 * 60 * 4));
    EXPECT_EQ(LogRecorder::instance().lines(),
              std::vector<std::string>{"texture: \"empty_giant.png\" is unreadable (does not decode), using its stand-in"});
}

TEST_F(BadPicturesTest, OnlyRegularReadableFilesAreOpenedAndEachRefusalSaysWhy) {
    fs::create_directories(dir / "folder.png");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);  // opening it for reading would block
    write("locked.png", pngHeader(4, 4));
    fs::permissions(dir / "locked.png", fs::perms::none);
    // Asks the system whether the file can still be read instead of comparing user ids, so the
    // case is left out wherever the permission bits have no effect.
    const bool rootReadsAnything = ::access((dir / "locked.png").c_str(), R_OK) == 0;
    struct Case { const char* name; const char* line; };
    const Case cases[] = {
        {"folder.png", "texture: \"folder.png\" is not a regular file, using its stand-in"},
        {"pipe.png", "texture: \"pipe.png\" is not a regular file, using its stand-in"},
        {"locked.png", "texture: \"locked.png\" is unreadable (permission denied), using its stand-in"},
    };
    for (const auto& c : cases) {
        if (rootReadsAnything && std::string(c.name) == "locked.png") continue;  // permissions do not bind root
        // The log is compared whole below, so each case has to start from an empty one.
        LogRecorder::instance().clear();
        Texture* t = TextureCache::instance().load(c.name);
        EXPECT_TRUE(t->isStandIn()) << c.name;
        EXPECT_EQ(LogRecorder::instance().lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(BadPicturesTest, PicturesPastTheDecodedBudgetGetTheirStandIn) {
    Image src;
    src.width = 3;
    src.height = 2;
    // 3 * 2 pixels of 4 bytes are 24, the budget set below.
    src.rgba.assign(24, 200);
    ASSERT_TRUE(pictures::writePng((dir / "good.png").string(), src));
    ASSERT_TRUE(pictures::writePng((dir / "second.png").string(), src));
    TextureCache::instance().setDecodedBudget(24);  // room for exactly one of them
    Texture* first = TextureCache::instance().load("good.png");
    Texture* second = TextureCache::instance().load("second.png");
    EXPECT_FALSE(second->isStandIn()) << "nothing is decoded when a picture is only loaded";
    // Both drawn in one frame: the first in the list fits, the second would pass the budget.
    TextureCache::instance().preparePixels({first, second});
    // The cache is shared by the whole process, so the normal budget is put back at once, before
    // the checks. What preparePixels() decided has to hold after that.
    TextureCache::instance().setDecodedBudget(TextureCache::kDecodedBudgetBytes);
    EXPECT_FALSE(first->isStandIn());
    EXPECT_TRUE(second->isStandIn());
    EXPECT_EQ(second->getContentSize(), Size(3, 2)) << "it keeps the size it was laid out with";
    EXPECT_EQ(TextureCache::instance().decodedBytes(), 24u);
    // Its stand-in would pass so small a budget too: it keeps its size but is drawn empty.
    EXPECT_EQ(LogRecorder::instance().lines(),
              (std::vector<std::string>{"texture: \"second.png\" would pass the decoded-picture budget of 0 MB, "
                                        "using its stand-in",
                                        "texture: \"second.png\" is drawn empty: its stand-in would pass the "
                                        "decoded-picture budget of 0 MB"}));
    EXPECT_TRUE(second->visiblePixels().rgba.empty());
}

TEST_F(BadPicturesTest, DecoderRefusesBrokenFilesWithAReason) {
    struct Case { const char* name; const char* reason; };
    const Case cases[] = {
        {"bad_missing.png", "missing"},
        {"bad_truncated.png", "truncated"},
        {"bad_short.png", "truncated"},
        {"bad_signature.png", "not a picture"},
        {"bad_absurd.png", "absurd size"},
        {"bad_over_limit.png", "absurd size"},
        // A chunk that claims a gigabyte in a file of a hundred bytes: refused before the decoder
        // reserves the memory.
        {"bad_chunk_claim.png", "a chunk runs past the end of the file"},
        // JPEG data whose Huffman table overruns the decoder's JPEG reader: only PNG is decoded.
        {"bad_jpeg.png", "not a picture"},
    };
    // The length is passed because the data holds zero bytes, at which a string made from the bare
    // literal would stop.
    write("bad_jpeg.png", std::string("\xff\xff\xff\xff\xff\xff\xff\xd8\xff\xff\xff\xff\xff\xff\xff\xc4\xff\x52\x00\x00\x00\x00\x00\x00\x00\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\x4e\xff\xff\xff\xff\xff\x27\xfd\xff\x0d", 119));
    // The length field says 0x49444154, about 1.2 billion bytes, while the whole file has 81: the
    // 33-byte header, 4 of length, 4 of type and 40 of data.
    write("bad_chunk_claim.png", pngHeader(4, 4, be32(0x49444154) + "IDAT" + std::string(40, 'x')));
    for (const auto& c : cases) {
        Image img;
        std::string why;
        EXPECT_FALSE(pictures::decodeImageFile((dir / c.name).string(), img, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(img.rgba.empty()) << c.name << ": no pixels are kept for a refused file";
    }
}

// Each file here is well formed but for one fault, with real CRCs and a valid zlib stream, so it
// gets as far as the check it is meant for. The interlaced data is 15 bytes: nine pixels and a
// filter byte for each of the six rows in its passes.
TEST_F(BadPicturesTest, PaletteIndicesPastThePaletteAndDamagedChunksAreRefused) {
    const std::string twoColours = std::string("\xff\x00\x00\x00\x00\xff", 6);  // red, blue
    // Interlaced 3 x 3: passes 1, 4, 5, 6 and 7 hold 1, 1, 2, 1 + 1 and 3 pixels; the stray index
    // sits in the last pass.
    const std::string adam7("\0\0" "\0\x01" "\0\x01\x01" "\0\x01" "\0\x01" "\0\x01\x01\x07", 15);
    std::string crc = palettePng(2, {std::string("\x00\x01", 2)}, twoColours);
    // Counted from the end: IEND takes the last 12 bytes and the IDAT CRC the four before them, so
    // size - 14 is the third byte of that CRC. Flipping one bit there leaves the pixel data
    // intact.
    crc[crc.size() - 14] ^= 0x40;  // a byte of the IDAT chunk's CRC
    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"index_past_palette.png", palettePng(3, {std::string("\x00\x01\x05", 3)}, twoColours), "index 5 is past its palette of 2"},
        // A stray index only the Sub filter shows: the stored 1, 1 stand for indices 1, 2.
        {"filtered_index.png", palettePng(2, {"--"}, twoColours, false, std::string("\x01\x01\x01", 3)),
         "index 2 is past its palette of 2"},
        {"interlaced_index.png", palettePng(3, {"", "", ""}, twoColours, true, adam7), "index 7 is past its palette"},
        {"damaged_crc.png", crc, "fails its CRC check"},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        Image img;
        std::string why;
        EXPECT_FALSE(pictures::decodeImageFile((dir / c.name).string(), img, &why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        // The direct decode above is over, so the count below covers the texture's own load and
        // first drawing.
        LogRecorder::instance().clear();
        Texture* t = TextureCache::instance().load(c.name);
        t->image();  // decoded when first drawn
        EXPECT_TRUE(t->isStandIn()) << c.name;
        EXPECT_EQ(linesNaming(c.name), 1) << c.name;
    }
    // Indices inside the palette decode to its colours.
    write("palette_ok.png", palettePng(2, {std::string("\x00\x01", 2), std::string("\x01\x00", 2)}, twoColours));
    Image img;
    std::string why;
    ASSERT_TRUE(pictures::decodeImageFile((dir / "palette_ok.png").string(), img, &why)) << why;
    ASSERT_EQ(img.rgba.size(), 16u);
    // The first row, indices 0 and 1, comes out as red then blue. A palette without transparency
    // data decodes to opaque pixels, so both alphas are 255.
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.begin() + 8), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
}

TEST_F(BadPicturesTest, LinksAreFollowedOnlyWhileTheyStayInsideTheAssetFolders) {
    // `outside` is a sibling of `dir` whose path begins with the same text, so comparing paths as
    // plain strings would take it for a folder inside `dir`. Whole path components have to be
    // compared.
    const fs::path other = dir / "other_assets", outside = dir.parent_path() / (dir.filename().string() + "_outside");
    fs::create_directories(other);
    fs::create_directories(outside);
    Image src;
    src.width = 2;
    src.height = 2;
    src.rgba.assign(16, 255);
    for (const fs::path& p : {dir / "real.png", other / "shared.png", outside / "secret.png"})
        ASSERT_TRUE(pictures::writePng(p.string(), src));
    // A relative target is resolved from the folder that holds the link, so this one stays in
    // `dir`, while the one starting with ../ below climbs out of it.
    fs::create_symlink("real.png", dir / "link_inside.png");
    fs::create_symlink(other / "shared.png", dir / "link_to_other_folder.png");
    fs::create_symlink(outside / "secret.png", dir / "link_outside.png");
    fs::create_symlink("../" + outside.filename().string() + "/secret.png", dir / "relative_outside.png");
    TextureCache::instance().setSearchPaths({dir.string(), other.string()});
    struct Case { const char* name; bool used; };
    for (const Case& c : {Case{"link_inside.png", true}, Case{"link_to_other_folder.png", true}, Case{"link_outside.png", false},
                          Case{"relative_outside.png", false}}) {
        LogRecorder::instance().clear();
        Texture* t = TextureCache::instance().load(c.name);
        EXPECT_EQ(t->isStandIn(), !c.used) << c.name;
        // A link that is followed leaves no log line at all, and one that is refused leaves
        // exactly one.
        if (c.used) {
            EXPECT_TRUE(LogRecorder::instance().lines().empty()) << c.name;
        } else {
            EXPECT_EQ(LogRecorder::instance().lines(),
                      std::vector<std::string>{"texture: \"" + std::string(c.name) +
                                               "\" is a link leading out of the asset folders, using its stand-in"});
        }
    }
    // This folder lies beside `dir`, not under it, so removing `dir` would leave it behind.
    fs::remove_all(outside);
}

TEST_F(BadPicturesTest, StandInsCountTowardsTheDecodedBudget) {
    StandInManifest::instance().parse("budget_%d.png 512x512 range=1..3 shape=rect color=#00ff00\n", "budget");
    Texture* t[3];
    for (int i = 0; i < 3; ++i) t[i] = TextureCache::instance().load("budget_" + std::to_string(i + 1) + ".png");
    LogRecorder::instance().clear();
    TextureCache::instance().setDecodedBudget(size_t(5) << 19);  // 2.5 MB: two stand-ins of 1 MB fit
    TextureCache::instance().preparePixels({t[0], t[1], t[2]});  // one frame shows all three
    // Read while the small budget still applies; the normal one is restored on the next line,
    // before any check can fail.
    const size_t held = TextureCache::instance().decodedBytes();
    TextureCache::instance().setDecodedBudget(TextureCache::kDecodedBudgetBytes);
    EXPECT_LE(held, size_t(5) << 19);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t[i]->getContentSize(), Size(512, 512)) << "the layout keeps every size";
    EXPECT_EQ(t[0]->visiblePixels().rgba.size(), size_t(512 * 512 * 4));
    EXPECT_EQ(t[1]->visiblePixels().rgba.size(), size_t(512 * 512 * 4));
    EXPECT_TRUE(t[2]->visiblePixels().rgba.empty());
    EXPECT_EQ(LogRecorder::instance().lines(),
              std::vector<std::string>{"texture: \"budget_3.png\" is drawn empty: its stand-in would pass the "
                                       "decoded-picture budget of 2 MB"});
}

// The name is also in the manifest as a red 90x60 box, so a size of 3x2 can only have come from
// the file.
TEST_F(BadPicturesTest, ASoundFileWinsOverItsStandIn) {
    Image src;
    src.width = 3;
    src.height = 2;
    // Premultiplied: opaque red, half-transparent white, clear; then three opaque greys.
    src.rgba = {255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255};
    std::string error;
    ASSERT_TRUE(pictures::writePng((dir / "good.png").string(), src, &error)) << error;
    Texture* t = TextureCache::instance().load("good.png");
    const Image& img = t->image();
    EXPECT_FALSE(t->isStandIn());
    EXPECT_EQ(t->pixelWidth(), 3);
    EXPECT_EQ(t->pixelHeight(), 2);
    ASSERT_EQ(img.rgba.size(), src.rgba.size());
    // PNG stores colours not multiplied by alpha, so premultiplied bytes can shift by a rounding
    // step on the way out and back. Hence the tolerance of 1.
    for (size_t i = 0; i < src.rgba.size(); ++i) EXPECT_NEAR(img.rgba[i], src.rgba[i], 1) << "byte " << i;
    EXPECT_EQ(linesNaming("good.png"), 0);
}

}  // namespace
