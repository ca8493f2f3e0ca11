#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/director.h"
#include "engine/render_queue.h"

namespace ve {
namespace {

// On x86-64 the particle loops are also built for AVX2 (eight particles a step instead of four)
// and the loader picks the build the CPU can run (glibc; not on Android, whose older loaders
// cannot). Without FMA in either build, both give the same numbers. Not under ThreadSanitizer:
// the loader runs the picking code before the sanitizer's runtime is up.
#if defined(__SANITIZE_THREAD__)
#define VE_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VE_UNDER_TSAN 1
#endif
#endif
#if defined(__x86_64__) && defined(__gnu_linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__) && \
    !defined(VE_UNDER_TSAN) && (defined(__clang__) ? __clang_major__ >= 14 : defined(__GNUC__))
#define VE_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define VE_WIDE_LOOP
#endif

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr RgbaF kStartColor{0.12f, 0.25f, 0.76f, 1.0f};
constexpr RgbaF kEndColor{0.0f, 0.0f, 0.0f, 1.0f};
static_assert(kStartColor.a == kEndColor.a, "particles keep one opacity, so it is not stored per particle");

// Per particle and frame: a plain rounding, no library call.
inline uint8_t toByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return uint8_t(v * 255.0f + 0.5f);
}

// One frame of every particle's motion and fade; returns how many have died. A loop with no
// branch and no removal in it, over arrays the compiler is told do not overlap, so it runs
// several particles at a time.
VE_WIDE_LOOP size_t moveAll(size_t n, float dt, float* __restrict px, float* __restrict py, const float* __restrict sx,
               const float* __restrict sy, float* __restrict vx, float* __restrict vy, const float* __restrict scale,
               float* __restrict red, float* __restrict green, float* __restrict blue, const float* __restrict dRed,
               const float* __restrict dGreen, const float* __restrict dBlue, float* __restrict life) {
    size_t dead = 0;
    for (size_t i = 0; i < n; ++i) {
        float left = life[i] - dt;
        life[i] = left;
        dead += left <= 0 ? 1 : 0;
        float ox = px[i] - sx[i], oy = py[i] - sy[i];
        float len2 = ox * ox + oy * oy;
        // The smallest normal float keeps the root above 0 without a branch: at the emitter itself
        // (offset 0) the unit vector stays 0, so there is no pull either way, and any offset a
        // particle really has is far too large for the sum to differ from it.
        float inv = 1.0f / std::sqrt(len2 + std::numeric_limits<float>::min());
        float rx = ox * inv, ry = oy * inv;  // radial unit vector; tangential is (-ry, rx)
        float radial = ParticleSystem::kRadialAccel * scale[i];
        float tangential = ParticleSystem::kTangentialAccel * scale[i];
        float ax = rx * radial + (-ry) * tangential;  // gravity is (0, 0)
        float ay = ry * radial + rx * tangential;
        vx[i] += ax * dt;
        vy[i] += ay * dt;
        px[i] += vx[i] * dt;
        py[i] += vy[i] * dt;
        red[i] += dRed[i] * dt;
        green[i] += dGreen[i] * dt;
        blue[i] += dBlue[i] * dt;
    }
    return dead;
}

// The box around n > 0 particles: their centres, widened by the reach of the biggest. Eight
// running minima and maxima side by side, so the compiler can keep them in vector registers.
VE_WIDE_LOOP Rect boundsOf(size_t n, const float* px, const float* py, const float* side) {
    constexpr size_t kLanes = 8;
    float x0[kLanes], x1[kLanes], y0[kLanes], y1[kLanes], big[kLanes];
    for (size_t k = 0; k < kLanes; ++k) {
        x0[k] = x1[k] = px[0];
        y0[k] = y1[k] = py[0];
        big[k] = side[0];
    }
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        for (size_t k = 0; k < kLanes; ++k) {
            x0[k] = px[i + k] < x0[k] ? px[i + k] : x0[k];
            x1[k] = px[i + k] > x1[k] ? px[i + k] : x1[k];
            y0[k] = py[i + k] < y0[k] ? py[i + k] : y0[k];
            y1[k] = py[i + k] > y1[k] ? py[i + k] : y1[k];
            big[k] = side[i + k] > big[k] ? side[i + k] : big[k];
        }
    }
    for (; i < n; ++i) {
        x0[0] = std::min(x0[0], px[i]);
        x1[0] = std::max(x1[0], px[i]);
        y0[0] = std::min(y0[0], py[i]);
        y1[0] = std::max(y1[0], py[i]);
        big[0] = std::max(big[0], side[i]);
    }
    for (size_t k = 1; k < kLanes; ++k) {
        x0[0] = std::min(x0[0], x0[k]);
        x1[0] = std::max(x1[0], x1[k]);
        y0[0] = std::min(y0[0], y0[k]);
        y1[0] = std::max(y1[0], y1[k]);
        big[0] = std::max(big[0], big[k]);
    }
    float r = big[0] * 0.75f;  // a rotated square reaches sqrt(2)/2 of its side from its centre
    return Rect(x0[0] - r, y0[0] - r, x1[0] - x0[0] + 2 * r, y1[0] - y0[0] + 2 * r);
}

}  // namespace

