// Stand-ins: a manifest entry's shape in its colour with its label, drawn whole or a part at a
// time, and every entry written out as PNGs.
#include "platform/pictures/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/log.h"
#include "engine/standins.h"
#include "platform/pictures/pixels.h"
#include "platform/pictures/text.h"

namespace ve::pictures {
namespace {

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

// ---- labels -------------------------------------------------------------------------------

float luminance(const Rgba& c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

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
        scale = scaleForPixelHeight(*f, size);
        lines = wrap(*f, scale, text, maxW);
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, lineWidth(*f, scale, codepoints(l)));
        if (widest <= maxW && lines.size() * lineHeight(*f, scale) <= maxH) break;
    }
    if (size < 7.0f) {
        size = 7.0f;
        scale = scaleForPixelHeight(*f, size);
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

// ---- stand-ins ----------------------------------------------------------------------------

std::string stem(const std::string& name) {
    auto slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    auto dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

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

// ---- public ---------------------------------------------------------------------------------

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

}  // namespace ve::pictures
