#include "platform/gles2/image_provider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/output_file.h"
#include "engine/texture.h"

// The stb implementations stay private to this file, so another part of the program that
// brings its own copy of stb does not clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  // every picture of the game is a PNG; the JPEG decoder only widened what a bad file can reach
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace ve::gles2 {
namespace {

static_assert(STBI_MAX_DIMENSIONS == TextureCache::kMaxSide, "decoder and cache must agree on the largest side");

// A picture file larger than this is refused before it is read.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
// A font file larger than this is refused before it is read (the DejaVu faces are under 1 MB).
constexpr size_t kMaxFontBytes = size_t(32) << 20;

// ---- pixels ---------------------------------------------------------------------------------

Image blank(int w, int h) {
    Image img;
    img.width = std::max(0, w);
    img.height = std::max(0, h);
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    return img;
}

// Source-over of a straight colour with coverage `cov` (0..1) onto a premultiplied pixel.
inline void blendPixel(uint8_t* px, float r, float g, float b, float a, float cov) {
    float sa = a * cov;
    if (sa <= 0) return;
    float inv = 1.0f - sa;
    px[0] = uint8_t(std::lround(std::min(255.0f, r * sa * 255.0f + px[0] * inv)));
    px[1] = uint8_t(std::lround(std::min(255.0f, g * sa * 255.0f + px[1] * inv)));
    px[2] = uint8_t(std::lround(std::min(255.0f, b * sa * 255.0f + px[2] * inv)));
    px[3] = uint8_t(std::lround(std::min(255.0f, sa * 255.0f + px[3] * inv)));
}

void premultiply(Image& img) {
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        unsigned a = img.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) img.rgba[i + c] = uint8_t((img.rgba[i + c] * a + 127) / 255);
    }
}

// ---- font checks ----------------------------------------------------------------------------
// The TrueType reader trusts every offset and count in a font file. Before a font is used, each
// place it will read (its tables, character map, metrics, kerning and every glyph outline) is
// checked to lie inside the file, following the reader's own steps, so a broken or hostile font
// is refused instead of read out of bounds.

class FontCheck {
public:
    explicit FontCheck(const std::vector<unsigned char>& bytes) : p_(bytes.data()), n_(bytes.size()) {}

    bool run(std::string& why);
    uint32_t numGlyphs = 0;
    // How far from the origin a checked glyph's outline reaches, in font units.
    double reach(uint32_t g) const { return g < glyphs_.size() ? glyphs_[g].reach : 0; }

private:
    struct Table { uint64_t off = 0, len = 0; };
    struct GlyphInfo { int state = 0; double reach = 0; uint64_t vertices = 0; };  // state 1: being checked, 2: done
    // Enough work for fonts many times the size of DejaVu; a file that asks for more (overlapping
    // glyphs or lookups each claiming the most points they can) is refused rather than checked for long.
    static constexpr uint64_t kMaxWork = uint64_t(1) << 25;
    static constexpr int kMaxNesting = 16;
    static constexpr uint64_t kMaxVertices = uint64_t(1) << 16;

    const unsigned char* p_;
    uint64_t n_;
    std::string why_;
    uint64_t work_ = 0;
    uint64_t glyf_ = 0, glyfLen_ = 0, loca_ = 0;
    int locaFormat_ = 0;
    std::vector<GlyphInfo> glyphs_;

    bool has(uint64_t off, uint64_t len) const { return off <= n_ && len <= n_ - off; }
    uint32_t u16(uint64_t o) const { return has(o, 2) ? uint32_t(p_[o] << 8 | p_[o + 1]) : 0; }
    int s16(uint64_t o) const { return int16_t(uint16_t(u16(o))); }
    uint32_t u32(uint64_t o) const { return has(o, 4) ? uint32_t(p_[o]) << 24 | uint32_t(p_[o + 1]) << 16 | uint32_t(p_[o + 2]) << 8 | p_[o + 3] : 0; }
    bool fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        return false;
    }
    bool need(uint64_t off, uint64_t len, const char* what) {
        return has(off, len) || fail(std::string("truncated or corrupt (") + what + " runs past the end of the file)");
    }
    bool spend(uint64_t units) { return (work_ += units) <= kMaxWork || fail("too complex to check"); }
    bool find(uint64_t dirCount, const char* tag, Table& t, bool required);
    bool checkCharacterMap(uint64_t cmap);
    bool checkKerning(uint64_t kern);
    bool checkPositioning(uint64_t gpos);
    bool checkCoverage(uint64_t cov, int64_t& maxIndex);
    bool checkClassDef(uint64_t cd);
    bool glyphSpan(uint32_t g, uint64_t& start, uint64_t& end);
    bool checkGlyph(uint32_t g, int depth);
    bool checkSimpleGlyph(uint64_t at, uint64_t end, int contours, GlyphInfo& info);
    bool checkCompositeGlyph(uint64_t at, uint64_t end, int depth, GlyphInfo& info);
};

bool FontCheck::find(uint64_t dirCount, const char* tag, Table& t, bool required) {
    for (uint64_t i = 0; i < dirCount; ++i) {  // the first entry with the tag, as the reader takes it
        const uint64_t rec = 12 + 16 * i;
        if (std::memcmp(p_ + rec, tag, 4) != 0) continue;
        t.off = u32(rec + 8);
        t.len = u32(rec + 12);
        return need(t.off, t.len, (std::string("its ") + tag + " table").c_str());
    }
    t = {};
    return !required || fail(std::string("no ") + tag + " table");
}

bool FontCheck::run(std::string& why) {
    auto done = [&](bool ok) {
        if (!ok) why = why_.empty() ? "corrupt" : why_;
        return ok;
    };
    if (n_ < 12) return done(fail("too short to be a font"));
    if (std::memcmp(p_, "ttcf", 4) == 0) return done(fail("a font collection (one font a file is read)"));
    static const char* const kTags[] = {"\0\1\0\0", "true", "1\0\0\0", "typ1", "OTTO"};
    if (std::none_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return std::memcmp(p_, t, 4) == 0; }))
        return done(fail("not a TrueType font"));
    const uint64_t dirCount = u16(4);
    if (!need(12, 16 * dirCount, "its table directory")) return done(false);
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
    if (!find(dirCount, "glyf", glyf, false)) return done(false);
    if (glyf.off == 0) return done(fail("no glyf table (outlines other than TrueType's are not read)"));
    if (!find(dirCount, "cmap", cmap, true) || !find(dirCount, "head", head, true) || !find(dirCount, "hhea", hhea, true) ||
        !find(dirCount, "hmtx", hmtx, true) || !find(dirCount, "maxp", maxp, true) || !find(dirCount, "loca", loca, true) ||
        !find(dirCount, "kern", kern, false) || !find(dirCount, "GPOS", gpos, false))
        return done(false);
    if (head.len < 54 || hhea.len < 36 || maxp.len < 6) return done(fail("a head, hhea or maxp table too short"));
    locaFormat_ = int(u16(head.off + 50));
    if (locaFormat_ > 1) return done(fail("an unknown glyph index format"));
    if (s16(hhea.off + 4) - s16(hhea.off + 6) <= 0) return done(fail("a line height of zero or less"));
    numGlyphs = u16(maxp.off + 4);
    const uint32_t longMetrics = u16(hhea.off + 34);
    if (numGlyphs == 0) return done(fail("no glyphs"));
    if (longMetrics == 0 || longMetrics > numGlyphs) return done(fail("glyph metrics that do not match its glyph count"));
    if (hmtx.len < 4 * uint64_t(longMetrics) + 2 * uint64_t(numGlyphs - longMetrics))
        return done(fail("an hmtx table too short for its glyphs"));
    if (loca.len < (uint64_t(numGlyphs) + 1) * (locaFormat_ ? 4 : 2)) return done(fail("a loca table too short for its glyphs"));
    glyf_ = glyf.off;
    glyfLen_ = glyf.len;
    loca_ = loca.off;
    if (!checkCharacterMap(cmap.off)) return done(false);
    // The reader kerns with GPOS when the font has it, else with kern.
    if (gpos.off ? !checkPositioning(gpos.off) : kern.off && !checkKerning(kern.off)) return done(false);
    glyphs_.assign(numGlyphs, {});
    for (uint32_t g = 0; g < numGlyphs; ++g)
        if (!checkGlyph(g, 0)) return done(false);
    return done(true);
}

