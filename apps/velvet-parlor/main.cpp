// velvet-parlor: the game in a desktop window. The same start-up and host entries as the phone
// (library loaded, surface ready with the drawable's size, a frame at the game's frame rate,
// drawn and swapped only when it changed; in between the loop sleeps until the next frame or
// event), the mouse as the finger, Escape and Backspace as the back key, real audio when there
// is a device.
#define SDL_MAIN_HANDLED  // a plain main(): nothing to set up before it on the desktop
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "assets.h"
#include "desktop_host.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/output_file.h"
#include "game/shell/entries.h"
#include "game/shell/host.h"
#include "game/shell/settings.h"
#include "options.h"
#include "platform/desktop/diag.h"
#include "platform/desktop/input.h"
#include "platform/desktop/libraries.h"
#include "apps/velvet-parlor/script_recorder.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/window.h"
#include "session.h"
#include "setup.h"
#ifdef VELVET_HAVE_GLES2
#include "platform/gles2/gles2_renderer.h"
#include "platform/pictures/pictures.h"  // writePng
#endif
#ifdef VELVET_HAVE_NET
#include "platform/net/curl_transport.h"
#endif

namespace {

using ve::desktop::note;
namespace fs = std::filesystem;

// F12: the next free velvet-parlor-NNN.png in the shots folder, so earlier shots stay.
std::string nextShotPath(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int i = 1;; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "velvet-parlor-%03d.png", i);
        fs::path p = fs::path(dir) / name;
        if (!fs::exists(p, ec)) return p.string();
    }
}

class Frames {
public:
    // Real elapsed time, clamped: never zero (the entry reads that as "one interval") and never
    // more than a tenth of a second, so a stall (a window drag, a debugger) is not a jump.
    double next(bool fixedStep, double interval) {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = last_ ? double(now - last_) / double(SDL_GetPerformanceFrequency()) : interval;
        last_ = now;
        if (fixedStep) return 0;  // exactly the animation interval, as on the runner's clock
        return std::clamp(dt, 0.001, 0.1);
    }
    void restart() { last_ = 0; }
    // Milliseconds until the next frame is due at the game's frame rate (0: due now). A frame
    // that was not drawn does not wait on the display, so this is what keeps a still screen at
    // the frame rate instead of spinning.
    Uint32 untilDue(double interval) const {
        if (!tick_) return 0;
        double freq = double(SDL_GetPerformanceFrequency());
        uint64_t now = SDL_GetPerformanceCounter();
        return tick_ > now ? Uint32(double(tick_ - now) / freq * 1000.0) : 0;
    }
    // A frame starts now: the next one is due an interval after the last due time.
    void started(double interval) {
        double freq = double(SDL_GetPerformanceFrequency());
        uint64_t now = SDL_GetPerformanceCounter();
        if (!tick_ || now > tick_ + uint64_t(0.25 * freq)) tick_ = now;  // fell behind: no catching up
        tick_ += uint64_t(interval * freq);
    }

private:
    uint64_t last_ = 0, tick_ = 0;
};

