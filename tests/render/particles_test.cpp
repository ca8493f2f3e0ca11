// The galaxy preset: steady emission at count / life, particles left where they were born when
// the emitter moves, and the same seed giving the same shower.
#include <cmath>

#include "engine/fixture.h"
#include "engine/particles.h"
#include "engine/render_queue.h"
#include "engine/scheduler.h"

using namespace ve;

namespace {

class ParticlesTest : public EngineTest {
protected:
    Layer* layer = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Scene* s = Scene::create();
        layer = Layer::create();
        s->addChild(layer);
        run(s);
    }
    ParticleSystem* galaxy(unsigned n) {
        ParticleSystem* p = ParticleSystem::createGalaxy(n);
        p->setTexture(TextureCache::instance().load("dot_for_particles.png"));
        layer->addChild(p, 5);
        return p;
    }
};

TEST_F(ParticlesTest, EmitsAtCountOverLifeUntilFull) {
    ParticleSystem* p = galaxy(400);  // 100 a second
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 100.0f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    headless::advance(1.0);
    // Nothing can die within the first 3 s (life 4 s, variance 1 s).
    EXPECT_NEAR(double(p->getParticleCount()), 100.0, 2.0);
    headless::advance(1.0);
    EXPECT_NEAR(double(p->getParticleCount()), 200.0, 2.0);
    // Long after, births and deaths balance at or below the pool size.
    headless::advance(20.0);
    EXPECT_LE(p->getParticleCount(), 400u);
    EXPECT_GT(p->getParticleCount(), 300u);

    p->setTotalParticles(40);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10.0f);
    EXPECT_LE(p->getParticleCount(), 40u);
    headless::frame();
    EXPECT_LE(p->getParticleCount(), 40u);
}

TEST_F(ParticlesTest, ParticlesFollowThePresetAndStayInWorldSpace) {
    ParticleSystem* p = galaxy(3000);
    p->setPosition(100, 200);
    headless::frames(3);
    ASSERT_GT(p->getParticleCount(), 0u);
    const auto& first = p->particles();
    for (auto& q : first) {
        EXPECT_EQ(q.startPos, Vec2(100, 200));
        float speed = std::hypot(q.dir.x, q.dir.y);
        EXPECT_GT(speed, 45.0f);  // 60 +- 10, plus a little of the accelerations
        EXPECT_LT(speed, 75.0f);
        EXPECT_GE(q.size, 27.0f - 1e-3f);
        EXPECT_LE(q.size, 47.0f + 1e-3f);
        EXPECT_LT(std::hypot(q.pos.x - 100, q.pos.y - 200), 5.0f);
    }
    std::vector<Vec2> before;
    for (auto& q : first) before.push_back(q.pos);
    size_t n = before.size();

    // Moving the emitter far away leaves earlier particles near where they were.
    p->setPosition(600, 900);
    headless::frame();
    const auto after = p->particles();
    ASSERT_GT(after.size(), n);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_LT(std::hypot(after[i].pos.x - before[i].x, after[i].pos.y - before[i].y), 3.0f);
    }
    bool bornThere = false;
    for (size_t i = n; i < after.size(); ++i) bornThere |= after[i].startPos == Vec2(600, 900);
    EXPECT_TRUE(bornThere);

    // Quads are drawn at the particles' world positions, additive, one draw call.
    RenderQueue q;
    Scene* scene = Director::instance().runningScene();
    scene->visit(q, Affine::identity());
    ASSERT_EQ(q.quads().size(), after.size());
    for (size_t i = 0; i < q.quads().size(); ++i) {
        const Quad& quad = q.quads()[i];
        Vec2 centre = quad.world.apply({quad.w / 2, quad.h / 2});
        EXPECT_NEAR(centre.x, after[i].pos.x, 1e-3);
        EXPECT_NEAR(centre.y, after[i].pos.y, 1e-3);
        EXPECT_EQ(quad.w, after[i].size);
        EXPECT_EQ(quad.blend, BlendFunc::additive());
    }
    EXPECT_EQ(q.drawCalls(), 1u);
}