bool FontCheck::checkCharacterMap(uint64_t cmap) {
    if (!need(cmap, 4, "its character map")) return false;
    const uint64_t count = u16(cmap + 2);
    if (!need(cmap + 4, 8 * count, "its character map")) return false;
    uint32_t map = 0;  // the last Unicode map listed wins, as the reader picks it (offsets wrap as there)
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t rec = cmap + 4 + 8 * i;
        const uint32_t platform = u16(rec), encoding = u16(rec + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) map = uint32_t(cmap) + u32(rec + 4);
    }
    if (map == 0) return fail("no Unicode character map");
    if (!need(map, 4, "its character map")) return false;
    const uint32_t format = u16(map);
    switch (format) {
        case 0: {
            const uint32_t bytes = u16(map + 2);
            return bytes <= 6 || need(map, bytes, "its character map");
        }
        case 6:
            return need(map, 10, "its character map") && need(map + 10, 2 * uint64_t(u16(map + 8)), "its character map");
        case 4: {
            if (!need(map, 14, "its character map")) return false;
            const uint64_t segments = u16(map + 6) >> 1, searchRange = u16(map + 8) >> 1, rangeShift = u16(map + 12) >> 1;
            const uint64_t selector = u16(map + 10);
            // The binary search may land as far as the shift plus every halving of the range.
            uint64_t reach = rangeShift, range = searchRange;
            for (uint64_t k = 0; k < selector && range; ++k) reach += (range >>= 1);
            const uint64_t ends = map + 14, starts = map + 16 + 2 * segments, offsets = map + 16 + 6 * segments;
            if (!need(ends, 2 * reach + 2, "its character map") || !need(offsets, 2 * reach + 2, "its character map"))
                return false;
            if (!spend(reach)) return false;
            for (uint64_t item = 0; item <= reach; ++item) {
                const uint32_t start = u16(starts + 2 * item), last = u16(ends + 2 * item), offset = u16(offsets + 2 * item);
                if (offset != 0 && start <= last &&
                    !need(offsets + 2 * item + offset, 2 * (uint64_t(last) - start + 1), "its character map"))
                    return false;
            }
            return true;
        }
        case 12:
        case 13: {
            if (!need(map, 16, "its character map")) return false;
            const int32_t groups = int32_t(u32(map + 12));
            return groups <= 0 || need(map + 16, 12 * uint64_t(groups), "its character map");
        }
        default:
            return fail("a character map of format " + std::to_string(format) + ", which is not read");
    }
}

bool FontCheck::checkKerning(uint64_t kern) {
    if (!need(kern, 4, "its kern table")) return false;
    if (u16(kern + 2) < 1) return true;
    if (!need(kern, 10, "its kern table")) return false;
    if (u16(kern + 8) != 1) return true;
    if (!need(kern, 12, "its kern table")) return false;
    return need(kern + 18, 6 * uint64_t(u16(kern + 10)), "its kern table");
}

