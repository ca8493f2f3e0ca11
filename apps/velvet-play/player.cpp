#include "player.h"

#include <cmath>
#include <filesystem>

#include "engine/director.h"
#include "engine/http.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/shell/entries.h"
#include "game/shell/navigation.h"
#include "game/shell/settings.h"
#include "assets.h"
#include "platform/headless/headless.h"
#include "state.h"

namespace play {

namespace fs = std::filesystem;

Player::Player(RunConfig cfg) : cfg_(std::move(cfg)) {}

Player::~Player() {
    // Nothing may still be talking to the network when the run is over.
    ve::HttpClient::instance().shutdown();
    if (graphics_) graphics_->stop();
}

bool Player::start(std::string& why) {
    // The session's lines are in the dump (and on stderr too with --log); the platform's lines are
    // not in the dump, so stderr is where they show. The ahead-of-time check run prints nothing.
    if (cfg_.dryRun) {
        ve::setLogSink(nullptr);
    } else {
        const bool all = cfg_.echoLog;
        ve::setLogSink([all](const ve::LogEntry& e) {
            if (all || !ve::sessionCategory(e.category)) std::fprintf(stderr, "%s\n", ve::printedLine(e).c_str());
        });
    }
    ve::headless::recordSession();  // the dumps list every log line and request of the run
    host::applyAssets(cfg_.assets);

    if (!cfg_.dryRun && !gameSettings().analyticsEndpoint.empty()) {
        std::string netWhy;
        if (!installNetworkTransport(netWhy)) std::fprintf(stderr, "velvet-play: %s\n", netWhy.c_str());
    }
    graphics_ = Graphics::create();
    graphics_->installPictureSupport();
    if (cfg_.wantGraphics && !cfg_.dryRun) {
        std::string gWhy;
        if (!graphics_->start(cfg_.width, cfg_.height, gWhy)) {
            std::fprintf(stderr, "velvet-play: screenshots are off: %s\n", gWhy.c_str());
            warnedNoShots_ = true;
        }
    }
    velvet::libraryLoaded();
    velvet::surfaceReady(cfg_.width, cfg_.height);
    if (!velvet::hasLaunched()) {
        why = "the game did not launch";
        return false;
    }
    frame();
    return true;
}

void Player::frame() {
    velvet::renderFrame();
    if (frameObserver_) frameObserver_();
}

// The entry points take view coordinates and arrays of fingers. This passes one finger, always
// with id 0, so that the phases of a gesture belong together. Each phase gets a frame of its own,
// which makes a tap two frames long.
void Player::touch(ve::TouchPhase phase, ve::Vec2 design) {
    ve::Vec2 view = ve::Director::instance().sceneToView(design);
    int id = 0;
    float x = view.x, y = view.y;
    switch (phase) {
        case ve::TouchPhase::Began: velvet::touchesBegin(1, &id, &x, &y); break;
        case ve::TouchPhase::Moved: velvet::touchesMove(1, &id, &x, &y); break;
        case ve::TouchPhase::Ended: velvet::touchesEnd(1, &id, &x, &y); break;
        case ve::TouchPhase::Cancelled: velvet::touchesCancel(1, &id, &x, &y); break;
    }
    frame();
}

// A named point is the centre of the node's box at the moment of the call, so a moving node is hit
// where it is now.
bool Player::resolve(const Point& p, ve::Vec2& out, std::string& why) const {
    if (!p.named()) {
        out = {p.x, p.y};
        return true;
    }
    ve::Node* n = findNodeField(p.field, why);
    if (!n) return false;
    ve::Rect r = n->worldBoundingBox();
    out = {r.midX(), r.midY()};
    // Infinite or NaN coordinates would otherwise go to the game as a touch.
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
        why = "field \"" + p.field + "\" has no finite position";
        return false;
    }
    return true;
}

// The name may contain subfolders, which are created as needed. An absolute name replaces the
// shots folder, as is usual when paths are joined. An empty result means failure, with the reason
// in why.
std::string Player::outputPath(const std::string& name, std::string& why) const {
    fs::path p = fs::path(cfg_.shotsDir) / name;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        why = "cannot create folder " + p.parent_path().string() + ": " + ec.message();
        return {};
    }
    return p.string();
}