ParticleSystem::ParticleSystem(unsigned total) : total_(total) {
    emissionRate_ = float(total_) / kLife;
    for (auto& col : columns_) col.resize(total_);
    // The preset's emitter starts in the middle of the window; scenes move it where they want it.
    Size win = Director::instance().windowSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
}

ParticleSystem* ParticleSystem::createGalaxy(unsigned totalParticles) {
    return makeAutoreleased<ParticleSystem>(totalParticles);
}

void ParticleSystem::setTotalParticles(unsigned n) {
    total_ = n;
    emissionRate_ = float(n) / kLife;
    count_ = std::min<size_t>(count_, n);  // the first n live particles stay
    for (auto& col : columns_) col.resize(n);
}

void ParticleSystem::restartEmitting() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
    extent_ = Rect();
}

ParticleSystem::Particle ParticleSystem::particle(size_t i) const {
    auto at = [&](Column c) { return column(c)[i]; };
    Particle p;
    p.pos = {at(PosX), at(PosY)};
    p.startPos = {at(StartX), at(StartY)};
    p.dir = {at(DirX), at(DirY)};
    p.radialAccel = kRadialAccel * at(Scale);
    p.tangentialAccel = kTangentialAccel * at(Scale);
    p.color = {at(Red), at(Green), at(Blue), kStartColor.a};
    p.deltaColor = {at(DeltaRed), at(DeltaGreen), at(DeltaBlue), 0.0f};
    p.size = at(Side);
    p.timeToLive = at(Life);
    return p;
}

std::vector<ParticleSystem::Particle> ParticleSystem::particles() const {
    std::vector<Particle> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i) out.push_back(particle(i));
    return out;
}