bool FontCheck::checkCoverage(uint64_t cov, int64_t& maxIndex) {
    maxIndex = -1;
    if (!need(cov, 2, "its GPOS table")) return false;
    const uint32_t format = u16(cov);
    if (format != 1 && format != 2) return true;  // never matches a glyph
    if (!need(cov, 4, "its GPOS table")) return false;
    const uint64_t count = u16(cov + 2);
    if (format == 1) {
        maxIndex = int64_t(count) - 1;
        return need(cov + 4, 2 * count, "its GPOS table");
    }
    if (!need(cov + 4, 6 * count, "its GPOS table") || !spend(count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t rec = cov + 4 + 6 * i;
        const int64_t start = u16(rec), end = u16(rec + 2), first = u16(rec + 4);
        if (start <= end) maxIndex = std::max(maxIndex, first + end - start);
    }
    return true;
}

bool FontCheck::checkClassDef(uint64_t cd) {
    if (!need(cd, 2, "its GPOS table")) return false;
    const uint32_t format = u16(cd);
    if (format == 1) return need(cd, 6, "its GPOS table") && need(cd + 6, 2 * uint64_t(u16(cd + 4)), "its GPOS table");
    if (format == 2) return need(cd, 4, "its GPOS table") && need(cd + 4, 6 * uint64_t(u16(cd + 2)), "its GPOS table");
    return true;
}

bool FontCheck::checkPositioning(uint64_t gpos) {
    if (!need(gpos, 4, "its GPOS table")) return false;
    if (u16(gpos) != 1 || u16(gpos + 2) != 0) return true;  // a version the reader leaves alone
    if (!need(gpos, 10, "its GPOS table")) return false;
    const uint64_t list = gpos + u16(gpos + 8);
    if (!need(list, 2, "its GPOS table")) return false;
    const uint64_t lookups = u16(list);
    if (!need(list + 2, 2 * lookups, "its GPOS table") || !spend(lookups)) return false;
    for (uint64_t i = 0; i < lookups; ++i) {
        const uint64_t lookup = list + u16(list + 2 + 2 * i);
        if (!need(lookup, 6, "its GPOS table")) return false;
        if (u16(lookup) != 2) continue;  // only pair adjustments are read
        const uint64_t subtables = u16(lookup + 4);
        if (!need(lookup + 6, 2 * subtables, "its GPOS table") || !spend(subtables)) return false;
        for (uint64_t s = 0; s < subtables; ++s) {
            const uint64_t table = lookup + u16(lookup + 6 + 2 * s);
            if (!need(table, 4, "its GPOS table")) return false;
            int64_t maxIndex;
            if (!checkCoverage(table + u16(table + 2), maxIndex)) return false;
            if (maxIndex < 0) continue;
            const uint32_t format = u16(table);
            if (format != 1 && format != 2) continue;
            if (!need(table, 8, "its GPOS table")) return false;
            if (u16(table + 4) != 4 || u16(table + 6) != 0) continue;  // value formats the reader does not use
            if (format == 1) {
                if (!need(table, 10, "its GPOS table") || !need(table + 10, 2 * uint64_t(maxIndex + 1), "its GPOS table") ||
                    !spend(uint64_t(maxIndex) + 1))
                    return false;
                const int64_t sets = u16(table + 8);
                for (int64_t ci = 0; ci <= maxIndex; ++ci) {
                    const uint64_t pairs = table + u16(table + 10 + 2 * uint64_t(ci));
                    if (!need(pairs, 2, "its GPOS table")) return false;
                    if (ci < sets && !need(pairs + 2, 4 * uint64_t(u16(pairs)), "its GPOS table")) return false;
                }
            } else {
                if (!need(table, 16, "its GPOS table") || !checkClassDef(table + u16(table + 8)) ||
                    !checkClassDef(table + u16(table + 10)))
                    return false;
                if (!need(table + 16, 2 * uint64_t(u16(table + 12)) * u16(table + 14), "its GPOS table")) return false;
            }
        }
    }
    return true;
}

bool FontCheck::glyphSpan(uint32_t g, uint64_t& start, uint64_t& end) {
    if (locaFormat_ == 0) {
        start = 2 * uint64_t(u16(loca_ + 2 * uint64_t(g)));
        end = 2 * uint64_t(u16(loca_ + 2 * uint64_t(g) + 2));
    } else {
        start = u32(loca_ + 4 * uint64_t(g));
        end = u32(loca_ + 4 * uint64_t(g) + 4);
    }
    if (start == end) return true;  // an empty glyph: nothing is read
    if (end < start || end > glyfLen_ || end - start < 10) return fail("a glyph outside its glyf table");
    start += glyf_;
    end += glyf_;
    return true;
}

bool FontCheck::checkGlyph(uint32_t g, int depth) {
    if (g >= numGlyphs) return true;  // the reader draws nothing for it
    if (glyphs_[g].state == 2) return true;
    if (glyphs_[g].state == 1) return fail("a composite glyph that contains itself");
    if (depth > kMaxNesting) return fail("composite glyphs nested too deep");
    uint64_t start, end;
    if (!glyphSpan(g, start, end)) return false;
    glyphs_[g].state = 1;
    bool ok = true;
    if (start != end) {
        const int contours = s16(start);
        GlyphInfo result;
        ok = contours > 0 ? checkSimpleGlyph(start, end, contours, result)
             : contours < 0 ? checkCompositeGlyph(start, end, depth, result) : true;
        glyphs_[g].reach = result.reach;
        glyphs_[g].vertices = result.vertices;
    }
    glyphs_[g].state = 2;
    return ok;
}

bool FontCheck::checkSimpleGlyph(uint64_t at, uint64_t end, int contours, GlyphInfo& info) {
    const uint64_t endPoints = at + 10;
    if (endPoints + 2 * uint64_t(contours) + 2 > end) return fail("a glyph whose outline runs past its end");
    const uint64_t instructions = u16(endPoints + 2 * uint64_t(contours));
    uint64_t p = endPoints + 2 * uint64_t(contours) + 2 + instructions;
    if (p > end) return fail("a glyph whose outline runs past its end");
    const uint32_t points = 1 + u16(endPoints + 2 * uint64_t(contours) - 2);
    if (!spend(points)) return false;
    std::vector<uint8_t> flags(points);
    unsigned repeat = 0, flag = 0;
    for (uint32_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (p >= end) return fail("a glyph whose outline runs past its end");
            flag = p_[p++];
            if (flag & 8) {
                if (p >= end) return fail("a glyph whose outline runs past its end");
                repeat = p_[p++];
            }
        } else {
            --repeat;
        }
        flags[i] = uint8_t(flag);
    }
    double reach = 0;
    for (int axis = 0; axis < 2; ++axis) {
        const unsigned shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        int32_t v = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (flags[i] & shortBit) {
                if (p >= end) return fail("a glyph whose outline runs past its end");
                const int d = p_[p++];
                v += (flags[i] & sameBit) ? d : -d;
            } else if (!(flags[i] & sameBit)) {
                if (p + 2 > end) return fail("a glyph whose outline runs past its end");
                v += int16_t(uint16_t(p_[p] << 8 | p_[p + 1]));
                p += 2;
            }
            v = int16_t(uint16_t(v));  // kept as the reader keeps it, in 16 bits
            reach = std::max(reach, double(std::abs(v)));
        }
    }
    // Where each contour starts, the reader may look one point ahead.
    uint32_t nextStart = 0, contour = 0;
    for (uint32_t i = 0; i < points; ++i) {
        if (i != nextStart) continue;
        if (!(flags[i] & 1)) {
            if (i + 1 >= points) return fail("a glyph whose last contour starts at its last point off the curve");
            if (flags[i + 1] & 1) ++i;
        }
        if (contour >= uint32_t(contours)) return fail("a glyph with more contours than it lists");
        nextStart = 1 + u16(endPoints + 2 * uint64_t(contour));
        ++contour;
    }
    info.reach = reach;
    info.vertices = uint64_t(points) + 2 * uint64_t(contours);
    return true;
}

bool FontCheck::checkCompositeGlyph(uint64_t at, uint64_t end, int depth, GlyphInfo& info) {
    uint64_t p = at + 10;
    for (bool more = true; more;) {
        if (p + 4 > end) return fail("a composite glyph that runs past its end");
        const uint32_t flags = u16(p), part = u16(p + 2);
        p += 4;
        if (!(flags & 2)) return fail("a composite glyph placed by matching points (not read)");
        double dx, dy, a = 1, b = 0, c = 0, d = 1;
        const uint64_t args = (flags & 1) ? 4 : 2;
        if (p + args > end) return fail("a composite glyph that runs past its end");
        if (flags & 1) {
            dx = s16(p), dy = s16(p + 2);
        } else {
            dx = int8_t(p_[p]), dy = int8_t(p_[p + 1]);
        }
        p += args;
        const uint64_t scale = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (p + scale > end) return fail("a composite glyph that runs past its end");
        if (flags & 8) {
            a = d = s16(p) / 16384.0;
        } else if (flags & 0x40) {
            a = s16(p) / 16384.0, d = s16(p + 2) / 16384.0;
        } else if (flags & 0x80) {
            a = s16(p) / 16384.0, b = s16(p + 2) / 16384.0, c = s16(p + 4) / 16384.0, d = s16(p + 6) / 16384.0;
        }
        p += scale;
        more = flags & 0x20;
        if (!checkGlyph(part, depth + 1)) return false;
        if (part >= numGlyphs) continue;
        const GlyphInfo& child = glyphs_[part];
        if (child.vertices == 0) continue;  // nothing of it is placed
        // The reader places each point in floating point and stores it in 16 bits: the placed
        // outline must fit them.
        const double m = std::sqrt(a * a + b * b), n = std::sqrt(c * c + d * d);
        const double x = m * ((std::fabs(a) + std::fabs(c)) * child.reach + std::fabs(dx));
        const double y = n * ((std::fabs(b) + std::fabs(d)) * child.reach + std::fabs(dy));
        if (x > 32000 || y > 32000) return fail("a composite glyph placed past the coordinates a glyph can have");
        info.reach = std::max({info.reach, x, y});
        info.vertices += child.vertices;
        if (info.vertices > kMaxVertices) return fail("a glyph with too many points");
    }
    return true;
}