bool Player::writeDumpFile(const std::string& name, std::string& why) {
    std::string path = outputPath(name, why);
    if (path.empty()) return false;
    return writeDump(path, cfg_.dumpOut, why);
}

bool Player::shot(const std::string& name, std::string& why) {
    if (graphicsRunning() && ve::Director::instance().framesPaused()) {
        // In the background nothing is drawn, on a device as here.
        frame();
        std::fprintf(stderr, "velvet-play: %s not written: the app is in the background\n", name.c_str());
        return true;
    }
    if (!graphicsRunning()) {
        // The frame is drawn either way, so a run with shots and one without stay in step.
        frame();
        if (!warnedNoShots_) {
            std::fprintf(stderr, "velvet-play: screenshots are off, %s not written\n", name.c_str());
            warnedNoShots_ = true;
        }
        return true;
    }
    std::string path = outputPath(name, why);
    if (path.empty()) return false;
    graphics_->captureNextFrame(path);
    frame();
    std::string gWhy;
    if (!graphics_->finishCapture(gWhy)) {
        // A failed write already names the file; a frame that could not be read does not.
        why = gWhy.rfind("cannot write ", 0) == 0 ? gWhy : "cannot write " + path + ": " + gWhy;
        return false;
    }
    shots_.push_back(path);
    std::fprintf(stderr, "velvet-play: wrote %s\n", path.c_str());
    return true;
}

bool Player::run(const Command& c, std::string& why) {
    using Kind = Command::Kind;
    ve::Vec2 a, b;
    switch (c.kind) {
        case Kind::Tap:
            if (!resolve(c.a, a, why)) return false;
            touch(ve::TouchPhase::Began, a);
            touch(ve::TouchPhase::Ended, a);
            return true;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!resolve(c.a, a, why)) return false;
            touch(c.kind == Kind::Down ? ve::TouchPhase::Began
                  : c.kind == Kind::Move ? ve::TouchPhase::Moved
                                         : ve::TouchPhase::Ended,
                  a);
            return true;
        case Kind::Drag: {
            // Both ends are read before the finger goes down: the drag is one gesture.
            if (!resolve(c.a, a, why) || !resolve(c.b, b, why)) return false;
            touch(ve::TouchPhase::Began, a);
            for (int i = 1; i <= c.count; ++i) touch(ve::TouchPhase::Moved, a + (b - a) * (float(i) / float(c.count)));
            touch(ve::TouchPhase::Ended, b);
            return true;
        }
        case Kind::Wait: {
            long n = std::lround(c.seconds / ve::Director::instance().frameInterval());
            for (long i = 0; i < n; ++i) frame();
            return true;
        }
        case Kind::Frames:
            for (int i = 0; i < c.count; ++i) frame();
            return true;
        case Kind::Back:
            velvet::backKey();
            frame();
            return true;
        case Kind::Background:
            velvet::pause();
            return true;
        case Kind::Foreground:
            velvet::resume();
            return true;
        case Kind::Surface:
            if (graphicsRunning()) graphics_->resize(c.width, c.height);
            velvet::surfaceReady(c.width, c.height);
            return true;
        case Kind::ScaleMyView:
            velvet::scaleMyView(c.text.c_str());
            return true;
        case Kind::Scene:
            changeScene(c.scene);
            frame();
            return true;
        case Kind::Set:
            if (int* g = findGlobal(c.text)) {
                *g = c.count;
                return true;
            }
            why = "unknown global \"" + c.text + "\"";
            return false;
        case Kind::Shot:
            if (cfg_.dryRun) {
                frame();
                return true;
            }
            return shot(c.text, why);
        case Kind::Dump:
            if (cfg_.dryRun) return true;
            if (c.text.empty()) return writeDump("-", cfg_.dumpOut, why);
            return writeDumpFile(c.text, why);
    }
    why = "unknown command";
    return false;
}

void Player::settle() {
    // Every request in flight gets the time its limits allow; what is still open then is
    // cancelled, so the dump gives each request its final outcome.
    ve::HttpClient& http = ve::HttpClient::instance();
    http.settle(http.transferBound());
}

}  // namespace play