TEST_F(ParticlesTest, ScaleShrinksParticlesAndTheirPaths) {
    ParticleSystem* big = galaxy(100);
    ParticleSystem* small = galaxy(100);
    small->setScale(0.25f);
    big->setSeed(7);
    small->setSeed(7);
    headless::advance(1.5);
    ASSERT_EQ(big->getParticleCount(), small->getParticleCount());
    ASSERT_GT(big->getParticleCount(), 0u);
    const auto bigOnes = big->particles(), smallOnes = small->particles();
    for (size_t i = 0; i < bigOnes.size(); ++i) {
        const auto& b = bigOnes[i];
        const auto& s = smallOnes[i];
        EXPECT_NEAR(s.size, b.size * 0.25f, 1e-3);
        EXPECT_NEAR(s.pos.x - s.startPos.x, (b.pos.x - b.startPos.x) * 0.25f, 1e-2);
        EXPECT_NEAR(s.pos.y - s.startPos.y, (b.pos.y - b.startPos.y) * 0.25f, 1e-2);
    }
}

TEST_F(ParticlesTest, SameSeedSameShowerDifferentSeedDifferentShower) {
    auto runOnce = [&](uint32_t seed) {
        ParticleSystem* p = galaxy(300);
        p->setSeed(seed);
        for (int i = 0; i < 120; ++i) p->update(1.0f / 60);
        std::vector<ParticleSystem::Particle> out = p->particles();
        p->removeFromParent();
        return out;
    };
    auto a = runOnce(42), b = runOnce(42), c = runOnce(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].timeToLive, b[i].timeToLive);
        if (i < c.size() && !(a[i].pos == c[i].pos)) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticlesTest, EachSurvivorKeepsItsOwnStateWhileOthersDieAroundIt) {
    // The emitter jumps far between births, so a particle paired with another's birth place, or
    // with another's age and fade, would show. Run long enough for thousands of deaths.
    ParticleSystem* p = galaxy(600);
    for (int i = 0; i < 60 * 12; ++i) {
        p->setPosition(float((i % 7) * 5000), float((i % 5) * 3000));
        p->update(1.0f / 60);
    }
    const auto all = p->particles();
    ASSERT_GT(all.size(), 400u);
    for (const auto& q : all) {
        EXPECT_GT(q.timeToLive, 0.0f);
        // Accelerations of 113 units/s^2 at most and a speed of 70 keep a particle within
        // 70 t + 57 t^2 of its birth place over its 5 s at most.
        EXPECT_LT(std::hypot(q.pos.x - q.startPos.x, q.pos.y - q.startPos.y), 1800.0f);
        // Blue fades linearly over the particle's own life: life = 0.76 / -delta, so its blue
        // now follows from its age (life - time to live).
        ASSERT_LT(q.deltaColor.b, 0.0f);
        float life = -0.76f / q.deltaColor.b;
        EXPECT_NEAR(q.color.b, 0.76f + q.deltaColor.b * (life - q.timeToLive), 2e-3f);
    }
}

TEST_F(ParticlesTest, ColourFadesFromBlueToBlackAndStoppedSystemEmitsNoMore) {
    ParticleSystem* p = galaxy(50);
    headless::advance(0.5);
    ASSERT_GT(p->getParticleCount(), 0u);
    const auto q = p->particle(0);
    EXPECT_LT(q.color.b, 0.76f);
    EXPECT_GT(q.color.b, 0.5f);
    EXPECT_FLOAT_EQ(q.color.a, 1.0f);
    p->stopEmitting();
    unsigned n = p->getParticleCount();
    headless::advance(0.5);
    EXPECT_LE(p->getParticleCount(), n);
    headless::advance(6.0);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->restartEmitting();
    headless::advance(0.5);
    EXPECT_GT(p->getParticleCount(), 0u);
}

}  // namespace
