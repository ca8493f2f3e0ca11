// Rendering costs: filling the render queue for 1,000 sprites, sending that queue through the
// GLES2 renderer on Mesa's software rasteriser (surfaceless EGL), and one update of a
// 3,000-particle galaxy (reported per particle).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render_queue.h"
#include "bench_support.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/gles2/headless_gl.h"
#include "platform/headless/headless.h"

using namespace ve;

namespace {

// Fresh engine with the benchmark's own pictures.
void freshScene() {
    freshEngine();
    StandInManifest::instance().parse(
        "bench_a.png 48x48 shape=ellipse color=#e91e63\n"
        "bench_b.png 64x32 shape=roundrect color=#29b6f6\n"
        "bench_c.png 32x32 shape=rect color=#66bb6a\n"
        "bench_drop.png 16x16 shape=ellipse color=#ffffff\n",
        "bench");
}

// A scene like the busy ones: 1,000 sprites over three pictures in runs, some tinted, some
// translucent, some rotated, across a few z levels.
Scene* thousandSprites() {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    const char* pics[] = {"bench_a.png", "bench_b.png", "bench_c.png"};
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::create(pics[(i / 50) % 3]);
        s->setPosition(float((i * 37) % 768), float((i * 91) % 1024));
        if (i % 3 == 0) s->setColor({200, 120, 90});
        if (i % 7 == 0) s->setOpacity(140);
        if (i % 5 == 0) s->setRotation(float(i % 360));
        layer->addChild(s, i / 250);
    }
    return scene;
}

void BM_RenderQueueBuild1000Sprites(benchmark::State& state) {
    freshScene();
    RefPtr<Scene> scene(thousandSprites());
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        scene->visit(q, Affine::identity());
        benchmark::DoNotOptimize(q.quads().data());
    }
    state.counters["quads"] = double(q.quads().size());
    state.counters["drawCalls"] = double(q.drawCalls());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(q.quads().size()));
}
BENCHMARK(BM_RenderQueueBuild1000Sprites);

// `finish`: 0 measures what the CPU spends handing the frame to GL; 1 waits until Mesa has
// drawn it too.
void BM_GLSubmit1000Sprites(benchmark::State& state) {
    freshScene();
    std::string error;
    if (!gles2::startHeadlessGL(768, 1024, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RefPtr<Scene> scene(thousandSprites());
    RenderQueue q;
    scene->visit(q, Affine::identity());
    gles2::GLES2Renderer* r = gles2::headlessRenderer();
    r->drawFrame(q);  // uploads the pictures once, outside the timing
    glFinish();
    const bool finish = state.range(0) != 0;
    for (auto _ : state) {
        r->drawFrame(q);
        if (finish) glFinish();
    }
    glFinish();
    state.counters["drawCalls"] = double(r->lastDrawCalls());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(q.quads().size()));
    scene = nullptr;
    gles2::stopHeadlessGL();
}
BENCHMARK(BM_GLSubmit1000Sprites)->Arg(0)->Arg(1)->ArgName("finish")->Unit(benchmark::kMicrosecond);

void BM_Galaxy3000Update(benchmark::State& state) {
    freshScene();
    Scene* scene = Scene::create();
    ParticleSystem* p = ParticleSystem::createGalaxy(3000);
    p->setTexture(TextureCache::instance().load("bench_drop.png"));
    p->setPosition(384, 600);
    scene->addChild(p);
    RefPtr<Scene> keep(scene);
    // Run to the steady state, where births and deaths balance.
    for (int i = 0; i < 6 * 60; ++i) p->update(1.0f / 60);
    for (auto _ : state) {
        p->update(1.0f / 60);
        benchmark::DoNotOptimize(p->getParticleCount());
    }
    state.counters["particles"] = double(p->getParticleCount());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(p->getParticleCount()));
}
BENCHMARK(BM_Galaxy3000Update);

void BM_Galaxy3000Draw(benchmark::State& state) {
    freshScene();
    ParticleSystem* p = ParticleSystem::createGalaxy(3000);
    RefPtr<ParticleSystem> keep(p);
    p->setTexture(TextureCache::instance().load("bench_drop.png"));
    for (int i = 0; i < 6 * 60; ++i) p->update(1.0f / 60);
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        p->draw(q, Affine::identity());
        benchmark::DoNotOptimize(q.quads().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(q.quads().size()));
}
BENCHMARK(BM_Galaxy3000Draw);

}  // namespace
