// Inside platform/pictures: fonts, found and read once, and the glyphs of one. The TrueType
// reader is compiled into fonts.cpp alone (its implementation stays private there), so the text
// drawing reaches glyph metrics and outlines through the functions below, never the reader itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace ve::pictures {

struct Font {
    Font();
    ~Font();
    std::string path;
    std::vector<unsigned char> data;
    std::unique_ptr<stbtt_fontinfo> info;  // the reader's view of `data`
    int numGlyphs = 0;
    std::vector<float> reach;  // of each glyph's outline, in font units
    int ascent = 0, descent = 0, lineGap = 0;
};

// A font made from a file's bytes once they passed the checks; null with the reason otherwise.
std::unique_ptr<Font> makeFont(std::vector<unsigned char> bytes, std::string& why);

// The first of the font's files that loads; a refused file is one log line and the next is tried.
// Null when none loads (logged once). Loaded fonts live until forgetFonts().
const Font* loadFont(const std::string& fontName);

// The scale from font units to pixels for text `size` pixels high.
float scaleForPixelHeight(const Font& f, float size);
// The glyph drawn for a code point: the font's own, or its first ("missing") glyph when the map
// names one the font does not have.
int glyphOf(const Font& f, uint32_t cp);
// How far the pen moves after glyph `g`, in font units.
int advanceOf(const Font& f, int g);
// The extra advance between two glyphs, in font units.
int kernAdvance(const Font& f, int g1, int g2);
// The pixels glyph `g` covers at this scale, shifted right by `shiftX` (0..1) pixels, relative
// to its origin on the baseline: [x0, x1) x [y0, y1).
void glyphBox(const Font& f, int g, float scale, float shiftX, int& x0, int& y0, int& x1, int& y1);
// Glyph `g`'s coverage (0..255) as glyphBox places it, into `out` (w x h, rows of w bytes).
void drawGlyph(const Font& f, int g, float scale, float shiftX, unsigned char* out, int w, int h);

}  // namespace ve::pictures
