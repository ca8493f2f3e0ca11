// The bunnymark in the browser: N sprites of one small picture bouncing under gravity, moved
// every frame by a per-frame update and drawn by the GLES2 renderer on WebGL 1, one frame per
// display refresh. web/bench/pixi.html runs the same motion (the same random numbers, the same
// picture size) in PixiJS, so the two frame rates compare the engines, not the scenes.
// The count comes from the page's address (?count=N, 1,000 when absent).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/pictures/pictures.h"

namespace {

constexpr float kW = 768, kH = 1024, kGravity = 0.75f;

EM_JS(int, page_count, (), {
    var n = parseInt(new URLSearchParams(window.location.search).get('count'), 10);
    return n > 0 && n <= 1000000 ? n : 1000;
});
EM_JS(void, page_ready, (int count, unsigned drawCalls), {
    if (Module['onBunnies']) Module['onBunnies'](count, drawCalls);
});

// The same generator as the PixiJS page (a 32-bit linear congruential one), so both runs move
// the same bunnies the same way.
struct Random {
    uint32_t s = 12345;
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / 16777216.0f;
    }
};

// Positions and speeds in the design space, y down like the PixiJS page, mirrored when set.
class Bunnies : public ve::Layer {
    VE_CREATABLE
public:
    static Bunnies* create(int count) {
        auto* b = ve::makeAutoreleased<Bunnies>();
        b->add(count);
        b->scheduleEveryFrame();
        return b;
    }
    void update(float) override {
        for (size_t i = 0; i < sprites_.size(); ++i) {
            Bunny& b = bunnies_[i];
            b.x += b.vx;
            b.y += b.vy;
            b.vy += kGravity;
            if (b.x > kW) { b.vx *= -1; b.x = kW; }
            else if (b.x < 0) { b.vx *= -1; b.x = 0; }
            if (b.y > kH) {
                b.vy *= -0.85f;
                b.y = kH;
                if (random_.next() > 0.5f) b.vy -= random_.next() * 6;
            } else if (b.y < 0) {
                b.vy = 0;
                b.y = 0;
            }
            sprites_[i]->setPosition(b.x, kH - b.y);
        }
    }

private:
    struct Bunny { float x, y, vx, vy; };
    void add(int count) {
        for (int i = 0; i < count; ++i) {
            ve::Sprite* s = ve::Sprite::create("bunny.png");
            // Anchored at the bottom left corner in y up, as PixiJS anchors at the top left in y down.
            s->setAnchorPoint({0, 1});
            addChild(s);
            sprites_.push_back(s);
            bunnies_.push_back({0, 0, random_.next() * 10, random_.next() * 10 - 5});
        }
    }
    std::vector<ve::Sprite*> sprites_;
    std::vector<Bunny> bunnies_;
    Random random_;
};

std::unique_ptr<ve::gles2::GLES2Renderer> renderer;
int bunnyCount = 0;
bool reported = false;

void frame() {
    ve::Director::instance().mainLoop(float(ve::Director::instance().frameInterval()));
    if (!reported) {
        reported = true;
        page_ready(bunnyCount, renderer->lastDrawCalls());
    }
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.antialias = EM_FALSE;
    a.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &a);
    if (ctx <= 0) {
        ve::logAs(ve::LogLevel::Error, ve::LogCategory::Render, "bunnymark: no WebGL context");
        return 1;
    }
    emscripten_webgl_make_context_current(ctx);
    ve::pictures::installImageProvider();
    ve::StandInManifest::instance().parse("bunny.png 26x37 shape=roundrect color=#f5c6dc\n", "bunnymark");

    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    renderer = std::make_unique<ve::gles2::GLES2Renderer>();
    std::string why;
    if (!renderer->init(&why)) {
        ve::logAs(ve::LogLevel::Error, ve::LogCategory::Render, "bunnymark: %s", why.c_str());
        return 1;
    }
    renderer->setSurface(w, h);
    renderer->setClearColor({0.12f, 0.06f, 0.14f, 1});
    ve::Director& d = ve::Director::instance();
    d.setDesignSize(kW, kH, ve::DesignFit::ExactFit);
    ve::DrawingSurface::instance().setFrameSize(float(w), float(h));
    d.setRenderer(renderer.get());

    bunnyCount = page_count();
    ve::Scene* scene = ve::Scene::create();
    scene->addChild(Bunnies::create(bunnyCount));
    d.run(scene);
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
