/*
 * Turns UTF-8 text into pixels. Strings are cut into lines, decoded to code points, measured with
 * the font's advances and kerning, and drawn glyph by glyph into a buffer of 8-bit coverage, which
 * the rasterizers then expand to RGBA. Measuring and drawing go through the same splitting, width
 * and height helpers, so a picture of the measured size fits the text that is drawn into it.
 */
#include "platform/pictures/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pictures/pictures.h"
#include "platform/pictures/pixels.h"

namespace ve::pictures {

// Bad input never stops the decoding: a byte that starts no complete sequence becomes U+FFFD and
// the loop moves on by one byte.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the count of continuation bytes. For C3 A9 the lead gives n = 1 and the bits 3, and
        // the next byte makes it (3 << 6) | 0x29 = 0xE9.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) { out.push_back(0xFFFD); ++i; continue; }
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Skip only the lead byte, so that a good character after a cut-off sequence survives: E2
        // 41 gives U+FFFD and then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += size_t(n) + 1;
    }
    return out;
}

// Returns at least one line: empty text gives one empty line, and "a\n" gives "a" and an empty
// line, which counts towards the height.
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

// Has to add up advances and kerning just as drawLine moves its pen, or centring and measured
// sizes drift from what is drawn.
float lineWidth(const Font& f, float scale, const std::vector<uint32_t>& cps) {
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const int g = glyphOf(f, cps[i]);
        x += advanceOf(f, g) * scale;
        if (i + 1 < cps.size()) x += scale * kernAdvance(f, g, glyphOf(f, cps[i + 1]));
    }
    return x;
}

// The descent is subtracted, so it is expected to be negative below the baseline: 800, -200 and a
// gap of 0 make 1000 font units.
float lineHeight(const Font& f, float scale) { return (f.ascent - f.descent + f.lineGap) * scale; }

// x0 and baseline are in picture pixels, while cov is a w x h window whose top-left pixel is (ox,
// oy); what falls outside is clipped. The ink box has inclusive ends and only grows, so one Ink
// can gather several lines.
void drawLine(const Font& f, float scale, const std::vector<uint32_t>& cps, float x0, float baseline,
              std::vector<uint8_t>& cov, int w, int h, int ox, int oy, Ink* ink) {
    float x = x0;
    std::vector<uint8_t> glyph;
    for (size_t i = 0; i < cps.size(); ++i) {
        const int g = glyphOf(f, cps[i]);
        const int adv = advanceOf(f, g);
        // The glyph is rendered at the pen's fraction and placed at its floor. Floor keeps the
        // fraction from going negative: x = -0.25 gives pixel -1 and shift 0.75.
        float shift = x - std::floor(x);
        int ix0, iy0, ix1, iy1;
        glyphBox(f, g, scale, shift, ix0, iy0, ix1, iy1);
        int gw = ix1 - ix0, gh = iy1 - iy0;
        // An outline reaching far past any picture (a font of tiny units drawn large) is not
        // drawn: flattening its curves would cost memory for nothing that can be seen.
        const bool drawable = f.reach[size_t(g)] * scale < 16384;
        if (drawable && gw > 0 && gh > 0 && gw < 4096 && gh < 4096) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            drawGlyph(f, g, scale, shift, glyph.data(), gw, gh);
            int gx0 = int(std::floor(x)) + ix0 - ox, gy0 = int(std::lround(baseline)) + iy0 - oy;
            for (int gy = 0; gy < gh; ++gy) {
                int py = gy0 + gy;
                if (py < 0 || py >= h) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    int px = gx0 + gx;
                    if (px < 0 || px >= w) continue;
                    uint8_t& c = cov[size_t(py) * size_t(w) + size_t(px)];
                    uint8_t v = glyph[size_t(gy) * size_t(gw) + size_t(gx)];
                    // Boxes of neighbouring glyphs can overlap; the maximum keeps a glyph's empty
                    // corner from erasing the one before it.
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

// Greedy wrapping at spaces, with each newline starting afresh. A word wider than maxW is not
// split, so a returned line can still be too wide and callers have to check.
std::vector<std::string> wrap(const Font& f, float scale, const std::string& text, float maxW) {
    std::vector<std::string> lines;
    for (const std::string& para : splitLines(text)) {
        std::string cur;
        size_t i = 0;
        // The end position itself is visited too, which keeps a trailing space as a last, empty
        // word.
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

// ---- public ---------------------------------------------------------------------------------

bool rasterizeTextWithFont(const std::vector<unsigned char>& fontBytes, const std::string& text, float size, Image& out,
                           std::string* why) {
    std::string reason;
    std::unique_ptr<Font> f = makeFont(fontBytes, reason);
    // Cleared before the checks, so a failed call leaves an empty picture and not the caller's old
    // one.
    out = Image();
    if (!f) {
        if (why) *why = reason;
        return false;
    }
    // Written as a negated range so that NaN is refused as well.
    if (!(size > 0 && size <= 512)) {
        if (why) *why = "a text size out of bounds";
        return false;
    }
    const float scale = scaleForPixelHeight(*f, size);
    const auto lines = splitLines(text);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
    const float lh = lineHeight(*f, scale);
    // Empty text still gets one pixel, and drawLine clips whatever lies past 4096.
    const int w = int(std::clamp(std::ceil(widest), 1.0f, 4096.0f));
    const int h = int(std::clamp(std::ceil(lh * float(lines.size())), 1.0f, 4096.0f));
    out = blank(w, h);
    std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(*f, scale, codepoints(lines[i]), 0, lh * float(i) + float(f->ascent) * scale, cov, w, h);
    for (size_t i = 0; i < cov.size(); ++i) std::memset(&out.rgba[i * 4], cov[i], 4);
    return true;
}

// Without a usable font the size is estimated from bytes, not characters: ten bytes on one line at
// size 16 give 88 x 20.
Size measureText(const std::string& text, const std::string& fontName, float size) {
    auto lines = splitLines(text);
    const Font* f = size > 0 ? loadFont(fontName) : nullptr;
    if (!f) return Size(std::ceil(float(text.size()) * size * 0.55f), std::ceil(size * 1.2f * float(lines.size())));
    float scale = scaleForPixelHeight(*f, size);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
    return Size(std::ceil(widest), std::ceil(lineHeight(*f, scale) * float(lines.size())));
}

Image rasterizeText(const std::string& text, const std::string& fontName, float size, int w, int h) {
    Image img = blank(w, h);
    const Font* f = size > 0 ? loadFont(fontName) : nullptr;
    // Leave before the buffer is sized: a negative side cast to size_t would ask for a huge
    // allocation.
    if (!f || w <= 0 || h <= 0) return img;
    float scale = scaleForPixelHeight(*f, size);
    std::vector<uint8_t> cov(size_t(w) * size_t(h), 0);
    auto lines = splitLines(text);
    float lh = lineHeight(*f, scale);
    for (size_t i = 0; i < lines.size(); ++i)
        drawLine(*f, scale, codepoints(lines[i]), 0, lh * float(i) + f->ascent * scale, cov, w, h);
    for (size_t i = 0; i < cov.size(); ++i) std::memset(&img.rgba[i * 4], cov[i], 4);  // white, premultiplied
    return img;
}

}  // namespace ve::pictures
