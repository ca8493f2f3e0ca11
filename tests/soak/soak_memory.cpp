// soak_memory MODE [SWAPS]: scene swaps, one drawn frame after each, and the resident memory
// after the first tenth and at the end. Exit 1 when it grew by more than the margin.
//
//   runner        the headless runner's player, nothing drawn
//   runner-shots  the same with the GLES2 renderer drawing every frame, and a shot now and then
//   desktop       the desktop game's frame loop in a real window (needs a display, e.g. Xvfb)
//
// The runner keeps every log line and request for its final dump, as its contract says; that
// record (well under a kilobyte a swap) is inside the margin.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/log.h"
#include "game/shell/entries.h"
#include "game/shell/navigation.h"
#include "assets.h"
#include "player.h"
#ifdef VELVET_HAVE_DESKTOP
#include <SDL2/SDL.h>

#include "desktop_host.h"
#include "engine/texture.h"
#include "game/shell/host.h"
#include "platform/desktop/window.h"
#include "setup.h"
#ifdef VELVET_HAVE_GLES2
#include "platform/gles2/gles2_renderer.h"
#endif
#endif

namespace {

constexpr double kMarginMB = 24;

double residentMB() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const SceneId kScenes[] = {SceneId::GirlSelection, SceneId::LevelScreen, SceneId::Bath,    SceneId::Salon,
                           SceneId::Facial,        SceneId::Makeup,      SceneId::Dressup, SceneId::Title};

// Runs `swaps` swaps through `swap(i)`; prints and judges the memory.
template <class Swap>
int measure(const char* mode, long swaps, Swap swap) {
    long early = swaps / 10;
    double atEarly = 0;
    for (long i = 1; i <= swaps; ++i) {
        if (!swap(i)) return 1;
        if (i == early) atEarly = residentMB();
    }
    double atEnd = residentMB();
    bool ok = atEnd - atEarly <= kMarginMB;
    std::printf("soak %s: %ld scene swaps, RSS %.1f MB after %ld, %.1f MB after %ld (%+.1f MB, margin %.0f MB): %s\n",
                mode, swaps, atEarly, early, atEnd, swaps, atEnd - atEarly, kMarginMB, ok ? "flat" : "GREW");
    return ok ? 0 : 1;
}

int runner(long swaps, bool shots) {
    play::RunConfig cfg;
    cfg.wantGraphics = shots;
    cfg.shotsDir = (std::filesystem::temp_directory_path() / ("velvet_soak_" + std::to_string(::getpid()))).string();
    play::Player p(cfg);
    std::string why;
    if (!p.start(why)) {
        std::fprintf(stderr, "soak: %s\n", why.c_str());
        return 1;
    }
    if (shots && !p.graphicsRunning()) {
        std::fprintf(stderr, "soak: the renderer cannot start here; runner-shots needs EGL\n");
        return 1;
    }
    int rc = measure(shots ? "runner-shots" : "runner", swaps, [&](long i) {
        play::Command c;
        c.kind = play::Command::Kind::Scene;
        c.scene = kScenes[i % 8];
        if (!p.run(c, why)) return false;
        if (shots && i % 2500 == 0) {
            play::Command s;
            s.kind = play::Command::Kind::Shot;
            s.text = "soak.png";
            if (!p.run(s, why)) return false;
        }
        return true;
    });
    if (rc && !why.empty()) std::fprintf(stderr, "soak: %s\n", why.c_str());
    std::error_code ec;
    std::filesystem::remove_all(cfg.shotsDir, ec);
    return rc;
}

#ifdef VELVET_HAVE_DESKTOP
int desktop(long swaps) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "soak: no display: %s\n", SDL_GetError());
        return 1;
    }
    ve::desktop::WindowOptions wo;
    wo.size = {384, 512};
    wo.vsync = false;
    std::string why;
    auto window = ve::desktop::DesktopWindow::open(wo, &why);
    if (!window) {
        std::fprintf(stderr, "soak: %s\n", why.c_str());
        return 1;
    }
    host::applyAssets({});
    parlor::installPictureSupport();
    setHostBridge(std::make_unique<parlor::DesktopHostBridge>(false));  // as without --dump
#ifdef VELVET_HAVE_GLES2
    auto renderer = std::make_unique<ve::gles2::GLES2Renderer>();
    if (!renderer->init(&why)) {
        std::fprintf(stderr, "soak: %s\n", why.c_str());
        return 1;
    }
    ve::desktop::PixelSize px = window->drawableSize();
    renderer->setSurface(px.w, px.h);
    ve::Director::instance().setRenderer(renderer.get());
#endif
    velvet::libraryLoaded();
    velvet::surfaceReady(window->drawableSize().w, window->drawableSize().h);
    int rc = measure("desktop", swaps, [&](long i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        changeScene(kScenes[i % 8]);
        velvet::renderFrame(0);
        window->swap();
        return true;
    });
#ifdef VELVET_HAVE_GLES2
    parlor::closeDesktop(std::move(renderer), std::move(window));
#else
    parlor::closeDesktop(nullptr, std::move(window));
#endif
    SDL_Quit();
    return rc;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    ve::setLogSink(nullptr);  // the game's lines are not what this measures
    std::string mode = argc > 1 ? argv[1] : "";
    long swaps = argc > 2 ? std::atol(argv[2]) : 10000;
    if (swaps < 10) swaps = 10;
    if (mode == "runner") return runner(swaps, false);
    if (mode == "runner-shots") return runner(swaps, true);
#ifdef VELVET_HAVE_DESKTOP
    if (mode == "desktop") return desktop(swaps);
#endif
    std::fprintf(stderr, "usage: soak_memory runner|runner-shots|desktop [SWAPS]\n");
    return 2;
}
