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
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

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

// ---- fonts ------------------------------------------------------------------------------------

struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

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

std::string findFontFile(const std::string& file) {
    std::error_code ec;
    for (auto& d : fontDirs()) {
        std::string p = d + "/" + file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::mutex& fontMutex() {
    static std::mutex m;
    return m;
}

// Loaded fonts by file path; a null entry remembers a file that failed to load.
const Font* loadFont(const std::string& fontName) {
    std::string path = fontFileFor(fontName);
    std::lock_guard<std::mutex> lock(fontMutex());
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    static bool warned = false;
    if (path.empty()) {
        if (!warned) logAs(LogLevel::Warning, LogCategory::Engine, "fonts: no DejaVu Sans font file found; text is not drawn");
        warned = true;
        return nullptr;
    }
    auto it = fonts.find(path);
    if (it != fonts.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    std::ifstream in(path, std::ios::binary);
    f->data.assign(std::istreambuf_iterator<char>(in), {});
    if (f->data.empty() || !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
        logAs(LogLevel::Warning, LogCategory::Engine, "fonts: cannot read font file \"%s\"", path.c_str());
        fonts[path] = nullptr;
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    return (fonts[path] = std::move(f)).get();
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
        stbtt_GetCodepointHMetrics(&f.info, int(cps[i]), &adv, &lsb);
        x += adv * scale;
        if (i + 1 < cps.size()) x += scale * stbtt_GetCodepointKernAdvance(&f.info, int(cps[i]), int(cps[i + 1]));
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
        int cp = int(cps[i]);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
        float shift = x - std::floor(x);
        int ix0, iy0, ix1, iy1;
        stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cp, scale, scale, shift, 0, &ix0, &iy0, &ix1, &iy1);
        int gw = ix1 - ix0, gh = iy1 - iy0;
        if (gw > 0 && gh > 0 && gw < 4096 && gh < 4096) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(&f.info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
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
        if (i + 1 < cps.size()) x += scale * stbtt_GetCodepointKernAdvance(&f.info, cp, int(cps[i + 1]));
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
    std::error_code ec;
    auto type = std::filesystem::status(path, ec).type();
    if (type != std::filesystem::file_type::regular) {
        if (why) *why = ec || type == std::filesystem::file_type::not_found ? "missing" : "not a regular file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        if (why) *why = ec ? "unreadable" : "file too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(size_t(size));
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        if (why) *why = "unreadable";
        return false;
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
    static const unsigned char kPngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::equal(kPngSig, kPngSig + 8, bytes.begin()) && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        auto be = [&](size_t o) {
            return (uint32_t(bytes[o]) << 24) | (uint32_t(bytes[o + 1]) << 16) | (uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
        };
        uint32_t W = be(16), H = be(20);
        if (W == 0 || H == 0 || W > uint32_t(TextureCache::kMaxSide) || H > uint32_t(TextureCache::kMaxSide)) {
            if (why) *why = "absurd size " + std::to_string(W) + "x" + std::to_string(H);
            return false;
        }
        // The decoder reserves memory for a chunk's claimed length before it reads the chunk, so
        // a few corrupt bytes could ask for gigabytes: every chunk must lie inside the file.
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
    const char* file = "DejaVuSans.ttf";
    for (const auto& f : kFontTable)
        if (fontName == f.name) file = f.file;
    std::string p = findFontFile(file);
    if (p.empty() && std::strcmp(file, "DejaVuSans.ttf") != 0) p = findFontFile("DejaVuSans.ttf");
    return p;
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
            log("standins: not exporting \"%s\": the name leaves the export folder", name.c_str());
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
    p.decode = [](const std::string& path, Image& out) {
        std::string why;
        bool ok = decodeImageFile(path, out, &why);
        // The texture cache writes the one log line naming the picture; nothing more here.
        return ok;
    };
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