// ---- fonts ------------------------------------------------------------------------------------

struct Font {
    std::string path;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int numGlyphs = 0;
    std::vector<float> reach;  // of each glyph's outline, in font units
    int ascent = 0, descent = 0, lineGap = 0;
};

// A font made from a file's bytes once they passed the checks; null with the reason otherwise.
std::unique_ptr<Font> makeFont(std::vector<unsigned char> bytes, std::string& why) {
    if (bytes.empty()) {
        why = "empty";
        return nullptr;
    }
    FontCheck check(bytes);
    if (!check.run(why)) return nullptr;
    auto f = std::make_unique<Font>();
    f->data = std::move(bytes);
    if (!stbtt_InitFont(&f->info, f->data.data(), 0)) {
        why = "not a font";
        return nullptr;
    }
    f->numGlyphs = int(check.numGlyphs);
    f->reach.resize(check.numGlyphs);
    for (uint32_t g = 0; g < check.numGlyphs; ++g) f->reach[g] = float(check.reach(g));
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    return f;
}

// The glyph drawn for a code point: the font's own, or its first ("missing") glyph when the map
// names one the font does not have.
int glyphOf(const Font& f, uint32_t cp) {
    int g = stbtt_FindGlyphIndex(&f.info, int(cp));
    return g > 0 && g < f.numGlyphs ? g : 0;
}

int kernAdvance(const Font& f, int g1, int g2) { return stbtt_GetGlyphKernAdvance(&f.info, g1, g2); }

struct FontName { const char* name; const char* file; };
// Names the game and the stand-ins use, mapped onto the DejaVu family; anything else is Sans.
const FontName kFontTable[] = {
    {"DejaVu Sans", "DejaVuSans.ttf"},
    {"DejaVuSans", "DejaVuSans.ttf"},
    {"Arial", "DejaVuSans.ttf"},
    {"Helvetica", "DejaVuSans.ttf"},
    {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
    {"Arial Bold", "DejaVuSans-Bold.ttf"},
    {"Arial-BoldMT", "DejaVuSans-Bold.ttf"},
    {"Helvetica-Bold", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    {"Courier", "DejaVuSansMono.ttf"},
    {"Courier New", "DejaVuSansMono.ttf"},
    {"DejaVu Serif", "DejaVuSerif.ttf"},
    {"Times New Roman", "DejaVuSerif.ttf"},
};

std::vector<std::string> fontDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("VELVET_FONT_DIR"); env && *env) dirs.push_back(env);
    for (const std::string& d : ve::TextureCache::instance().searchPaths()) dirs.push_back(d + "/fonts");
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    dirs.push_back("/usr/share/fonts/TTF");
    dirs.push_back("/usr/share/fonts/dejavu");
    return dirs;
}

// Every file that could give this font, in the order they are tried: the mapped file in each
// font folder, then (for a face other than Sans) DejaVu Sans in each.
std::vector<std::string> fontCandidates(const std::string& fontName) {
    const char* file = "DejaVuSans.ttf";
    for (const auto& f : kFontTable)
        if (fontName == f.name) file = f.file;
    std::vector<std::string> files{file};
    if (std::strcmp(file, "DejaVuSans.ttf") != 0) files.push_back("DejaVuSans.ttf");
    std::vector<std::string> found;
    std::error_code ec;
    const auto dirs = fontDirs();
    for (const std::string& name : files)
        for (const std::string& d : dirs) {
            std::string p = d + "/" + name;
            if (std::filesystem::exists(p, ec)) found.push_back(p);
        }
    return found;
}

std::mutex& fontMutex() {
    static std::mutex m;
    return m;
}

// Loaded fonts by file path; a null entry remembers a file that was refused (logged once).
std::map<std::string, std::unique_ptr<Font>>& loadedFonts() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

// The first of the font's files that loads; a refused file is one log line and the next is tried.
const Font* loadFont(const std::string& fontName) {
    const std::vector<std::string> paths = fontCandidates(fontName);
    std::lock_guard<std::mutex> lock(fontMutex());
    static bool warned = false;
    auto& fonts = loadedFonts();
    for (const std::string& path : paths) {
        if (auto it = fonts.find(path); it != fonts.end()) {
            if (it->second) return it->second.get();
            continue;
        }
        std::vector<unsigned char> bytes;
        std::string why;
        std::unique_ptr<Font> f;
        if (readRegularFile(path, kMaxFontBytes, bytes, &why)) f = makeFont(std::move(bytes), why);
        if (!f) {
            logAs(LogLevel::Warning, LogCategory::Pictures, "cannot read font file \"%s\" (%s)", path.c_str(), why.c_str());
            fonts[path] = nullptr;
            continue;
        }
        f->path = path;
        return (fonts[path] = std::move(f)).get();
    }
    if (!warned) logAs(LogLevel::Warning, LogCategory::Pictures, "no usable DejaVu Sans font file found; text is not drawn");
    warned = true;
    return nullptr;
}

// UTF-8 to code points; a broken sequence becomes U+FFFD so text never stops half-way.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) { out.push_back(0xFFFD); ++i; continue; }
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

float lineWidth(const Font& f, float scale, const std::vector<uint32_t>& cps) {
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv, lsb;
        const int g = glyphOf(f, cps[i]);
        stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
        x += adv * scale;
        if (i + 1 < cps.size()) x += scale * kernAdvance(f, g, glyphOf(f, cps[i + 1]));
    }
    return x;
}

float lineHeight(const Font& f, float scale) { return (f.ascent - f.descent + f.lineGap) * scale; }

// Coverage (0..255) of one line drawn with its baseline at `baseline`, starting at x0.
// Positions are in picture pixels; `cov` covers the w x h part whose top-left pixel is (ox, oy),
// so glyphs land on exactly the pixels (and sub-pixel shifts) they have on the whole picture.
// Where a label's glyphs left coverage (a box in part pixels; empty while x1 < x0).
struct Ink {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};

