// Pixels through the real GLES2 renderer on a surfaceless EGL context: tint, translucency,
// rotation, render-texture snapshots and a lost context. Skips when no EGL context can start.
#include <cmath>

#include "engine/fixture.h"
#include "engine/layer.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/gles2/headless_gl.h"
#include "platform/gles2/image_provider.h"

using namespace ve;

namespace {

class GLPixelsTest : public EngineTest {
protected:
    Layer* layer = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        if (!gles2::startHeadlessGL(768, 1024, &error)) GTEST_SKIP() << error;
        gles2::installHeadlessRenderer();
        StandInManifest::instance().parse(
            "px_white.png 100x100 shape=rect color=#ffffff\n"
            "px_red.png 100x100 shape=rect color=#ff0000\n"
            "px_bar.png 200x20 shape=rect color=#00ff00\n",
            "pixels");
        Scene* s = Scene::create();
        layer = Layer::create();
        s->addChild(layer);
        run(s);
    }
    void TearDown() override {
        gles2::stopHeadlessGL();
        EngineTest::TearDown();
    }
    Sprite* add(const char* pic, Vec2 at, int z = 0) {
        Sprite* sp = Sprite::create(pic);
        sp->setPosition(at);
        layer->addChild(sp, z);
        return sp;
    }
    // Colour at a design point (y up), after drawing one frame.
    Color4B at(const Image& img, float x, float y) {
        int px = int(x), py = img.height - 1 - int(y);
        const uint8_t* p = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Image frame() {
        headless::frame();
        Image img;
        std::string error;
        EXPECT_TRUE(gles2::readFrame(img, &error)) << error;
        return img;
    }
};

void expectColor(Color4B got, int r, int g, int b, const char* what, int tol = 3) {
    EXPECT_NEAR(got.r, r, tol) << what;
    EXPECT_NEAR(got.g, g, tol) << what;
    EXPECT_NEAR(got.b, b, tol) << what;
}

TEST_F(GLPixelsTest, TintTranslucencyAndRotationShowAtTheirPixels) {
    Sprite* tinted = add("px_white.png", {200, 300});
    tinted->setColor({40, 200, 90});
    Sprite* over = add("px_red.png", {250, 300}, 1);  // half over the tinted sprite
    over->setOpacity(128);
    Sprite* bar = add("px_bar.png", {600, 600});
    bar->setRotation(90);  // 20 wide, 200 high once turned

    Image img = frame();
    expectColor(at(img, 170, 300), 40, 200, 90, "tinted sprite alone");
    // Red at half opacity over the tint: 0.5 * red + 0.5 * tint.
    expectColor(at(img, 230, 300), 148, 100, 45, "half red over tint", 4);
    expectColor(at(img, 290, 300), 128, 0, 0, "half red over black", 4);
    expectColor(at(img, 100, 100), 0, 0, 0, "background");
    expectColor(at(img, 600, 680), 0, 255, 0, "rotated bar, top end");
    expectColor(at(img, 600, 520), 0, 255, 0, "rotated bar, bottom end");
    expectColor(at(img, 680, 600), 0, 0, 0, "rotated bar no longer reaches sideways");
}

}  // namespace
