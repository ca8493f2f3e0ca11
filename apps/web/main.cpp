// velvet-parlor in the browser: the same host entries as the phone and the desktop window (library
// loaded, surface ready with the canvas's size, one frame per display refresh), on a WebGL 1
// context, which is OpenGL ES 2 as the renderer expects. The finger is the touch screen or the
// mouse, Escape and Backspace are the back key (the page adds the browser's back), and a hidden
// page is a game in the background. The page (web/index.html) sizes the canvas; frames follow it.
// The page starts the game with the title's pictures only and downloads the rest meanwhile
// (apps/web/pictures.h): a frame that would show a picture still on its way is not drawn.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/pictures/pictures.h"
#include "apps/web/audio.h"
#include "apps/web/fetch_transport.h"
#include "apps/web/input.h"
#include "apps/web/page.h"
#include "apps/web/pictures.h"
#include "apps/web/session.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssets = "/assets";

struct WebGame {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<ve::gles2::GLES2Renderer> renderer;
    int width = 0, height = 0;
    double lastFrame = 0;
    bool hidden = false, contextLost = false, launched = false, sessionStarted = false;
    // The running scene shows pictures still on their way: no frame advances or is drawn.
    bool waiting = false;
    int girl = -1;
    std::string scene;
};
WebGame game;

bool makeContext(std::string* why) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE;  // the page behind must not show through the game
    a.depth = EM_FALSE;
    a.stencil = EM_TRUE;
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_TRUE;
    a.majorVersion = 1;
    a.minorVersion = 0;
    game.context = emscripten_webgl_create_context(kCanvas, &a);
    if (game.context <= 0) {
        *why = "this browser cannot make a WebGL context";
        return false;
    }
    emscripten_webgl_make_context_current(game.context);
    return true;
}

void canvasSize(int& w, int& h) {
    if (emscripten_get_canvas_element_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) w = h = 0;
}

// The page resizes the canvas with the window; the frame and the touch mapping follow.
void followCanvasSize() {
    int w = 0, h = 0;
    canvasSize(w, h);
    if (w <= 0 || h <= 0 || (w == game.width && h == game.height)) return;
    game.width = w;
    game.height = h;
    velvet::web::sessionSurface(w, h);
    ve::DrawingSurface::instance().setFrameSize(float(w), float(h));
    game.renderer->setSurface(w, h);
}

void frame() {
    double now = emscripten_get_now() / 1000.0;
    // Never zero (the entry reads that as one interval) and never more than a tenth of a second,
    // so a stalled tab does not jump.
    double dt = game.lastFrame > 0 ? std::clamp(now - game.lastFrame, 0.001, 0.1) : 0;
    game.lastFrame = now;
    if (game.hidden || game.contextLost) return;
    followCanvasSize();
    if (game.waiting) {
        if (!velvet::web::picturesChanged()) return;
        std::vector<std::string> still = velvet::web::awaitedPicturesInUse();
        if (!still.empty()) {
            velvet::web::pageWaiting(still);
            return;
        }
        game.waiting = false;
        velvet::web::holdInput(false);
        velvet::web::pageWaiting({});
        dt = 0;  // the wait is not game time
    }
    bool recording = velvet::web::sessionRecording();
    velvet::web::sessionBeforeFrame();
    // A recorded session runs on the runner's clock: one frame interval per frame.
    bool changed = velvet::advanceFrame(recording ? 0 : dt);
    if (recording) {
        velvet::web::sessionFrameDone();
    } else if (!game.sessionStarted) {
        // The first frame is the one the runner's start-up makes; the script starts after it.
        game.sessionStarted = true;
        if (velvet::web::pageAsksToRecord()) velvet::web::startSession(game.width, game.height);
    }
    // The page downloads a scene's and a girl's pictures first once it knows they are needed.
    if (girlid != game.girl) {
        game.girl = girlid;
        velvet::web::pageGirl(girlid);
    }
    if (ve::Layer* l = ve::Director::instance().runningLayer(); l && l->sceneClassName() != game.scene) {
        game.scene = l->sceneClassName();
        velvet::web::pageScene(game.scene);
    }
    if (std::vector<std::string> awaited = velvet::web::awaitedPicturesInUse(); !awaited.empty()) {
        // Not drawn: the canvas keeps the last frame until the pictures are in.
        game.waiting = true;
        velvet::web::holdInput(true);
        velvet::web::pageWaiting(awaited);
        return;
    }
    if (changed) velvet::drawPreparedFrame();
    if (!game.launched) {
        game.launched = true;
        velvet::web::pageReady();
    }
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    bool hidden = e->hidden;
    if (hidden == game.hidden) return EM_FALSE;
    game.hidden = hidden;
    if (hidden) {
        velvet::web::releaseFinger();  // a touch held while the page went away must end
        velvet::pause();
        velvet::web::sessionLifecycle(true);
    } else {
        game.lastFrame = 0;  // the time spent away is not game time
        velvet::resume();
        velvet::web::sessionLifecycle(false);
    }
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    game.contextLost = true;
    velvet::web::pageNote("WebGL context lost");
    return EM_TRUE;  // tells the browser we want it back
}