float ParticleSystem::randomSigned() {
    // xorshift32: cheap, and the same seed always gives the same shower.
    uint32_t x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    return float(double(x) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::emitOne() {
    // Particles are simulated in world units: the emitter's world scale at birth is folded into
    // every length the preset gives in node units, so a particle keeps its look and path after the
    // emitter moves or rescales.
    Affine w = toWorldTransform();
    float scale = std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    Vec2 origin = w.apply({0, 0});

    const size_t i = count_++;
    auto set = [&](Column c, float v) { column(c)[i] = v; };
    float timeToLive = std::max(0.0f, kLife + kLifeVar * randomSigned());
    set(Life, timeToLive);
    set(StartX, origin.x);
    set(StartY, origin.y);
    set(PosX, origin.x);  // position variance is 0
    set(PosY, origin.y);

    float angle = (kAngle + kAngleVar * randomSigned()) * kDegToRad;
    float speed = kSpeed + kSpeedVar * randomSigned();
    set(DirX, std::cos(angle) * (speed * scale));
    set(DirY, std::sin(angle) * (speed * scale));
    set(Scale, scale);

    float life = timeToLive > 0 ? timeToLive : 1.0f;
    set(Red, kStartColor.r);
    set(Green, kStartColor.g);
    set(Blue, kStartColor.b);
    set(DeltaRed, (kEndColor.r - kStartColor.r) / life);
    set(DeltaGreen, (kEndColor.g - kStartColor.g) / life);
    set(DeltaBlue, (kEndColor.b - kStartColor.b) / life);
    set(Side, std::max(0.0f, kStartSize + kStartSizeVar * randomSigned()) * scale);
}

void ParticleSystem::removeDead(size_t dead) {
    // Swap-remove, in index order: the last live particle takes the dead one's place (order does
    // not matter for additive blending, and this keeps removal O(1) each). The few dead are found
    // by skipping runs of eight live particles at a time.
    const float* life = column(Life);
    auto allLive = [](const float* l) {
        bool live = true;
        for (size_t k = 0; k < 8; ++k) live &= l[k] > 0;
        return live;
    };
    for (size_t i = 0; dead > 0 && i < count_;) {
        if (i + 8 <= count_ && allLive(life + i)) {
            i += 8;
            continue;
        }
        if (life[i] > 0) {
            ++i;
            continue;
        }
        const size_t last = --count_;
        for (auto& col : columns_) col[i] = col[last];
        --dead;
    }
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    if (active_ && emissionRate_ > 0) {
        float rate = 1.0f / emissionRate_;
        if (count_ < total_) emitCounter_ += dt;
        while (count_ < total_ && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        // Once the pool is full the counter does not pile up, so a freed slot is refilled at the
        // steady rate instead of in a burst.
        if (count_ >= total_) emitCounter_ = std::min(emitCounter_, rate);
        elapsed_ += dt;  // infinite duration: never stops by itself
    }

    const size_t dead = moveAll(count_, dt, column(PosX), column(PosY), column(StartX), column(StartY),
                                column(DirX), column(DirY), column(Scale), column(Red), column(Green), column(Blue),
                                column(DeltaRed), column(DeltaGreen), column(DeltaBlue), column(Life));
    if (dead > 0) removeDead(dead);

    // Where the live particles are, so a frame can skip a system wholly outside the window
    // without looking at each particle again.
    extent_ = count_ > 0 ? boundsOf(count_, column(PosX), column(PosY), column(Side)) : Rect();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleEveryFrame(1);
}

void ParticleSystem::onExit() {
    unscheduleEveryFrame();
    Node::onExit();
}

void ParticleSystem::draw(RenderQueue& q, const Affine&) {
    // Positions are already in world space, so the node's own transform is not applied again.
    // A parked emitter keeps simulating (the game relies on it) but builds no quads.
    if (!texture_ || count_ == 0 || !q.mayShow(extent_)) return;
    Quad quad;
    quad.texture = texture_.get();
    quad.uv = Rect(0, 0, float(texture_->pixelWidth()), float(texture_->pixelHeight()));
    quad.blend = blend_;
    quad.node = this;
    const float opacity = opacity_ / 255.0f;
    const float *px = column(PosX), *py = column(PosY), *side = column(Side);
    const float *red = column(Red), *green = column(Green), *blue = column(Blue);
    const uint8_t alpha = toByte(kStartColor.a * opacity);
    for (size_t i = 0; i < count_; ++i) {
        if (side[i] <= 0) continue;
        float half = side[i] * 0.5f;
        quad.world = {1, 0, 0, 1, px[i] - half, py[i] - half};
        quad.w = quad.h = side[i];
        quad.color = {toByte(red[i]), toByte(green[i]), toByte(blue[i]), alpha};
        q.add(quad);
    }
}

}  // namespace ve
