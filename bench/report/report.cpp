// velvet-bench: the performance report `make bench` prints. One table: per scene, the cost of a
// frame as the engine runs it (a still frame is not drawn), of a frame drawn in full without GL
// and with the GLES2 renderer on Mesa (waiting for the pixels), what that frame holds (quads,
// draw calls, covered pixels per screen area), heap allocations per still frame, and the first
// (cold, a fresh process) and a later (warm) entry into the scene with its stand-in pictures;
// then the picture memory each scene holds (CPU and GPU) beside the bytes of the pictures its
// frame shows; then a bunnymark of our engine beside SFML's, with the ratio (above 1: we are
// faster). `make bench` adds the resident memory at the title before and after a tour.
//
//   velvet-bench                  the whole report
//   velvet-bench --entry N        (internal) cold and warm entry of scene N in this process
//   velvet-bench --bunnies N...   only our bunnymark, "COUNT MILLISECONDS_PER_FRAME" per count
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "alloc/allocations.h"
#include "bunny.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/render_queue.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "game/shell/navigation.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/gles2/headless_gl.h"
#include "platform/headless/headless.h"

namespace {


using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
// CPU time of the calling thread, in seconds: our own work, whatever else the machine runs.
double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Seconds per call of f: repeated for at least `minSeconds` and `minCalls` calls.
template <class F>
double perCall(F&& f, double minSeconds = 0.25, int minCalls = 20) {
    for (int i = 0; i < 3; ++i) f();  // warm caches
    auto t0 = Clock::now();
    int calls = 0;
    double s = 0;
    while (calls < minCalls || s < minSeconds) {
        f();
        ++calls;
        s = since(t0);
    }
    return s / calls;
}

constexpr SceneId kScenes[] = {SceneId::Title,  SceneId::GirlSelection, SceneId::LevelScreen, SceneId::Bath,
                               SceneId::Salon,  SceneId::Facial,        SceneId::Makeup,      SceneId::Dressup};

// The game as a device starts it, on the headless GL surface when there is one.
bool launch(bool withGL) {
    ve::setLogSink(nullptr);
    velvet::shutdown();
    ve::headless::resetEngine();
    setHostBridge(nullptr);
    ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
    bool gl = false;
    if (withGL) {
        std::string why;
        gl = ve::gles2::startHeadlessGL(768, 1024, &why) && ve::gles2::installHeadlessRenderer();
        if (!gl) std::fprintf(stderr, "velvet-bench: no GL (%s): GL columns are empty\n", why.c_str());
    }
    velvet::libraryLoaded();
    velvet::surfaceReady(768, 1024);
    ve::headless::frame();
    girlid = 2;
    return gl;
}

// A frame drawn whatever it holds, and (with GL) waited for until its pixels are there.
void fullFrame(bool gl) {
    velvet::renderFrame(0, true);
    if (gl) glFinish();
}

// Cold and warm entry of one scene, in milliseconds: building it, swapping it in and its first
// frame drawn (stand-ins drawn, pictures uploaded). Cold in a fresh process; warm after going
// back to the title and entering again.
void entry(int index) {
    bool gl = launch(true);
    SceneId id = kScenes[index];
    double cpu = 0;
    auto enter = [&] {
        auto t0 = Clock::now();
        double c0 = threadCpu();
        changeScene(id);
        fullFrame(gl);
        cpu = (threadCpu() - c0) * 1000.0;
        return since(t0) * 1000.0;
    };
    double cold = enter(), coldCpu = cpu;
    changeScene(SceneId::Title);
    fullFrame(gl);
    double warm = enter();
    std::printf("%.2f %.2f %.2f\n", cold, warm, coldCpu);
}

struct Row {
    std::string name;
    double idleUs = 0, frameUs = 0, glUs = -1, allocs = 0, coverage = 0, coldMs = -1, warmMs = -1, coldCpuMs = -1;
    unsigned quads = 0, calls = 0;
    double cpuBytes = 0, gpuBytes = -1, shownBytes = 0;
};

// Bytes of the pictures the running scene's frame draws, each once at its visible (trimmed)
// size, render textures whole: what any renderer must hold to draw that frame.
double shownBytes() {
    ve::RenderQueue q;
    q.setBounds(ve::Rect(0, 0, 768, 1024));
    if (ve::Scene* s = ve::Director::instance().runningScene()) s->visit(q, ve::Affine::identity());
    std::vector<const ve::Texture*> seen;
    double bytes = 0;
    for (const ve::Quad& quad : q.quads()) {
        const ve::Texture* t = quad.texture;
        if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(t);
        if (ve::RenderTexture::forTexture(t)) {
            bytes += double(t->pixelWidth()) * double(t->pixelHeight()) * 4;
        } else {
            const ve::Rect& v = t->visibleRect();
            bytes += double(v.size.width) * double(v.size.height) * 4;
        }
    }
    return bytes;
}

Row measureScene(int index, bool gl) {
    SceneId id = kScenes[index];
    Row r;
    r.name = sceneClassName(id);
    changeScene(id);
    ve::headless::frames(3);
    ve::Director& d = ve::Director::instance();
    ve::Renderer* renderer = d.renderer();

    d.setRenderer(nullptr);
    ve::headless::frame();
    unsigned long before = bench::allocations();
    const int kAllocFrames = 120;
    for (int i = 0; i < kAllocFrames; ++i) ve::headless::frame();
    r.allocs = double(bench::allocations() - before) / kAllocFrames;
    r.idleUs = perCall([] { ve::headless::frame(); }) * 1e6;
    r.frameUs = perCall([] { fullFrame(false); }) * 1e6;
    const ve::FrameStats& st = d.lastFrameStats();
    r.quads = st.quads;
    r.calls = st.drawCalls;
    r.coverage = st.pixels / (768.0 * 1024.0);
    if (gl) {
        d.setRenderer(renderer);
        r.glUs = perCall([] { fullFrame(true); }, 0.4, 10) * 1e6;
    }
    d.setRenderer(renderer);
    r.cpuBytes = double(ve::Texture::heldCpuBytes());
    if (renderer) r.gpuBytes = double(renderer->textureBytes());
    r.shownBytes = shownBytes();
    return r;
}

// Our bunnymark: n sprites of one picture, moved every frame, each frame drawn and waited for.
double ourBunnies(int n) {
    auto& d = ve::Director::instance();
    ve::Scene* scene = ve::Scene::create();
    ve::Layer* layer = ve::Layer::create();
    scene->addChild(layer);
    ve::RefPtr<ve::Texture> tex(ve::Texture::create("bunny", bunny::kW, bunny::kH));
    ve::Image img;
    img.width = bunny::kW;
    img.height = bunny::kH;
    img.rgba = bunny::picture();
    tex->setImage(img);
    auto herd = bunny::herd(n);
    std::vector<ve::Sprite*> sprites;
    sprites.reserve(herd.size());
    for (size_t i = 0; i < herd.size(); ++i) {
        ve::Sprite* s = ve::Sprite::createFromTexture(tex.get());
        layer->addChild(s);
        sprites.push_back(s);
    }
    d.replace(scene);
    auto frame = [&] {
        bunny::step(herd);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(herd[i].x, herd[i].y);
        fullFrame(true);
    };
    for (int i = 0; i < 2; ++i) frame();  // perCall settles 3 more
    return perCall(frame, 0.5, 10) * 1000.0;
}

void bunnies(const std::vector<int>& counts) {
    ve::setLogSink(nullptr);
    ve::headless::resetEngine();
    ve::Director::instance().setDesignSize(768, 1024, ve::DesignFit::ExactFit);
    std::string why;
    if (!ve::gles2::startHeadlessGL(768, 1024, &why) || !ve::gles2::installHeadlessRenderer()) {
        std::fprintf(stderr, "velvet-bench: no GL for the bunnymark: %s\n", why.c_str());
        return;
    }
    for (int n : counts) {
        std::printf("%d %.4f\n", n, ourBunnies(n));
        std::fflush(stdout);
    }
    ve::gles2::stopHeadlessGL();
}

// Runs a helper program and reads "A B" pairs from its output, one a line.
std::map<int, double> readPairs(const std::string& cmd) {
    std::map<int, double> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        int n = 0;
        double v = 0;
        if (std::sscanf(line, "%d %lf", &n, &v) == 2) out[n] = v;
    }
    pclose(p);
    return out;
}