void drawLine(const Font& f, float scale, const std::vector<uint32_t>& cps, float x0, float baseline,
              std::vector<uint8_t>& cov, int w, int h, int ox = 0, int oy = 0, Ink* ink = nullptr) {
    float x = x0;
    std::vector<uint8_t> glyph;
    for (size_t i = 0; i < cps.size(); ++i) {
        const int g = glyphOf(f, cps[i]);
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
        float shift = x - std::floor(x);
        int ix0, iy0, ix1, iy1;
        stbtt_GetGlyphBitmapBoxSubpixel(&f.info, g, scale, scale, shift, 0, &ix0, &iy0, &ix1, &iy1);
        int gw = ix1 - ix0, gh = iy1 - iy0;
        // An outline reaching far past any picture (a font of tiny units drawn large) is not
        // drawn: flattening its curves would cost memory for nothing that can be seen.
        const bool drawable = f.reach[size_t(g)] * scale < 16384;
        if (drawable && gw > 0 && gh > 0 && gw < 4096 && gh < 4096) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeGlyphBitmapSubpixel(&f.info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, g);
            int gx0 = int(std::floor(x)) + ix0 - ox, gy0 = int(std::lround(baseline)) + iy0 - oy;
            for (int gy = 0; gy < gh; ++gy) {
                int py = gy0 + gy;
                if (py < 0 || py >= h) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    int px = gx0 + gx;
                    if (px < 0 || px >= w) continue;
                    uint8_t& c = cov[size_t(py) * size_t(w) + size_t(px)];
                    uint8_t v = glyph[size_t(gy) * size_t(gw) + size_t(gx)];
                    c = std::max(c, v);
                    if (ink && v) {
                        ink->x0 = std::min(ink->x0, px), ink->x1 = std::max(ink->x1, px);
                        ink->y0 = std::min(ink->y0, py), ink->y1 = std::max(ink->y1, py);
                    }
                }
            }
        }
        x += adv * scale;
        if (i + 1 < cps.size()) x += scale * kernAdvance(f, g, glyphOf(f, cps[i + 1]));
    }
}

// ---- stand-in shapes ----------------------------------------------------------------------

enum class Shape { Rect, RoundRect, Ellipse, Frame, None };

Shape shapeOf(const std::string& s) {
    if (s == "rect") return Shape::Rect;
    if (s == "ellipse") return Shape::Ellipse;
    if (s == "frame") return Shape::Frame;
    if (s == "none") return Shape::None;
    return Shape::RoundRect;  // the manifest's default, also for names it does not know
}

// Signed distance (pixels, negative inside) from p to the shape filling box (x0, y0, w, h).
float shapeDistance(Shape shape, float px, float py, float x0, float y0, float w, float h) {
    float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f;
    float dx = std::fabs(px - cx), dy = std::fabs(py - cy);
    float hx = w * 0.5f, hy = h * 0.5f;
    if (shape == Shape::Ellipse) {
        if (hx <= 0 || hy <= 0) return 1;
        float nx = dx / hx, ny = dy / hy;
        float k = std::sqrt(nx * nx + ny * ny);
        // First-order distance to the ellipse: exact on circles, close enough for edges of a pixel.
        float gx = nx / hx, gy = ny / hy;
        float g = std::sqrt(gx * gx + gy * gy);
        return g > 0 ? (k - 1.0f) * k / g : -std::min(hx, hy);
    }
    float r = shape == Shape::Rect ? 0.0f : std::min(std::min(hx, hy) * 0.35f, 14.0f);
    float qx = dx - (hx - r), qy = dy - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float luminance(const Rgba& c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

// Wraps words greedily into lines no wider than maxW at this scale.
std::vector<std::string> wrap(const Font& f, float scale, const std::string& text, float maxW) {
    std::vector<std::string> lines;
    for (const std::string& para : splitLines(text)) {
        std::string cur;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string trial = cur.empty() ? word : cur + " " + word;
            if (!cur.empty() && lineWidth(f, scale, codepoints(trial)) > maxW) {
                lines.push_back(cur);
                cur = word;
            } else {
                cur = trial;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(cur);
    }
    return lines;
}

// Draws `text` centred in the box, as large as fits (up to a size that reads at a glance), in a
// colour that stands out from `under`, with a thin halo so it stays readable over anything.
// `img` holds the part of the picture whose top-left pixel is (ox, oy); the box is in picture
// pixels, and only what falls inside the part is drawn.
void drawLabel(Image& img, int ox, int oy, const std::string& text, float bx, float by, float bw, float bh,
               const Rgba* under) {
    if (text.empty() || bw < 4 || bh < 4) return;
    const Font* f = loadFont("DejaVu Sans Bold");
    if (!f) f = loadFont("DejaVu Sans");
    if (!f) return;
    const float maxW = bw * 0.9f, maxH = bh * 0.86f;
    float size = std::min(26.0f, std::max(7.0f, bh * 0.42f));
    std::vector<std::string> lines;
    float scale = 0;
    for (; size >= 7.0f; size -= 1.0f) {
        scale = stbtt_ScaleForPixelHeight(&f->info, size);
        lines = wrap(*f, scale, text, maxW);
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
        if (widest <= maxW && lines.size() * lineHeight(*f, scale) <= maxH) break;
    }
    if (size < 7.0f) {
        size = 7.0f;
        scale = stbtt_ScaleForPixelHeight(&f->info, size);
        lines = wrap(*f, scale, text, maxW);
    }
    const int w = img.width, h = img.height;
    // Coverage only for the label's box (with room for the halo's reach), not the whole part.
    const int cx0 = std::max(0, int(bx) - 3 - ox), cx1 = std::min(w, int(std::ceil(bx + bw)) + 3 - ox);
    const int cy0 = std::max(0, int(by) - 3 - oy), cy1 = std::min(h, int(std::ceil(by + bh)) + 3 - oy);
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const int cw = cx1 - cx0, ch = cy1 - cy0;
    std::vector<uint8_t> cov(size_t(cw) * size_t(ch), 0);
    auto covAt = [&](int x, int y) -> uint8_t {  // part coordinates
        x -= cx0, y -= cy0;
        return x >= 0 && x < cw && y >= 0 && y < ch ? cov[size_t(y) * size_t(cw) + size_t(x)] : 0;
    };
    Ink ink;
    float lh = lineHeight(*f, scale);
    float top = by + (bh - lh * float(lines.size())) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto cps = codepoints(lines[i]);
        float lw = lineWidth(*f, scale, cps);
        drawLine(*f, scale, cps, bx + (bw - lw) * 0.5f, top + lh * float(i) + f->ascent * scale, cov, cw, ch,
                 ox + cx0, oy + cy0, &ink);
    }
    if (ink.x1 < ink.x0) return;  // no glyph reached this part
    bool darkText = under && under->a > 128 && luminance(*under) > 0.6f;
    float tc = darkText ? 0.08f : 1.0f, hc = darkText ? 1.0f : 0.0f;
    float haloAlpha = darkText ? 0.35f : 0.7f;
    // Halo: the coverage spread by one pixel, drawn under the text. Only around the ink:
    // elsewhere the halo and the text add nothing.
    int x0 = std::max({0, int(bx) - 2 - ox, ink.x0 + cx0 - 1}), x1 = std::min({w, int(std::ceil(bx + bw)) + 2 - ox, ink.x1 + cx0 + 2});
    int y0 = std::max({0, int(by) - 2 - oy, ink.y0 + cy0 - 1}), y1 = std::min({h, int(std::ceil(by + bh)) + 2 - oy, ink.y1 + cy0 + 2});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint8_t m = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) m = std::max(m, covAt(x + dx, y + dy));
            if (m) blendPixel(&img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], hc, hc, hc, haloAlpha, m / 255.0f);
        }
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (uint8_t c = covAt(x, y))
                blendPixel(&img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], tc, tc, tc, 1.0f, c / 255.0f);
}

