#include "engine/render_queue.h"

#include <algorithm>
#include <cstring>

#include "engine/texture.h"

namespace ve {
namespace {

inline uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

inline uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline uint64_t pair(float a, float b) { return uint64_t(bits(a)) << 32 | bits(b); }
inline uint64_t rotl(uint64_t x, int r) { return x << r | x >> (64 - r); }

}  // namespace

void RenderQueue::clear() {
    quads_.clear();
    unmeasured_.clear();
    drawCalls_ = 0;
    covered_ = 0;
    hash_ = kHashStart;
}

namespace {

// A quad's box in world space, from its four corners.
struct Box {
    float x0, y0, x1, y1;
};
inline Box boxOf(const Quad& q) {
    const Affine& m = q.world;
    float ax = m.a * q.w, bx = m.c * q.h, ay = m.b * q.w, by = m.d * q.h;
    Box b{m.tx, m.ty, m.tx, m.ty};
    (ax < 0 ? b.x0 : b.x1) += ax;
    (bx < 0 ? b.x0 : b.x1) += bx;
    (ay < 0 ? b.y0 : b.y1) += ay;
    (by < 0 ? b.y0 : b.y1) += by;
    return b;
}

}  // namespace

void RenderQueue::add(const Quad& in) {
    auto outside = [this](const Box& b) {
        return bounded_ && (b.x1 < bounds_.minX() || b.x0 > bounds_.maxX() || b.y1 < bounds_.minY() || b.y0 > bounds_.maxY());
    };
    // Parked pictures are common: they are dropped before any work on their margins.
    Box box = boxOf(in);
    if (outside(box)) return;
    const Quad* q = &in;
    Quad cut;
    if (in.texture && !in.texture->marginsKnown()) {
        if (unmeasured_.empty() || unmeasured_.back() != in.texture) unmeasured_.push_back(in.texture);
    } else if (in.texture && in.uv.size.width > 0 && in.uv.size.height > 0) {
        const Rect& v = in.texture->visibleRect();
        const Rect& uv = in.uv;
        float u0 = std::max(uv.minX(), v.minX()), u1 = std::min(uv.maxX(), v.maxX());
        float v0 = std::max(uv.minY(), v.minY()), v1 = std::min(uv.maxY(), v.maxY());
        if (u1 <= u0 || v1 <= v0) return;  // only transparent pixels of the picture
        if (u0 != uv.minX() || u1 != uv.maxX() || v0 != uv.minY() || v1 != uv.maxY()) {
            // The same picture on the same spot, minus its transparent margins. Quad space runs
            // left to right and bottom to top over the texture rectangle (flips reverse that).
            float sx = in.w / uv.size.width, sy = in.h / uv.size.height;
            float x0 = in.flipX ? (uv.maxX() - u1) * sx : (u0 - uv.minX()) * sx;
            float x1 = in.flipX ? (uv.maxX() - u0) * sx : (u1 - uv.minX()) * sx;
            float y0 = in.flipY ? (v0 - uv.minY()) * sy : (uv.maxY() - v1) * sy;
            float y1 = in.flipY ? (v1 - uv.minY()) * sy : (uv.maxY() - v0) * sy;
            cut = in;
            cut.world.tx = in.world.a * x0 + in.world.c * y0 + in.world.tx;
            cut.world.ty = in.world.b * x0 + in.world.d * y0 + in.world.ty;
            cut.w = x1 - x0;
            cut.h = y1 - y0;
            cut.uv = Rect(u0, v0, u1 - u0, v1 - v0);
            q = &cut;
            box = boxOf(cut);
            if (outside(box)) return;
        }
    }
    keep(*q, box.x0, box.y0, box.x1, box.y1);
}

namespace {

// A quad that paints every pixel of the bounds with a colour that replaces what was there: an
// opaque picture (or a solid colour) at full opacity, unrotated, blended over the frame.
bool hidesAllBefore(const Quad& q, const Rect& bounds, float x0, float y0, float x1, float y1) {
    const bool covers = x0 <= bounds.minX() && y0 <= bounds.minY() && x1 >= bounds.maxX() && y1 >= bounds.maxY();
    const bool replaces = (q.blend.src == BlendFactor::One || q.blend.src == BlendFactor::SrcAlpha) &&
                          (q.blend.dst == BlendFactor::OneMinusSrcAlpha || q.blend.dst == BlendFactor::Zero);
    return covers && replaces && q.color.a == 255 && q.world.b == 0 && q.world.c == 0 &&
           (!q.texture || q.texture->isOpaque());
}

}  // namespace

void RenderQueue::keep(const Quad& q, float x0, float y0, float x1, float y1) {
    if (bounded_ && !quads_.empty() && hidesAllBefore(q, bounds_, x0, y0, x1, y1)) {
        // Nothing drawn so far can show: the frame starts again with this quad.
        clear();
    }
    if (bounded_) {
        x0 = x0 < bounds_.minX() ? bounds_.minX() : x0;
        y0 = y0 < bounds_.minY() ? bounds_.minY() : y0;
        x1 = x1 > bounds_.maxX() ? bounds_.maxX() : x1;
        y1 = y1 > bounds_.maxY() ? bounds_.maxY() : y1;
    }
    if (x1 > x0 && y1 > y0) covered_ += double(x1 - x0) * double(y1 - y0);
    if (quads_.empty() || q.texture != quads_.back().texture || !(q.blend == quads_.back().blend)) ++drawCalls_;

    // One value per quad from independent products (no long multiply chain per field), then one
    // step of the running hash, which keeps the order of quads in the signature.
    const uint64_t tex = q.texture ? q.texture->serial() << 32 ^ q.texture->generation : 0;
    const uint64_t words[8] = {
        tex,
        pair(q.world.a, q.world.b),
        pair(q.world.c, q.world.d),
        pair(q.world.tx, q.world.ty),
        pair(q.w, q.h),
        pair(q.uv.origin.x, q.uv.origin.y),
        pair(q.uv.size.width, q.uv.size.height),
        (uint64_t(q.color.r) | uint64_t(q.color.g) << 8 | uint64_t(q.color.b) << 16 | uint64_t(q.color.a) << 24 |
         uint64_t(q.flipX) << 32 | uint64_t(q.flipY) << 33) ^
            (uint64_t(q.blend.src) << 40 | uint64_t(q.blend.dst) << 52),
    };
    static constexpr uint64_t kOdd[8] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                                         0xd6e8feb86659fd93ull, 0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull,
                                         0x27d4eb2f165667c5ull, 0x94d049bb133111ebull};
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v += rotl(words[i] * kOdd[i], 8 * i + 1);
    hash_ = mix(rotl(hash_, 23), v ^ (v >> 29));
    quads_.push_back(q);
}

double RenderQueue::coveredPixels(Size window) const {
    double total = 0;
    Rect win(0, 0, window.width, window.height);
    for (auto& q : quads_) {
        Rect r = q.world.applyRect(Rect(0, 0, q.w, q.h));
        float x0 = std::max(r.minX(), win.minX()), x1 = std::min(r.maxX(), win.maxX());
        float y0 = std::max(r.minY(), win.minY()), y1 = std::min(r.maxY(), win.maxY());
        if (x1 > x0 && y1 > y0) total += double(x1 - x0) * double(y1 - y0);
    }
    return total;
}

}  // namespace ve
