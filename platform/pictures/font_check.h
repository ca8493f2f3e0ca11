// Inside platform/pictures: the checks a TrueType font's bytes pass before the reader sees them.
//
// The TrueType reader trusts every offset and count in a font file. Before a font is used, each
// place it will read (its tables, character map, metrics, kerning and every glyph outline) is
// checked to lie inside the file, following the reader's own steps, so a broken or hostile font
// is refused instead of read out of bounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ve::pictures {

class FontCheck {
public:
    explicit FontCheck(const std::vector<unsigned char>& bytes) : p_(bytes.data()), n_(bytes.size()) {}

    // True when every place the reader will look lies inside the bytes; false with the reason.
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

}  // namespace ve::pictures