std::string stem(const std::string& name) {
    auto slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why) {
    std::string reason;
    if (readRegularFile(path, kMaxFileBytes, bytes, &reason)) return true;
    if (why) *why = reason.rfind("larger than", 0) == 0 ? "file too large" : reason;
    return false;
}

// Palette pictures: the decoder looks every pixel's index up in a palette of 256 entries of which
// only the file's own are set, so an index past them would show whatever the memory held. The
// pixel data is inflated and unfiltered here to find such an index before the decoder runs.
bool paletteIndicesFit(const std::vector<unsigned char>& idat, uint32_t width, uint32_t height, int depth,
                       bool interlaced, size_t paletteEntries, std::string* why) {
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return true;  // the decoder refuses these itself
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    struct Pass { uint32_t w, h; };
    std::vector<Pass> passes;
    if (!interlaced) {
        passes.push_back({width, height});
    } else {
        for (int p = 0; p < 7; ++p) {
            uint32_t w = width > uint32_t(x0[p]) ? (width - uint32_t(x0[p]) + uint32_t(dx[p]) - 1) / uint32_t(dx[p]) : 0;
            uint32_t h = height > uint32_t(y0[p]) ? (height - uint32_t(y0[p]) + uint32_t(dy[p]) - 1) / uint32_t(dy[p]) : 0;
            if (w && h) passes.push_back({w, h});
        }
    }
    size_t needed = 0;
    for (const Pass& p : passes) needed += size_t(p.h) * (1 + (size_t(p.w) * size_t(depth) + 7) / 8);
    if (idat.empty() || idat.size() > size_t(INT32_MAX)) return true;  // the decoder refuses these itself
    int got = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> raw(
        reinterpret_cast<unsigned char*>(stbi_zlib_decode_malloc_guesssize(reinterpret_cast<const char*>(idat.data()),
                                                                            int(idat.size()), int(std::min<size_t>(needed, INT32_MAX)), &got)),
        stbi_image_free);
    if (!raw || size_t(got) < needed) return true;  // broken or short pixel data: the decoder refuses it
    const unsigned char* in = raw.get();
    std::vector<unsigned char> prev, row;
    for (const Pass& p : passes) {
        const size_t stride = (size_t(p.w) * size_t(depth) + 7) / 8;
        prev.assign(stride, 0);
        row.resize(stride);
        for (uint32_t y = 0; y < p.h; ++y) {
            const unsigned filter = *in++;
            for (size_t i = 0; i < stride; ++i) {
                const unsigned a = i ? row[i - 1] : 0, b = prev[i], c = i ? prev[i - 1] : 0;
                unsigned v = in[i];
                switch (filter) {
                    case 0: break;
                    case 1: v += a; break;
                    case 2: v += b; break;
                    case 3: v += (a + b) / 2; break;
                    case 4: {
                        const int pa = std::abs(int(b) - int(c)), pb = std::abs(int(a) - int(c)), pc = std::abs(int(a + b) - 2 * int(c));
                        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                        break;
                    }
                    default: return true;  // an unknown filter: the decoder refuses the file
                }
                row[i] = uint8_t(v);
            }
            in += stride;
            for (uint32_t x = 0; x < p.w; ++x) {
                const size_t bit = size_t(x) * size_t(depth);
                const unsigned index = (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
                if (index >= paletteEntries) {
                    if (why) *why = "corrupt (a pixel's colour index " + std::to_string(index) + " is past its palette of " +
                                    std::to_string(paletteEntries) + ")";
                    return false;
                }
            }
            std::swap(prev, row);
            row.resize(stride);
        }
    }
    return true;
}

void writeToVector(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<unsigned char>*>(ctx);
    auto* p = static_cast<unsigned char*>(data);
    v->insert(v->end(), p, p + size);
}

}  // namespace

// ---- public ---------------------------------------------------------------------------------

