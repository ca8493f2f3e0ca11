// Inside platform/pictures: text laid out and drawn with a font, shared by the labels of text
// nodes (text.cpp) and those written on stand-ins (standins.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures/fonts.h"

namespace ve::pictures {

// UTF-8 to code points; a broken sequence becomes U+FFFD so text never stops half-way.
std::vector<uint32_t> codepoints(const std::string& s);
// The text's lines, split at each '\n' (an empty text is one empty line).
std::vector<std::string> splitLines(const std::string& text);
// How wide a line is at this scale, in pixels, kerning included.
float lineWidth(const Font& f, float scale, const std::vector<uint32_t>& cps);
// From one line's baseline to the next, in pixels.
float lineHeight(const Font& f, float scale);
// Wraps words greedily into lines no wider than maxW at this scale.
std::vector<std::string> wrap(const Font& f, float scale, const std::string& text, float maxW);

// Where a label's glyphs left coverage (a box in part pixels; empty while x1 < x0).
struct Ink {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};

// Coverage (0..255) of one line drawn with its baseline at `baseline`, starting at x0.
// Positions are in picture pixels; `cov` covers the w x h part whose top-left pixel is (ox, oy),
// so glyphs land on exactly the pixels (and sub-pixel shifts) they have on the whole picture.
void drawLine(const Font& f, float scale, const std::vector<uint32_t>& cps, float x0, float baseline,
              std::vector<uint8_t>& cov, int w, int h, int ox = 0, int oy = 0, Ink* ink = nullptr);

}  // namespace ve::pictures
