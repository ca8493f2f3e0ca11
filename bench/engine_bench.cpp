// Frame cost of the engine itself: scheduler, actions and the visit that fills the render queue,
// and the dispatch of one touch through many handlers.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "platform/headless/headless.h"

using namespace ve;

namespace {

struct Ticker : Node {
    static Ticker* create() { return makeAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// One frame of a scene with 1,000 sprites, 100 of them moving, and a few timers.
void BM_FrameWith1000Sprites(benchmark::State& state) {
    freshEngine();
    Scene* scene = Scene::create();
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::create(i % 2 ? "a.png" : "b.png");
        s->setPosition(float(i % 768), float((i * 7) % 1024));
        scene->addChild(s, i % 5);
        if (i % 10 == 0) s->runAction(Endless::create(Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {-10, 0})})));
    }
    for (int i = 0; i < 10; ++i) {
        Ticker* t = Ticker::create();
        scene->addChild(t);
        t->schedule(&Ticker::tick, 0.1f * float(i));
    }
    Director::instance().run(scene);
    headless::frame();
    for (auto _ : state) headless::frame();
    state.counters["quads"] = Director::instance().lastFrameStats().quads;
    freshEngine();
}
BENCHMARK(BM_FrameWith1000Sprites);

// A panel-like targeted handler at priority 0 that never claims.
struct Watcher : Layer {
    void registerForTouches() override {
        Director::instance().touchRouter().addHandler(this, 0, false);
        registered_ = true;
    }
    bool onTouchBegan(Touch*) override { return false; }
};

// One touch (begin and end) through 50 handlers: 49 that decline and one menu that claims.
void BM_TouchThrough50Handlers(benchmark::State& state) {
    freshEngine();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setTouchInput(true);
    scene->addChild(layer);
    for (int i = 0; i < 49; ++i) {
        auto* w = createLayer<Watcher>();
        w->setTouchInput(true);
        layer->addChild(w);
    }
    int hits = 0;
    auto* item = ImageItem::create("btn.png", "btn.png", [&](Ref*) { ++hits; });
    Menu* menu = Menu::create({item});
    menu->setPosition(100, 100);
    layer->addChild(menu);
    Director::instance().run(scene);
    headless::frame();
    auto& d = Director::instance();
    Vec2 view = d.sceneToView({100, 100});
    for (auto _ : state) {
        d.queueTouches(TouchPhase::Began, {{0, view}});
        d.queueTouches(TouchPhase::Ended, {{0, view}});
        d.dispatchInput();
    }
    benchmark::DoNotOptimize(hits);
    freshEngine();
}
BENCHMARK(BM_TouchThrough50Handlers);

}  // namespace