EM_BOOL onContextRestored(int, const void*, void*) {
    // The same context again, but every GPU object in it is gone: the surface-ready entry has
    // the renderer forget them and build them anew. (The context handle is kept: dropping it
    // would also drop the canvas's input listeners.)
    emscripten_webgl_make_context_current(game.context);
    game.contextLost = false;
    game.width = game.height = 0;
    followCanvasSize();
    velvet::surfaceReady(game.width, game.height);
    game.lastFrame = 0;
    velvet::web::pageNote("WebGL context restored");
    return EM_TRUE;
}

}  // namespace

int main() {
    // The session's lines are the page's log (the same as the dump's); the platform's lines
    // (audio, renderer, host calls, refused page settings) are its notes.
    ve::setLogSink([](const ve::LogEntry& e) {
        if (ve::sessionCategory(e.category)) velvet::web::pageLog(e.text);
        else velvet::web::pageNote(ve::printedLine(e));
    });
    if (velvet::web::pageAsksToRecord()) {
        velvet::web::wantSession();
        ve::LogRecorder::instance().startRecording();
        ve::HttpClient::instance().setRecording(true);
    }
    velvet::web::applyPageSettings();  // a refused setting is a host note, not a line of the session

    std::string why;
    if (!makeContext(&why)) {
        velvet::web::pageFailed(why);
        return 1;
    }
    // The drawn pictures (packaged when the build had them) come after the assets, so a real
    // picture there wins; the manifests are the assets' own.
    ve::TextureCache::instance().setSearchPaths({kAssets, "/drawn"});
    ve::StandInManifest::instance().loadDirectory(std::string(kAssets) + "/standins");
    ve::pictures::installImageProvider();
    // The music track is rendered by the build beside the drawn pictures, and downloaded after
    // the title like them.
    auto audio = std::make_unique<ve::web::WebAudioBackend>(std::vector<std::string>{kAssets, "/drawn"});
    ve::web::WebAudioBackend* music = audio.get();
    music->setAwaited(velvet::web::pageAwaits);
    ve::AudioEngine::instance().setBackend(std::move(audio));
    velvet::web::installLatePictures([music](const std::string& file) { music->arrived(file); });
    setHostBridge(std::make_unique<LoggingHostBridge>());
    ve::web::installFetchTransport();

    game.renderer = std::make_unique<ve::gles2::GLES2Renderer>();
    if (!game.renderer->init(&why)) {
        velvet::web::pageFailed("the renderer cannot start: " + why);
        return 1;
    }
    ve::Director::instance().setRenderer(game.renderer.get());
    canvasSize(game.width, game.height);
    game.renderer->setSurface(game.width, game.height);

    velvet::web::installInput(kCanvas);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);

    velvet::libraryLoaded();
    velvet::surfaceReady(game.width, game.height);
    // The browser calls frame() before each repaint; main returns and the page keeps running.
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