bool decodeImageFile(const std::string& path, Image& out, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, why)) return false;
    if (bytes.size() > size_t(INT32_MAX)) {
        if (why) *why = "file too large";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // The header alone first: an absurd claimed size is refused before any pixel buffer exists.
    bool isPng = false;
    int headerW = 0, headerH = 0;
    std::string headerWhy;
    const bool sized = pngHeader(bytes.data(), bytes.size(), headerW, headerH, &headerWhy, &isPng);
    if (isPng && !sized) {
        if (why) *why = headerWhy;
        return false;
    }
    if (isPng) {
        auto be = [&](size_t o) {
            return (uint32_t(bytes[o]) << 24) | (uint32_t(bytes[o + 1]) << 16) | (uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
        };
        const uint32_t W = uint32_t(headerW), H = uint32_t(headerH);
        // The decoder reserves memory for a chunk's claimed length before it reads the chunk, so
        // a few corrupt bytes could ask for gigabytes: every chunk must lie inside the file. The
        // decoder does not check the chunks' CRCs either; a damaged file is refused here.
        const bool palette = bytes.size() >= 33 && bytes[25] == 3;
        size_t paletteEntries = 0;
        std::vector<unsigned char> idat;  // a palette picture's pixel data, for the index check
        for (size_t at = 8; at + 8 <= bytes.size();) {
            size_t len = be(at), room = bytes.size() - at - 8;
            if (len > room || room - len < 4) {
                if (why) *why = "truncated or corrupt (a chunk runs past the end of the file)";
                return false;
            }
            bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
            at += 12 + len;
            if (end) break;
        }
        for (size_t at = 8; at + 12 <= bytes.size();) {  // every chunk now known to lie inside the file
            const size_t len = be(at);
            const unsigned char* type = &bytes[at + 4];
            if (stbiw__crc32(const_cast<unsigned char*>(type), int(len + 4)) != be(at + 8 + len)) {
                if (why) *why = "corrupt (a chunk fails its CRC check)";
                return false;
            }
            if (palette && std::memcmp(type, "PLTE", 4) == 0) paletteEntries = len / 3;
            if (palette && std::memcmp(type, "IDAT", 4) == 0) idat.insert(idat.end(), type + 4, type + 4 + len);
            at += 12 + len;
            if (std::memcmp(type, "IEND", 4) == 0) break;
        }
        if (palette && !paletteIndicesFit(idat, W, H, bytes[24], bytes[28] == 1, paletteEntries, why)) return false;
    }
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) {
        if (why) *why = bytes.size() < 33 ? "truncated" : "not a picture";
        return false;
    }
    if (w <= 0 || h <= 0 || w > TextureCache::kMaxSide || h > TextureCache::kMaxSide) {
        if (why) *why = "absurd size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    int n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        if (why) *why = std::string("truncated or corrupt (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    premultiply(out);
    return true;
}

namespace {

// Where an entry's shape sits in its picture (pixels, origin top left).
struct Box { float x, y, w, h; };
Box boxOf(const StandInEntry& e) {
    float bx = float(e.rx), by = float(e.ry);
    float bw = e.rw < 0 ? float(e.width) : float(e.rw), bh = e.rh < 0 ? float(e.height) : float(e.rh);
    if (e.rw < 0) bx = 0;
    if (e.rh < 0) by = 0;
    return {bx, by, bw, bh};
}

// The entry a picture of w x h is drawn from: its manifest entry (at the size the cache chose,
// when a real header gave another), else a default rounded box labelled with the file name.
StandInEntry entryFor(const std::string& name, int w, int h) {
    if (const StandInEntry* e = StandInManifest::instance().find(name)) {
        if (e->width == w && e->height == h) return *e;
        StandInEntry sized = *e;  // the cache chose another size (a real header): keep its look
        sized.width = w;
        sized.height = h;
        if (sized.rw >= 0 && (sized.rx + sized.rw > w || sized.ry + sized.rh > h)) sized.rw = sized.rh = -1;
        return sized;
    }
    StandInEntry d;
    d.name = name;
    d.width = w;
    d.height = h;
    d.color = Rgba(150, 150, 160, 255);
    d.label = stem(name);
    return d;
}

// The pixels [ox, ox + pw) x [oy, oy + ph) of the entry's stand-in. Only the shape's rectangle
// is visited, and its inside, far enough from every edge to be plain fill, is filled without
// evaluating the shape: the same bytes as the pixel-by-pixel path, much sooner.
Image drawStandInPart(const StandInEntry& e, int ox, int oy, int pw, int ph) {
    Image img = blank(pw, ph);
    if (img.width == 0 || img.height == 0 || e.width <= 0 || e.height <= 0) return img;
    const Box box = boxOf(e);
    const float bx = box.x, by = box.y, bw = box.w, bh = box.h;
    const Rgba c = e.color;
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f, a = c.a / 255.0f;
    // A darker rim makes neighbouring stand-ins of one colour read as separate pieces.
    const float rimR = r * 0.55f, rimG = g * 0.55f, rimB = b * 0.55f;
    const float rim = std::clamp(std::min(bw, bh) * 0.04f, 1.0f, 3.0f);
    const Shape kind = shapeOf(e.shape);
    const bool frame = kind == Shape::Frame;
    const float frameWidth = std::clamp(std::min(bw, bh) * 0.1f, 2.0f, 12.0f);
    if (kind != Shape::None && bw > 0 && bh > 0) {
        int x0 = std::max({0, int(std::floor(bx)), ox}), x1 = std::min({e.width, int(std::ceil(bx + bw)), ox + pw});
        int y0 = std::max({0, int(std::floor(by)), oy}), y1 = std::min({e.height, int(std::ceil(by + bh)), oy + ph});
        const Shape shape = frame ? Shape::RoundRect : kind;
        // The plain fill pixel: what the edge path computes where cover and inner are both 1.
        uint8_t fill[4] = {0, 0, 0, 0};
        blendPixel(fill, rimR + (r - rimR) * 1.0f, rimG + (g - rimG) * 1.0f, rimB + (b - rimB) * 1.0f, a, 1.0f);
        const float hx = bw * 0.5f, hy = bh * 0.5f, cx = bx + hx, cy = by + hy;
        const float corner = shape == Shape::Rect ? 0.0f : std::min(std::min(hx, hy) * 0.35f, 14.0f);
        // Plain fill lies at least rim + 1.5 pixels inside the shape (one pixel to spare).
        const float inset = std::max(corner, rim + 0.5f) + 1.0f;
        const float kmax = 1.0f - (rim + 2.5f) / std::max(1.0f, std::min(hx, hy));
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = &img.rgba[size_t(y - oy) * size_t(img.width) * 4];
            const float dy = std::fabs(y + 0.5f - cy);
            float reach = -1;  // plain fill where |x + 0.5 - cx| <= reach
            if (!frame) {
                if (shape == Shape::Ellipse) {
                    float ny = hy > 0 ? dy / hy : 2.0f;
                    if (kmax > 0 && ny < kmax) reach = hx * std::sqrt(kmax * kmax - ny * ny) - 1.0f;
                } else if (dy <= hy - inset) {
                    reach = hx - inset;
                }
            }
            int f0 = x1, f1 = x1;  // plain fill span [f0, f1)
            if (reach > 0) {
                f0 = std::clamp(int(std::ceil(cx - reach - 0.5f)), x0, x1);
                f1 = std::clamp(int(std::floor(cx + reach - 0.5f)) + 1, f0, x1);
            }
            for (int x = x0; x < x1; ++x) {
                if (x == f0 && f1 > f0) {
                    for (; x < f1; ++x) std::memcpy(&row[size_t(x - ox) * 4], fill, 4);
                    if (x >= x1) break;
                }
                float d = shapeDistance(shape, x + 0.5f, y + 0.5f, bx, by, bw, bh);
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                if (frame) cover *= std::clamp(0.5f + (d + frameWidth), 0.0f, 1.0f);  // hollow middle
                if (cover <= 0) continue;
                uint8_t* px = &row[size_t(x - ox) * 4];
                // Inside the rim blend from the rim colour to the fill colour.
                float inner = frame ? 1.0f : std::clamp(-d - rim + 0.5f, 0.0f, 1.0f);
                float cr = rimR + (r - rimR) * inner, cg = rimG + (g - rimG) * inner, cb = rimB + (b - rimB) * inner;
                blendPixel(px, cr, cg, cb, a, cover);
            }
        }
    }
    const bool onFill = kind != Shape::None && !frame;
    drawLabel(img, ox, oy, e.label, bx, by, bw, bh, onFill ? &c : nullptr);
    return img;
}

// Every pixel an entry's stand-in can paint lies in here: the shape's pixels, and the label's
// box with its halo. Grown by the transparent pixel a trimmed picture keeps around its content.
Rect paintedBounds(const StandInEntry& e) {
    const Box box = boxOf(e);
    const Shape kind = shapeOf(e.shape);
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    auto take = [&](int a0, int b0, int a1, int b1) {
        x0 = std::min(x0, a0); y0 = std::min(y0, b0); x1 = std::max(x1, a1); y1 = std::max(y1, b1);
    };
    if (kind != Shape::None && box.w > 0 && box.h > 0)
        take(int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.x + box.w)), int(std::ceil(box.y + box.h)));
    if (!e.label.empty() && box.w >= 4 && box.h >= 4)
        take(int(box.x) - 2, int(box.y) - 2, int(std::ceil(box.x + box.w)) + 2, int(std::ceil(box.y + box.h)) + 2);
    if (x1 <= x0 || y1 <= y0) return Rect();
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(e.width, x1 + 1);
    y1 = std::min(e.height, y1 + 1);
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

}  // namespace