std::string self() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string("velvet-bench");
}

std::string cell(double v, const char* fmt) {
    if (v < 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

void report() {
    const std::string me = self();
    bool gl = launch(true);
    std::vector<Row> rows;
    for (int i = 0; i < int(std::size(kScenes)); ++i) rows.push_back(measureScene(i, gl));
    velvet::shutdown();
    ve::gles2::stopHeadlessGL();
    for (int i = 0; i < int(std::size(kScenes)); ++i) {
        FILE* p = popen((me + " --entry " + std::to_string(i)).c_str(), "r");
        double cold = -1, warm = -1, cpu = -1;
        if (p) {
            if (std::fscanf(p, "%lf %lf %lf", &cold, &warm, &cpu) != 3) cold = warm = cpu = -1;
            pclose(p);
        }
        rows[size_t(i)].coldMs = cold;
        rows[size_t(i)].warmMs = warm;
        rows[size_t(i)].coldCpuMs = cpu;
    }

    std::printf("%-17s %9s %9s %8s %6s %6s %9s %8s %8s %8s %8s\n", "scene", "still us", "full us", "GL us",
                "quads", "calls", "cover/scr", "alloc/fr", "cold ms", "cold cpu", "warm ms");
    for (const Row& r : rows)
        std::printf("%-17s %9s %9s %8s %6u %6u %9s %8s %8s %8s %8s\n", r.name.c_str(), cell(r.idleUs, "%.2f").c_str(),
                    cell(r.frameUs, "%.2f").c_str(), cell(r.glUs, "%.0f").c_str(), r.quads, r.calls,
                    cell(r.coverage, "%.2f").c_str(), cell(r.allocs, "%.1f").c_str(), cell(r.coldMs, "%.1f").c_str(),
                    cell(r.coldCpuMs, "%.1f").c_str(), cell(r.warmMs, "%.1f").c_str());
    std::printf("  still: a frame as the engine runs it (unchanged: not drawn); full: drawn anyway, no GL;\n"
                "  GL: drawn by the GLES2 renderer on Mesa and waited for; cover/scr: covered pixels per\n"
                "  screen area; alloc/fr: heap allocations per still frame; entry: the scene built,\n"
                "  swapped in and its first frame drawn with GL (cold: first time in a process; cold cpu:\n"
                "  the game thread's own CPU time for it, the part a loaded machine does not inflate).\n\n");

    std::printf("%-17s %12s %12s %12s %12s\n", "picture memory", "CPU KB", "GPU KB", "shown KB", "held/shown");
    for (const Row& r : rows) {
        double held = r.cpuBytes + std::max(0.0, r.gpuBytes);
        std::printf("%-17s %12.0f %12s %12.0f %12s\n", r.name.c_str(), r.cpuBytes / 1024, cell(r.gpuBytes / 1024, "%.0f").c_str(),
                    r.shownBytes / 1024, cell(r.shownBytes > 0 ? held / r.shownBytes : -1, "%.2f").c_str());
    }
    std::printf("  each scene after its first frames with GL, the scene before it left: CPU: pixels held in\n"
                "  memory (pictures not on the GPU, labels); GPU: the renderer's textures and render\n"
                "  textures; shown: the pictures the frame draws, each once at its visible size (render\n"
                "  textures whole), what any renderer must hold for it.\n\n");

    const std::vector<int> counts = {1000, 10000, 50000};
    std::string list;
    for (int n : counts) {
        list += ' ';
        list += std::to_string(n);
    }
    std::string peerCmd;
#ifdef VELVET_SFML_BUNNYMARK
    peerCmd = std::string(VELVET_SFML_BUNNYMARK) + list;
    // SFML needs an X display for its GL context: a virtual one when there is none.
    if (!std::getenv("DISPLAY")) peerCmd = "xvfb-run -a -s '-screen 0 1024x1280x24' " + peerCmd;
    peerCmd += " 2>/dev/null";
    const char* peerNote = nullptr;
#else
    const char* peerNote = "built without SFML (libsfml-dev): no peer to compare with";
#endif
    // Both sides in turns, the best of five rounds each: on a shared machine the other load
    // comes and goes, and a round that caught less of it is the closer measure.
    std::map<int, double> ours, peer;
    auto keepBest = [](std::map<int, double>& best, const std::map<int, double>& got) {
        for (auto& [n, ms] : got)
            if (!best.count(n) || ms < best[n]) best[n] = ms;
    };
    for (int round = 0; round < 5; ++round) {
        keepBest(ours, readPairs(me + " --bunnies" + list));
        if (!peerCmd.empty()) keepBest(peer, readPairs(peerCmd));
    }
    if (!peerCmd.empty() && peer.empty()) peerNote = "SFML's bunnymark did not run (no X display?)";
    std::printf("%-17s %12s %12s %8s\n", "bunnymark", "ours ms/fr", "SFML ms/fr", "ratio");
    for (int n : counts) {
        double o = ours.count(n) ? ours[n] : -1, s = peer.count(n) ? peer[n] : -1;
        char label[32];
        std::snprintf(label, sizeof label, "%d sprites", n);
        std::printf("%-17s %12s %12s %8s\n", label, cell(o, "%.2f").c_str(),
                    cell(s, "%.2f").c_str(), cell(o > 0 && s > 0 ? s / o : -1, "%.2fx").c_str());
    }
    std::printf("  each frame: every sprite moved, drawn into a 768 x 1024 target on Mesa and waited for\n"
                "  (SFML: one sf::Sprite per bunny, bilinear like ours); best of 5 rounds taken in turns;\n"
                "  ratio: SFML's time over ours (above 1: ours is faster).\n");
    if (peerNote) std::printf("  %s\n", peerNote);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--entry") == 0) {
        entry(std::atoi(argv[2]));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--bunnies") == 0) {
        std::vector<int> counts;
        for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
        bunnies(counts);
        return 0;
    }
    report();
    return 0;
}

