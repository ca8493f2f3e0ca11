// What each of the game's scenes costs: building it (the work a scene change does) and one idle
// frame of it running (timers, actions, the visit that fills the render queue), headless.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc/allocations.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/standins.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "game/shell/navigation.h"
#include "platform/headless/headless.h"

// Every heap allocation of this program is counted, so a frame can show it allocates nothing.

namespace {

void launch() {
    ve::setLogSink(nullptr);
    velvet::shutdown();
    ve::headless::resetEngine();
    setHostBridge(nullptr);
    ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
    velvet::libraryLoaded();
    velvet::surfaceReady(768, 1024);
    ve::headless::frame();
    girlid = 2;
}

constexpr SceneId kScenes[] = {SceneId::Title,  SceneId::GirlSelection, SceneId::LevelScreen, SceneId::Bath,
                               SceneId::Salon,  SceneId::Facial,        SceneId::Makeup,      SceneId::Dressup};

// Building a scene and swapping it in (the old one is released in the same frame).
void BM_SceneChange(benchmark::State& state) {
    launch();
    SceneId id = kScenes[state.range(0)];
    state.SetLabel(sceneClassName(id));
    for (auto _ : state) {
        changeScene(id);
        ve::headless::frame();
    }
    // Every build sends a screen view; drop the answers so the queue does not grow.
    ve::headless::resetEngine();
}
BENCHMARK(BM_SceneChange)->DenseRange(0, 7);

// One frame of a scene left running with no input.
void BM_IdleFrame(benchmark::State& state) {
    launch();
    SceneId id = kScenes[state.range(0)];
    state.SetLabel(sceneClassName(id));
    changeScene(id);
    ve::headless::frames(2);
    unsigned long before = bench::allocations();
    for (auto _ : state) ve::headless::frame();
    state.counters["allocs/frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["quads"] = ve::Director::instance().lastFrameStats().quads;
    ve::headless::resetEngine();
}
BENCHMARK(BM_IdleFrame)->DenseRange(0, 7);

}  // namespace