Image drawStandIn(const StandInEntry& e) { return drawStandInPart(e, 0, 0, e.width, e.height); }

Image drawStandInNamed(const std::string& name, int w, int h) { return drawStandIn(entryFor(name, w, h)); }

Rect standInBounds(const std::string& name, int w, int h) { return paintedBounds(entryFor(name, w, h)); }

std::shared_ptr<const Image> standInPart(const std::string& name, int w, int h, const Rect& part) {
    // Shared while any picture holds them: the same stand-in asked for again is not drawn
    // again, and once no picture holds it (on the GPU, or dropped with its scene) its memory
    // comes back.
    using Key = std::tuple<std::string, int, int, int, int, int, int>;
    static std::mutex m;
    static std::map<Key, std::weak_ptr<const Image>> drawn;
    const int px = int(part.minX()), py = int(part.minY()), pw = int(part.size.width), ph = int(part.size.height);
    Key key{name, w, h, px, py, pw, ph};
    {
        std::lock_guard<std::mutex> lock(m);
        if (auto it = drawn.find(key); it != drawn.end())
            if (auto held = it->second.lock()) return held;
    }
    auto img = std::make_shared<const Image>(drawStandInPart(entryFor(name, w, h), px, py, pw, ph));
    std::lock_guard<std::mutex> lock(m);
    auto& slot = drawn[key];
    if (auto raced = slot.lock()) return raced;  // another thread drew it meanwhile
    slot = img;
    return img;
}

std::string fontFileFor(const std::string& fontName) {
    const Font* f = loadFont(fontName);
    return f ? f->path : std::string();
}

void forgetFonts() {
    std::lock_guard<std::mutex> lock(fontMutex());
    loadedFonts().clear();
}

bool checkFont(const std::vector<unsigned char>& bytes, std::string* why) {
    std::string reason;
    const bool ok = makeFont(bytes, reason) != nullptr;
    if (why) *why = ok ? std::string() : reason;
    return ok;
}

bool rasterizeTextWithFont(const std::vector<unsigned char>& fontBytes, const std::string& text, float size, Image& out,
                           std::string* why) {
    std::string reason;
    std::unique_ptr<Font> f = makeFont(fontBytes, reason);
    out = Image();
    if (!f) {
        if (why) *why = reason;
        return false;
    }
    if (!(size > 0 && size <= 512)) {
        if (why) *why = "a text size out of bounds";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&f->info, size);
    const auto lines = splitLines(text);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
    const float lh = lineHeight(*f, scale);
    const int w = int(std::clamp(std::ceil(widest), 1.0f, 4096.0f));
    const int h = int(std::clamp(std::ceil(lh * float(lines.size())), 1.0f, 4096.0f));
    out = blank(w, h);
    std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(*f, scale, codepoints(lines[i]), 0, lh * float(i) + float(f->ascent) * scale, cov, w, h);
    for (size_t i = 0; i < cov.size(); ++i) std::memset(&out.rgba[i * 4], cov[i], 4);
    return true;
}

Size measureText(const std::string& text, const std::string& fontName, float size) {
    auto lines = splitLines(text);
    const Font* f = size > 0 ? loadFont(fontName) : nullptr;
    if (!f) return Size(std::ceil(float(text.size()) * size * 0.55f), std::ceil(size * 1.2f * float(lines.size())));
    float scale = stbtt_ScaleForPixelHeight(&f->info, size);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
    return Size(std::ceil(widest), std::ceil(lineHeight(*f, scale) * float(lines.size())));
}

Image rasterizeText(const std::string& text, const std::string& fontName, float size, int w, int h) {
    Image img = blank(w, h);
    const Font* f = size > 0 ? loadFont(fontName) : nullptr;
    if (!f || w <= 0 || h <= 0) return img;
    float scale = stbtt_ScaleForPixelHeight(&f->info, size);
    std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);
    auto lines = splitLines(text);
    float lh = lineHeight(*f, scale);
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(*f, scale, codepoints(lines[i]), 0, lh * float(i) + f->ascent * scale, cov, w, h);
    for (size_t i = 0; i < cov.size(); ++i) std::memset(&img.rgba[i * 4], cov[i], 4);  // white, premultiplied
    return img;
}

bool encodeJpeg(const Image& img, int quality, std::vector<unsigned char>& out, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
        if (error) *error = "empty or malformed image";
        return false;
    }
    out.clear();
    if (!stbi_write_jpg_to_func(writeToVector, &out, img.width, img.height, 4, img.rgba.data(), quality)) {
        if (error) *error = "JPEG encoding failed";
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Image& img, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
        if (error) *error = "empty or malformed image";
        return false;
    }
    std::vector<uint8_t> straight = img.rgba;
    for (size_t i = 0; i < straight.size(); i += 4) {
        unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) straight[i + c] = uint8_t(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(writeToVector, &png, img.width, img.height, 4, straight.data(), img.width * 4)) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    // Written aside and renamed: a picture cut short by a full disk never takes the name.
    std::string why;
    if (ve::writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), why))
        return true;
    if (error) *error = why;
    return false;
}

bool exportStandIns(const std::string& dir, std::string* error, int* count) {
    namespace fs = std::filesystem;
    if (count) *count = 0;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        if (error) *error = "cannot create folder \"" + dir + "\"";
        return false;
    }
    for (const auto& [name, entry] : StandInManifest::instance().entries()) {
        // Names come from the manifest; keep them inside the export folder all the same.
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
            logAs(LogLevel::Warning, LogCategory::Pictures, "stand-in \"%s\" not exported: the name leaves the export folder",
                  name.c_str());
            continue;
        }
        fs::path p = fs::path(dir) / name;
        if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        std::string why;
        if (!writePng(p.string(), drawStandIn(entry), &why)) {
            if (error) *error = why;
            return false;
        }
        if (count) ++*count;
    }
    return true;
}

void installImageProvider() {
    ImageProvider p;
    // The texture cache writes the one log line naming the picture and the reason.
    p.decode = [](const std::string& path, Image& out, std::string* why) { return decodeImageFile(path, out, why); };
    p.drawStandIn = [](const std::string& name, int w, int h) { return drawStandInNamed(name, w, h); };
    p.standInBounds = [](const std::string& name, int w, int h) { return standInBounds(name, w, h); };
    p.standInPart = [](const std::string& name, int w, int h, const Rect& part) { return standInPart(name, w, h, part); };
    TextureCache::instance().setImageProvider(std::move(p));
    Label::setMetrics([](const std::string& text, const std::string& font, float size) { return measureText(text, font, size); });
    Label::setRasterizer([](const std::string& text, const std::string& font, float size, int w, int h) {
        return rasterizeText(text, font, size, w, h);
    });
}

}  // namespace ve::gles2
