// Particle systems. The game uses one preset, the galaxy: infinite duration, gravity mode with
// gravity (0, 0), speed 60 (variance 10), radial acceleration -80, tangential acceleration 80,
// angle 90 (variance 360), life 4 s (variance 1), start size 37 (variance 10), end size = start
// size, emission rate = total particles / life, start colour (0.12, 0.25, 0.76, 1.0), end colour
// (0, 0, 0, 1), additive blending, emitter position variance 0. Particles live in world space:
// moving the emitter leaves emitted particles where they are. Scenes set only the count, the
// texture, the scale, the position and the z order.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace ve {

class ParticleSystem : public Node {
public:
    VE_CREATABLE
    // The galaxy preset with room for `totalParticles`.
    static ParticleSystem* createGalaxy(unsigned totalParticles);
    const char* typeName() const override { return "ParticleSystem"; }

    void setTotalParticles(unsigned n);  // also sets the emission rate to n / life
    unsigned getTotalParticles() const { return total_; }
    unsigned getParticleCount() const { return unsigned(count_); }
    float getEmissionRate() const { return emissionRate_; }
    void setTexture(Texture* t) { texture_ = t; }
    Texture* getTexture() const { return texture_.get(); }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    bool isActive() const { return active_; }
    void stopEmitting() { active_ = false; }
    void restartEmitting();

    // Deterministic: the same seed and the same frames give the same particles.
    void setSeed(uint32_t seed) { rng_ = seed ? seed : 1; }

    // One particle as tests and tools see it; the system itself keeps a column per quantity.
    // The preset has no rotation and its end size equals its start size, so neither is stored.
    struct Particle {
        Vec2 pos;        // world space
        Vec2 startPos;   // world position of the emitter at birth
        Vec2 dir;        // velocity, units per second
        float radialAccel, tangentialAccel;
        RgbaF color, deltaColor;
        float size;
        float timeToLive;
    };
    Particle particle(size_t i) const;  // i < getParticleCount()
    std::vector<Particle> particles() const;  // a copy of every live particle, in order

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(RenderQueue& q, const Affine& world) override;

    // The preset's numbers, readable by tests.
    static constexpr float kLife = 4.0f, kLifeVar = 1.0f, kSpeed = 60.0f, kSpeedVar = 10.0f;
    static constexpr float kRadialAccel = -80.0f, kTangentialAccel = 80.0f, kAngle = 90.0f, kAngleVar = 360.0f;
    static constexpr float kStartSize = 37.0f, kStartSizeVar = 10.0f;

protected:
    explicit ParticleSystem(unsigned total);
    float randomSigned();  // uniform in [-1, 1]
    void emitOne();
    void removeDead(size_t dead);

    // Live particles, stored column by column so a frame's update is one straight loop over
    // plain float arrays that the compiler can run several particles at a time.
    // Scale: the emitter's world scale at birth, which the preset's accelerations are
    // multiplied by. Opacity is not stored: the preset's start and end alpha are the same.
    enum Column : unsigned {
        PosX, PosY, StartX, StartY, DirX, DirY, Scale, Red, Green, Blue, DeltaRed, DeltaGreen, DeltaBlue, Side, Life,
        kColumns
    };
    float* column(Column c) { return columns_[c].data(); }
    const float* column(Column c) const { return columns_[c].data(); }

    unsigned total_;
    float emissionRate_ = 0, emitCounter_ = 0, elapsed_ = 0;
    bool active_ = true;
    uint32_t rng_ = 0x12345678u;
    size_t count_ = 0;
    std::vector<float> columns_[kColumns];  // each sized to the pool, the first count_ live
    Rect extent_;  // world box around every live particle, after the last update
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::additive();
};

}  // namespace ve
