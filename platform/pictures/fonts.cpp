/*
 * Turns a font name into a usable TrueType font and answers glyph questions about it. A name
 * becomes a list of existing paths, and loadFont walks it under one mutex, returning the first
 * font that is cached or that makeFont accepts. makeFont runs FontCheck before stb_truetype parses
 * the bytes. The glyph wrappers take no lock and read the Font directly, so no pointer from
 * loadFont may be used after forgetFonts destroys it.
 */
#include "platform/pictures/fonts.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "platform/pictures/font_check.h"
#include "platform/pictures/pictures.h"

// The TrueType reader's implementation stays private to this file, so another part of the
// program that brings its own copy of stb does not clash with ours.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define VE_STB_HEADER <stb/stb_truetype.h>
#include "platform/pictures/stb.h"

namespace ve::pictures {
namespace {

// A font file larger than this is refused before it is read (the DejaVu faces are under 1 MB).
constexpr size_t kMaxFontBytes = size_t(32) << 20;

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
    // The order is the priority: for a given file name an earlier folder wins. An unset or empty
    // VELVET_FONT_DIR adds nothing.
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
    // Files on the outside, folders on the inside: with two folders, "Courier New" tries
    // DejaVuSansMono.ttf in both before DejaVuSans.ttf in either.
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

}  // namespace

// Defined here because unique_ptr needs the complete stbtt_fontinfo to create and delete it, and
// the header only declares it.
Font::Font() : info(std::make_unique<stbtt_fontinfo>()) {}
Font::~Font() = default;

std::unique_ptr<Font> makeFont(std::vector<unsigned char> bytes, std::string& why) {
    if (bytes.empty()) {
        why = "empty";
        return nullptr;
    }
    FontCheck check(bytes);
    if (!check.run(why)) return nullptr;
    auto f = std::make_unique<Font>();
    // The reader keeps a pointer into these bytes, not a copy, so they reach their final home
    // before stbtt_InitFont and must not be resized or replaced afterwards.
    f->data = std::move(bytes);
    if (!stbtt_InitFont(f->info.get(), f->data.data(), 0)) {
        why = "not a font";
        return nullptr;
    }
    f->numGlyphs = int(check.numGlyphs);
    f->reach.resize(check.numGlyphs);
    for (uint32_t g = 0; g < check.numGlyphs; ++g) f->reach[g] = float(check.reach(g));
    stbtt_GetFontVMetrics(f->info.get(), &f->ascent, &f->descent, &f->lineGap);
    return f;
}

// The reader divides `size` by ascent minus descent: with 1900 and -500, a size of 24 gives 24 /
// 2400 = 0.01.
float scaleForPixelHeight(const Font& f, float size) { return stbtt_ScaleForPixelHeight(f.info.get(), size); }

int glyphOf(const Font& f, uint32_t cp) {
    // The reader gives 0 for an unmapped code point. An index at or past numGlyphs becomes 0 too,
    // as `reach` has no entry for it: with 6000 glyphs, 6500 turns into 0.
    int g = stbtt_FindGlyphIndex(f.info.get(), int(cp));
    return g > 0 && g < f.numGlyphs ? g : 0;
}

int advanceOf(const Font& f, int g) {
    int adv, lsb;
    stbtt_GetGlyphHMetrics(f.info.get(), g, &adv, &lsb);
    return adv;
}

int kernAdvance(const Font& f, int g1, int g2) { return stbtt_GetGlyphKernAdvance(f.info.get(), g1, g2); }

void glyphBox(const Font& f, int g, float scale, float shiftX, int& x0, int& y0, int& x1, int& y1) {
    stbtt_GetGlyphBitmapBoxSubpixel(f.info.get(), g, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
}

void drawGlyph(const Font& f, int g, float scale, float shiftX, unsigned char* out, int w, int h) {
    // The second `w` is the row stride, which packs the rows without gaps. Scale and shift must
    // match the glyphBox call that sized `out`, or the shape is clipped or misplaced.
    stbtt_MakeGlyphBitmapSubpixel(f.info.get(), out, w, h, w, scale, scale, shiftX, 0, g);
}

const Font* loadFont(const std::string& fontName) {
    const std::vector<std::string> paths = fontCandidates(fontName);
    // Held through reading and checking, so two threads wanting the same file do not load it
    // twice.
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
            // Without this null entry every later request would read and log the refused file
            // again.
            fonts[path] = nullptr;
            continue;
        }
        f->path = path;
        return (fonts[path] = std::move(f)).get();
    }
    if (!warned) logAs(LogLevel::Warning, LogCategory::Pictures, "no usable DejaVu Sans font file found; text is not drawn");
    // Stays set across forgetFonts, so the message appears once per process.
    warned = true;
    return nullptr;
}

// ---- public ---------------------------------------------------------------------------------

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
    // A full trial load on a copy of the bytes; the Font is dropped at once and the cache is
    // untouched.
    const bool ok = makeFont(bytes, reason) != nullptr;
    if (why) *why = ok ? std::string() : reason;
    return ok;
}

}  // namespace ve::pictures