int run(const parlor::Options& o) {
    // A reader that went away or a file-size limit shows up as a failed write, reported with the
    // output's name, instead of a signal that ends the game without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // Outputs that cannot land are refused before the window opens, not found out at quit.
    if (std::string why; !o.dumpPath.empty() && !(o.dumpPath == "-" ? ve::streamWritable(1, "standard output", why)
                                                                       : ve::pathWritable(o.dumpPath, why))) {
        note(ve::LogCategory::Host, "%s", why.c_str());
        return 1;
    }
    std::unique_ptr<ve::desktop::ScriptRecorder> recorder;
    if (!o.recordPath.empty()) {
        std::string why;
        recorder = ve::desktop::ScriptRecorder::open(o.recordPath, &why);
        if (!recorder) {
            note(ve::LogCategory::Host, "%s", why.c_str());
            return 1;
        }
        recorder->comment("velvet-parlor session; replay with: velvet-play " + o.recordPath);
        if (recorder->failed()) {
            note(ve::LogCategory::Host, "%s", recorder->error().c_str());
            return 1;
        }
    }
    // With --dump -, standard output carries the dump only: the game's own prints go to stderr.
    FILE* dumpOut = stdout;
    if (o.dumpPath == "-") {
        int fd = fcntl(1, F_DUPFD_CLOEXEC, 3);
        if (FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr) {
            dumpOut = f;
            dup2(2, 1);
        }
    }
    for (const auto& [name, value] : o.settings) velvet::setSetting(name, value);
    readSettingsFromEnvironment();  // flags win over the environment

    const std::set<std::string> librariesBefore = ve::desktop::loadedLibraries();
    std::string videoWhy;
    if (!ve::desktop::startVideo(&videoWhy)) {
        note(ve::LogCategory::Host, "cannot start SDL video: %s", videoWhy.c_str());
        return 1;
    }

    ve::desktop::WindowOptions wo;
    wo.size = {o.windowW, o.windowH};
    wo.vsync = o.vsync;
    std::string why;
    auto window = ve::desktop::DesktopWindow::open(wo, &why);
    if (!window) {
        note(ve::LogCategory::Host, "%s", why.c_str());
        SDL_Quit();
        return 1;
    }
    ve::desktop::keepLoadedSince(librariesBefore);
    ve::desktop::PixelSize px = window->drawableSize(), pts = window->windowSize();
    note(ve::LogCategory::Render, "window %dx%d, drawable %dx%d, OpenGL ES %s", pts.w, pts.h, px.w, px.h,
         window->describeContext().c_str());

    std::vector<std::string> assetDirs = host::applyAssets(o.assets);
    parlor::installPictureSupport();
    ve::AudioEngine::instance().setBackend(ve::desktop::openDesktopAudio(assetDirs));
    // Only a session that ends in a dump keeps its log, host calls and requests.
    const bool dumping = !o.dumpPath.empty();
    if (dumping) {
        ve::LogRecorder::instance().startRecording();
        ve::HttpClient::instance().setRecording(true);
    }
    setHostBridge(std::make_unique<parlor::DesktopHostBridge>(dumping));
#ifdef VELVET_HAVE_NET
    ve::net::installCurlTransport();
#endif
#ifdef VELVET_HAVE_GLES2
    auto renderer = std::make_unique<ve::gles2::GLES2Renderer>();
    if (!renderer->init(&why)) {
        note(ve::LogCategory::Render, "the renderer cannot start: %s", why.c_str());
        return 1;
    }
    renderer->setSurface(px.w, px.h);
    ve::Director::instance().setRenderer(renderer.get());
#else
    note(ve::LogCategory::Render, "this build has no GLES2 renderer: the window stays dark");
#endif

    ve::desktop::InputTranslator input;
    auto updateInputScale = [&] {
        px = window->drawableSize();
        pts = window->windowSize();
        input.setPixelRatio(pts.w > 0 ? float(px.w) / pts.w : 1.f, pts.h > 0 ? float(px.h) / pts.h : 1.f);
        input.setDrawableSize(px.w, px.h);
    };
    updateInputScale();

    parlor::Session session(recorder.get());
    velvet::libraryLoaded();
    velvet::surfaceReady(px.w, px.h);
    if (o.girl) session.setGirl(*o.girl);
    if (o.scene) session.startScene(*o.scene);

    Frames clock;
    bool running = true, shotWanted = false, recordingStopped = false;
    std::string lastScene;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Uncovered or shown again: the window's pixels are not kept, draw the frame anew.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN))
                ve::Director::instance().redrawNextFrame();
            auto ev = input.translate(e);
            if (!ev) continue;
            switch (ev->kind) {
            case ve::desktop::HostEventKind::Quit:
                running = false;
                break;
            case ve::desktop::HostEventKind::Screenshot:
                shotWanted = true;
                break;
            case ve::desktop::HostEventKind::Resize:
                // The same context, another drawable: the frame follows it, the design space stays.
                updateInputScale();
                if (px.w <= 0 || px.h <= 0) break;  // a window shrunk to nothing keeps its last frame
                ve::DrawingSurface::instance().setFrameSize(float(px.w), float(px.h));
#ifdef VELVET_HAVE_GLES2
                renderer->setSurface(px.w, px.h);
#endif
                break;
            case ve::desktop::HostEventKind::ReloadGraphics:
                if (!window->recreateContext(&why)) {
                    note(ve::LogCategory::Render, "the GL context cannot be re-created: %s", why.c_str());
                    break;
                }
                note(ve::LogCategory::Render, "GL context re-created");
                updateInputScale();
#ifdef VELVET_HAVE_GLES2
                renderer->setSurface(px.w, px.h);
#endif
                session.surfaceRecreated(px.w, px.h);  // the surface-ready entry reloads everything
                clock.restart();
                break;
            case ve::desktop::HostEventKind::Foreground:
                clock.restart();  // the time spent away is not game time
                session.push(*ev);
                break;
            default:
                session.push(*ev);
                break;
            }
        }
        if (!running) break;
        const double interval = ve::Director::instance().frameInterval();
        if (Uint32 wait = clock.untilDue(interval)) {
            // Between frames: sleep until the next one is due or an event comes in (handled at
            // once, played at the next frame).
            SDL_WaitEventTimeout(nullptr, int(wait));
            continue;
        }
        if (!session.beginFrame()) {
            SDL_WaitEventTimeout(nullptr, 100);  // in the background: sleep until something happens
            continue;
        }
        clock.started(interval);
        // A frame equal to the last one is not drawn, and then there is nothing to swap; a
        // screenshot reads the back buffer, so that frame is drawn anyway.
        const bool drawn = velvet::renderFrame(clock.next(o.fixedStep, interval), shotWanted);
        session.endFrame();
        if (recorder && recorder->failed() && !recordingStopped) {
            // The game goes on; the session ends non-zero, and no cut script is left behind.
            recordingStopped = true;
            note(ve::LogCategory::Host, "%s: the recording stopped", recorder->error().c_str());
        }

        if (ve::Layer* l = ve::Director::instance().runningLayer(); l && l->sceneClassName() != lastScene) {
            lastScene = l->sceneClassName();
            note(ve::LogCategory::Host, "scene %s", lastScene.c_str());
        }
        if (shotWanted) {
            shotWanted = false;
#ifdef VELVET_HAVE_GLES2
            ve::Image img;
            std::string path = nextShotPath(o.shotsDir), err;
            if (renderer->readPixels(img) && ve::pictures::writePng(path, img, &err))
                note(ve::LogCategory::Host, "wrote %s", path.c_str());
            else
                note(ve::LogCategory::Host, "screenshot %s not written: %s", path.c_str(),
                     err.empty() ? "no pixels" : err.c_str());
#else
            note(ve::LogCategory::Host, "no screenshot: this build has no renderer");
#endif
        }
        if (drawn) window->swap();
    }

    int rc = 0;
    if (recorder && !recorder->finish()) {
        note(ve::LogCategory::Host, "the session was not recorded: %s", recorder->error().c_str());
        rc = 1;
    }
    if (!o.dumpPath.empty()) {
        parlor::settleHttp();  // answers still in flight, as the runner waits before its final dump
        if (!parlor::writeDump(o.dumpPath, dumpOut)) rc = 1;
        if (dumpOut != stdout && std::fclose(dumpOut) != 0 && rc == 0) {
            note(ve::LogCategory::Host, "cannot write the dump to standard output: %s", std::strerror(errno));
            rc = 1;
        }
    }
    note(ve::LogCategory::Host, "quit after %lu frames", session.framesDrawn());
    ve::HttpClient::instance().shutdown();  // cancels what is still in flight

#ifdef VELVET_HAVE_GLES2
    parlor::closeDesktop(std::move(renderer), std::move(window));
#else
    parlor::closeDesktop(nullptr, std::move(window));
#endif
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    parlor::Options o;
    std::string error;
    if (!parlor::parseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "velvet-parlor: %s\n%s", error.c_str(), parlor::usage());
        return 2;
    }
    if (o.help) {
        std::fputs(parlor::usage(), stdout);
        return 0;
    }
    return run(o);
}
