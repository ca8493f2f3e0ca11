#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/render_queue.h"

namespace ve {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr RgbaF kStartColor{0.12f, 0.25f, 0.76f, 1.0f};
constexpr RgbaF kEndColor{0.0f, 0.0f, 0.0f, 1.0f};

// Per particle and frame: a plain rounding, no library call.
inline uint8_t toByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return uint8_t(v * 255.0f + 0.5f);
}

}  // namespace

ParticleSystem::ParticleSystem(unsigned total) : total_(total) {
    emissionRate_ = float(total_) / kLife;
    particles_.reserve(total_);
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
    if (particles_.size() > n) particles_.resize(n);
    particles_.reserve(n);
}

void ParticleSystem::restartEmitting() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    extent_ = Rect();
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

    Particle p;
    p.timeToLive = std::max(0.0f, kLife + kLifeVar * randomSigned());
    p.startPos = origin;
    p.pos = origin;  // position variance is 0

    float angle = (kAngle + kAngleVar * randomSigned()) * kDegToRad;
    float speed = kSpeed + kSpeedVar * randomSigned();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * (speed * scale);
    p.radialAccel = kRadialAccel * scale;
    p.tangentialAccel = kTangentialAccel * scale;

    p.color = kStartColor;
    float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(kEndColor.r - kStartColor.r) / life, (kEndColor.g - kStartColor.g) / life,
                    (kEndColor.b - kStartColor.b) / life, (kEndColor.a - kStartColor.a) / life};
    p.size = std::max(0.0f, kStartSize + kStartSizeVar * randomSigned()) * scale;
    p.deltaSize = 0;  // end size equals start size
    p.rotation = 0;
    p.deltaRotation = 0;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    if (active_ && emissionRate_ > 0) {
        float rate = 1.0f / emissionRate_;
        if (particles_.size() < total_) emitCounter_ += dt;
        while (particles_.size() < total_ && emitCounter_ > rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        // Once the pool is full the counter does not pile up, so a freed slot is refilled at the
        // steady rate instead of in a burst.
        if (particles_.size() >= total_) emitCounter_ = std::min(emitCounter_, rate);
        elapsed_ += dt;  // infinite duration: never stops by itself
    }

    // Where the live particles are, found on the way, so a frame can skip a system wholly
    // outside the window without looking at each particle again.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, biggest = 0;
    // Two passes: every particle moves (a straight loop with no removal in it, which the CPU
    // overlaps well), then the dead are swap-removed exactly as a removing loop would have
    // removed them, so the survivors' order is the same.
    const size_t n = particles_.size();
    Particle* ps = particles_.data();
    size_t dead = 0;
    for (size_t i = 0; i < n; ++i) {
        Particle& p = ps[i];
        p.timeToLive -= dt;
        Vec2 off = p.pos - p.startPos;
        float len2 = off.x * off.x + off.y * off.y;
        Vec2 radial;
        if (len2 > 0) radial = off * (1.0f / std::sqrt(len2));
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel;  // gravity is (0, 0)
        p.dir = p.dir + acc * dt;
        p.pos = p.pos + p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        float size = p.size + p.deltaSize * dt;
        p.size = size > 0.0f ? size : 0.0f;
        p.rotation += p.deltaRotation * dt;
        if (p.timeToLive <= 0) {
            ++dead;
            continue;
        }
        x0 = p.pos.x < x0 ? p.pos.x : x0;
        x1 = p.pos.x > x1 ? p.pos.x : x1;
        y0 = p.pos.y < y0 ? p.pos.y : y0;
        y1 = p.pos.y > y1 ? p.pos.y : y1;
        biggest = p.size > biggest ? p.size : biggest;
    }
    for (size_t i = 0; dead > 0 && i < particles_.size();) {
        if (particles_[i].timeToLive > 0) {
            ++i;
            continue;
        }
        // Order does not matter for additive blending; swap-remove keeps this O(1).
        particles_[i] = particles_.back();
        particles_.pop_back();
        --dead;
    }
    if (particles_.empty()) {
        extent_ = Rect();
    } else {
        float r = biggest * 0.75f;  // a rotated square reaches sqrt(2)/2 of its side from its centre
        extent_ = Rect(x0 - r, y0 - r, x1 - x0 + 2 * r, y1 - y0 + 2 * r);
    }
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
    if (!texture_ || particles_.empty() || !q.mayShow(extent_)) return;
    Rect uv(0, 0, float(texture_->pixelWidth()), float(texture_->pixelHeight()));
    Quad quad;
    quad.texture = texture_.get();
    quad.uv = uv;
    quad.blend = blend_;
    quad.node = this;
    const float alpha = opacity_ / 255.0f;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        float half = p.size * 0.5f;
        if (p.rotation == 0) {
            quad.world = {1, 0, 0, 1, p.pos.x - half, p.pos.y - half};
        } else {
            float r = p.rotation * kDegToRad;
            float c = std::cos(r), s = std::sin(r);
            // Clockwise rotation about the particle's centre, like a node's rotation.
            quad.world = {c, -s, s, c, 0, 0};
            Vec2 o = quad.world.apply({-half, -half});
            quad.world.tx = p.pos.x + o.x;
            quad.world.ty = p.pos.y + o.y;
        }
        quad.w = quad.h = p.size;
        quad.color = {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a * alpha)};
        q.add(quad);
    }
}

}  // namespace ve
