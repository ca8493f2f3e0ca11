// soak_memory MODE [SWAPS]: scene swaps, one drawn frame after each, from the title through
// the eight scenes and back, again and again. Reports the resident memory at the title at start
// and after the first tour, and (with enough swaps) after the first tenth and at the end. Exit 1
// when the title after a tour is more than 10% above the title at start (pictures of scenes
// left behind still held), or when memory grew by more than the margin over the run.
//
//   runner        the headless runner's player, nothing drawn
//   runner-shots  the same with the GLES2 renderer drawing every frame, and a shot now and then
//   desktop       the desktop game's frame loop in a real window (needs a display, e.g. Xvfb)
//
// `make bench` runs one tour of each (SWAPS 8) for its memory lines; `make soak` runs thousands.
// The runner keeps every log line and request for its final dump, as its contract says; that
// record (well under a kilobyte a swap) is inside the margin.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/director.h"
#include "engine/label.h"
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

constexpr double kBackAtTitle = 1.10;  // the title after a tour, against the title at start

// Swap i (from 1) goes to kScenes[(i - 1) % 8]: every eighth swap is back at the title.
const SceneId kScenes[] = {SceneId::GirlSelection, SceneId::LevelScreen, SceneId::Bath,    SceneId::Salon,
                           SceneId::Facial,        SceneId::Makeup,      SceneId::Dressup, SceneId::Title};
constexpr long kTour = 8;

// Runs `swaps` swaps through `swap(i)` from the title as started; prints and judges the memory.
template <class Swap>
int measure(const char* mode, long swaps, Swap swap) {
    // The label font is read once per process, when the first text is measured (the title has
    // none), and kept: that is no scene's memory, so the start is read with it loaded.
    ve::Label::create("Velvet Parlor", "Arial", 25);
    const double atStart = residentMB();
    double afterTour = 0;
    const long early = std::max(kTour, swaps / 10 / kTour * kTour);
    double atEarly = 0;
    for (long i = 1; i <= swaps; ++i) {
        if (!swap(i)) return 1;
        if (i == kTour) afterTour = residentMB();
        if (i == early) atEarly = residentMB();
    }
    const bool back = afterTour <= atStart * kBackAtTitle;
    std::printf("memory %s: the title at %.1f MB at start, %.1f MB after a tour of the eight scenes (%+.1f%%): %s\n",
                mode, atStart, afterTour, (afterTour / atStart - 1) * 100, back ? "back" : "HELD");
    if (swaps < 10 * kTour) return back ? 0 : 1;
    const double atEnd = residentMB();
    const bool flat = atEnd - atEarly <= kMarginMB;
    std::printf("soak %s: %ld scene swaps, RSS %.1f MB after %ld, %.1f MB after %ld (%+.1f MB, margin %.0f MB): %s\n",
                mode, swaps, atEarly, early, atEnd, swaps, atEnd - atEarly, kMarginMB, flat ? "flat" : "GREW");
    return back && flat ? 0 : 1;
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
        c.scene = kScenes[(i - 1) % kTour];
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
    std::string videoWhy;
    if (!ve::desktop::startVideo(&videoWhy)) {
        std::fprintf(stderr, "soak: no display: %s\n", videoWhy.c_str());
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
    auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        velvet::renderFrame(0);
        window->swap();
    };
    frame();  // the title on screen, as the game starts
    int rc = measure("desktop", swaps, [&](long i) {
        changeScene(kScenes[(i - 1) % kTour]);
        frame();
        return true;
    });
#ifdef VELVET_HAVE_GLES2
    parlor::closeDesktop(std::move(renderer), std::move(window));
#else
    parlor::closeDesktop(nullptr, std::move(window));
#endif
    return rc;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    ve::setLogSink(nullptr);  // the game's lines are not what this measures
    std::string mode = argc > 1 ? argv[1] : "";
    long swaps = argc > 2 ? std::atol(argv[2]) : 10000;
    if (swaps < kTour) swaps = kTour;
    if (mode == "runner") return runner(swaps, false);
    if (mode == "runner-shots") return runner(swaps, true);
#ifdef VELVET_HAVE_DESKTOP
    if (mode == "desktop") return desktop(swaps);
#endif
    std::fprintf(stderr, "usage: soak_memory runner|runner-shots|desktop [SWAPS]\n");
    return 2;
}
