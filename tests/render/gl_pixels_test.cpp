// Pixels through the real GLES2 renderer on a surfaceless EGL context: tint, translucency,
// rotation, render-texture snapshots and a lost context. Skips when no EGL context can start.
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "engine/fixture.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/gles2/headless_gl.h"
#include "platform/pictures/pictures.h"

using namespace ve;

namespace {

// Fixture that draws a real scene and reads its pixels back. The surface is 768x1024, the size of
// the design space, so one design point is one pixel and at() needs no scaling. The pictures come
// from manifest lines, so the tests need no picture files.
class GLPixelsTest : public EngineTest {
protected:
    Layer* layer = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // Skipping in SetUp() also skips the test body, but TearDown() still runs, so
        // stopHeadlessGL() is called there even when no context was started.
        if (!gles2::startHeadlessGL(768, 1024, &error)) GTEST_SKIP() << error;
        gles2::installHeadlessRenderer();
        TextureCache::instance().removeAll();  // pictures from earlier tests start afresh
        StandInManifest::instance().parse(
            "px_white.png 100x100 shape=rect color=#ffffff\n"
            "px_red.png 100x100 shape=rect color=#ff0000\n"
            "px_bar.png 200x20 shape=rect color=#00ff00\n"
            "px_glass.png 100x100 shape=rect color=#0000ff80\n"
            "px_dot.png 16x16 shape=rect color=#ffffff\n",
            "pixels");
        Scene* s = Scene::create();
        layer = Layer::create();
        s->addChild(layer);
        run(s);
    }
    void TearDown() override {
        // GL is stopped before the engine is torn down, the reverse of the order in SetUp().
        gles2::stopHeadlessGL();
        EngineTest::TearDown();
    }
    // The position is the sprite's centre: a 100x100 picture at (200, 300) covers x 150 to 250 and
    // y 250 to 350. The points the tests sample are worked out from that.
    Sprite* add(const char* pic, Vec2 at, int z = 0) {
        Sprite* sp = Sprite::create(pic);
        sp->setPosition(at);
        layer->addChild(sp, z);
        return sp;
    }
    // Colour at a design point (y up), after drawing one frame.
    Rgba at(const Image& img, float x, float y) {
        // Image rows run from the top and design points from the bottom, so y = 0 is the last row
        // and y = 300 is row 723 of 1024. Nothing is clamped: the point has to lie inside the
        // image.
        int px = int(x), py = img.height - 1 - int(y);
        const uint8_t* p = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Draws one frame and reads it back, so each call moves the engine on by a frame. A failed
    // read is an EXPECT because ASSERT cannot be used in a function that returns a value.
    Image frame() {
        headless::frame();
        Image img;
        std::string error;
        EXPECT_TRUE(gles2::readFrame(img, &error)) << error;
        return img;
    }
};

// Compares the colour and leaves alpha out. The tolerance takes up rounding in blending, and
// blended colours are given a little more.
void expectColor(Rgba got, int r, int g, int b, const char* what, int tol = 3) {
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
    // The tinted sprite covers x 150 to 250 and the red one 200 to 300, so 170 shows the tint
    // alone, 230 both and 290 the red alone.
    expectColor(at(img, 170, 300), 40, 200, 90, "tinted sprite alone");
    // Red at half opacity over the tint: 0.5 * red + 0.5 * tint.
    expectColor(at(img, 230, 300), 148, 100, 45, "half red over tint", 4);
    expectColor(at(img, 290, 300), 128, 0, 0, "half red over black", 4);
    expectColor(at(img, 100, 100), 0, 0, 0, "background");
    // Turned, the bar covers x 590 to 610 and y 500 to 700. The point at x = 680 checked below
    // would be inside the bar had it not turned.
    expectColor(at(img, 600, 680), 0, 255, 0, "rotated bar, top end");
    expectColor(at(img, 600, 520), 0, 255, 0, "rotated bar, bottom end");
    expectColor(at(img, 680, 600), 0, 0, 0, "rotated bar no longer reaches sideways");
}

TEST_F(GLPixelsTest, PictureAlphaAndSpriteOpacityCombine) {
    add("px_white.png", {400, 400});
    // The two alphas multiply to about 0.25, so the white keeps three quarters of its red and
    // green, 191, while blue stays at 191 + 64 = 255.
    add("px_glass.png", {400, 400}, 1)->setOpacity(128);  // picture alpha 0.5 times opacity 0.5
    Image img = frame();
    // A quarter of blue over white.
    expectColor(at(img, 400, 400), 191, 191, 255, "quarter blue over white", 4);
}

TEST_F(GLPixelsTest, SnapshotShowsCapturedStateUntilTakenAgain) {
    Sprite* face = add("px_white.png", {384, 512});
    face->setColor({200, 30, 30});
    Sprite* spot = add("px_red.png", {500, 700});
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    rt->getSprite()->setBlendFunc({BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha});
    layer->addChild(rt, 2);
    Sprite* above = add("px_white.png", {384, 300}, 5);  // above the snapshot, drawn live
    above->setColor({0, 0, 255});

    // Takes the snapshot anew: the old contents are cleared to opaque black, then `face` alone is
    // drawn between begin() and end(). Without the clear, an earlier capture could remain where
    // the face no longer is.
    auto snapshot = [&] {
        rt->clear(0, 0, 0, 1);
        rt->begin();
        rt->visitNode(face);
        rt->end();
    };
    snapshot();
    Image img = frame();
    expectColor(at(img, 384, 512), 200, 30, 30, "face through the snapshot");
    // `spot` is in the scene at z 0, under the snapshot at z 2. The snapshot's clear colour has
    // alpha 1, so it hides whatever was not captured.
    expectColor(at(img, 500, 700), 0, 0, 0, "a sprite left out of the snapshot is covered by its black");
    expectColor(at(img, 384, 300), 0, 0, 255, "sprites above the snapshot are live");

    // Changes under the snapshot wait for the next capture; changes above it show at once.
    face->setColor({30, 200, 30});
    face->setPosition(300, 512);
    above->setColor({255, 255, 0});
    img = frame();
    // The live face now covers x 250 to 350, so the colour at 384 can only be the copy taken
    // earlier.
    expectColor(at(img, 384, 512), 200, 30, 30, "old face still shows");
    expectColor(at(img, 384, 300), 255, 255, 0, "live sprite changed");
    // The capture keeps the node together with the colour and position it had at that moment, not
    // those it has now. There is one entry because one node was visited.
    ASSERT_EQ(rt->captured().size(), 1u);
    EXPECT_EQ(rt->captured()[0].node, face);
    EXPECT_EQ(rt->captured()[0].color, Rgb(200, 30, 30));
    EXPECT_EQ(rt->captured()[0].position, Vec2(384, 512));

    snapshot();
    img = frame();
    expectColor(at(img, 300, 512), 30, 200, 30, "new capture: new colour at the new place");
    // x = 420 was inside the old face, 334 to 434, and is outside the new one, 250 to 350, so a
    // leftover of the first capture would show here.
    expectColor(at(img, 420, 512), 0, 0, 0, "and the old place is black");
    (void)spot;
}

TEST_F(GLPixelsTest, LostContextRebuildsPicturesAndSnapshots) {
    Sprite* a = add("px_white.png", {200, 200});
    a->setColor({250, 120, 0});
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    layer->addChild(rt, 2);
    Sprite* b = add("px_red.png", {600, 800});
    rt->clear(0, 0, 0, 0);  // transparent: what is under it shows where nothing was captured
    rt->begin();
    rt->visitNode(b);
    rt->end();
    // Hidden after the capture, so red at (600, 800) has to come from the snapshot. After the
    // context is lost, the snapshot must be redrawn from what it recorded, as the sprite's present
    // state would give nothing.
    b->setVisible(false);  // only its copy in the snapshot remains

    Image before = frame();
    expectColor(at(before, 200, 200), 250, 120, 0, "tinted sprite");
    expectColor(at(before, 600, 800), 255, 0, 0, "captured copy");
    // The counts are noted first, because an unchanged frame alone would not show that anything
    // was uploaded or drawn again.
    unsigned uploads = gles2::headlessRenderer()->uploads();
    unsigned passes = gles2::headlessRenderer()->renderTexturePasses();

    std::string error;
    ASSERT_TRUE(gles2::reloadAfterContextLoss(&error)) << error;
    Image after = frame();
    EXPECT_GT(gles2::headlessRenderer()->uploads(), uploads) << "pictures uploaded again";
    EXPECT_GT(gles2::headlessRenderer()->renderTexturePasses(), passes) << "snapshot re-rendered";
    // Compared byte for byte, without a tolerance: the same scene drawn again by the same renderer
    // should not differ at all.
    EXPECT_EQ(after.rgba, before.rgba) << "the frame looks the same after the context came back";
}

TEST_F(GLPixelsTest, ExactFitStretchesTheDesignSpaceOverAnySurface) {
    std::string error;
    // Replaces the surface that SetUp() started, so the renderer has to be installed again for the
    // new one.
    ASSERT_TRUE(gles2::startHeadlessGL(384, 256, &error)) << error;  // half width, quarter height
    gles2::installHeadlessRenderer();
    Sprite* s = add("px_white.png", {100, 100});
    s->setColor({0, 255, 255});
    Image img = frame();
    ASSERT_EQ(img.width, 384);
    ASSERT_EQ(img.height, 256);
    // Takes surface pixels with y up, not design points, since the two are no longer the same
    // here.
    auto px = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4];
        return Rgba(p[0], p[1], p[2], p[3]);
    };
    // Design (100, 100) is surface (50, 25); the 100 x 100 sprite is 50 x 25 pixels there.
    expectColor(px(50, 25), 0, 255, 255, "sprite centre");
    // The sprite covers x 25 to 75 and y 12.5 to 37.5 on this surface, so 36 is just inside its
    // top edge, and y = 40 and x = 80 are outside it.
    expectColor(px(50, 36), 0, 255, 255, "near its top");
    expectColor(px(50, 40), 0, 0, 0, "above it");
    expectColor(px(80, 25), 0, 0, 0, "right of it");
}

TEST_F(GLPixelsTest, ReplacedPixelsAreUploadedAgain) {
    Sprite* s = add("px_white.png", {300, 300});
    expectColor(at(frame(), 300, 300), 255, 255, 255, "first picture");
    Image green;
    green.width = green.height = 100;
    green.rgba.resize(100 * 100 * 4);
    // resize() filled the buffer with zeros, so setting green and alpha is enough for opaque
    // green.
    for (size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i + 1] = green.rgba[i + 3] = 255;
    // The sprite has already been drawn once with the old pixels, so the renderer must notice that
    // the same texture object now holds others.
    s->getTexture()->setImage(green);
    expectColor(at(frame(), 300, 300), 0, 255, 0, "new pixels of the same texture");
}

TEST_F(GLPixelsTest, GLDrawCallsFollowTheQueueBatching) {
    for (int i = 0; i < 5; ++i) add("px_white.png", {100.0f + 20 * i, 100});
    for (int i = 0; i < 3; ++i) add("px_red.png", {100.0f + 20 * i, 300});
    Sprite* additive = add("px_red.png", {500, 300});
    additive->setBlendFunc(BlendFunc::additive());
    frame();
    const FrameStats& st = Director::instance().lastFrameStats();
    // Three batches: five white quads, three red ones, and one red quad on its own, which shares
    // the texture but not the blend function. That makes nine quads in all.
    EXPECT_EQ(st.drawCalls, 3u);
    EXPECT_EQ(gles2::headlessRenderer()->lastDrawCalls(), st.drawCalls);
    EXPECT_EQ(gles2::headlessRenderer()->lastQuads(), 9u);
}

TEST_F(GLPixelsTest, QuadsOutsideTheWindowAreNeitherQueuedNorSentToGL) {
    add("px_white.png", {100, 100});
    add("px_white.png", {2000, 2000});       // parked
    add("px_white.png", {384, -5000});       // parked below
    // It covers x -90 to 10, so a strip ten points wide is visible. A test on the sprite's centre
    // alone would wrongly drop it.
    add("px_white.png", {-40, 300});         // half inside the left edge: still drawn
    frame();
    EXPECT_EQ(Director::instance().lastFrameStats().quads, 2u);  // parked quads are not even queued
    EXPECT_EQ(gles2::headlessRenderer()->lastQuads(), 2u);
}

TEST_F(GLPixelsTest, GalaxyParticlesAddUpAndLabelsShowText) {
    ParticleSystem* p = ParticleSystem::createGalaxy(200);
    p->setTexture(TextureCache::instance().load("px_dot.png"));
    p->setPosition(200, 800);
    layer->addChild(p, 3);
    Label* l = Label::create("Hello", "Arial", 40);
    l->setPosition(500, 150);
    layer->addChild(l, 3);
    // Half a second of engine time lets the emitter send out particles; right after creation there
    // would be little to see.
    headless::advance(0.5);
    Image img = frame();
    // Blue particles piled up additively: bright at the emitter, blue over all.
    EXPECT_GT(at(img, 200, 800).b, 200);
    // Summed over a 200 by 200 area around the emitter, every second point each way, since single
    // particles cannot be foreseen. The order of the sums, blue over green over red, is what gets
    // checked.
    double sum[3] = {0, 0, 0};
    for (float y = 700; y < 900; y += 2)
        for (float x = 100; x < 300; x += 2) {
            Rgba c = at(img, x, y);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        }
    EXPECT_GT(sum[2], sum[1]);
    EXPECT_GT(sum[1], sum[0]);
    EXPECT_GT(sum[0], 0);
    int lit = 0;
    Rect box = l->boundingBox();
    for (float y = box.minY(); y < box.maxY(); y += 1)
        for (float x = box.minX(); x < box.maxX(); x += 1) lit += at(img, x, y).r > 200;
    EXPECT_GT(lit, 100) << "white glyph pixels inside the label";
    EXPECT_LT(lit, int(box.size.width * box.size.height / 2)) << "text, not a filled box";
}

TEST_F(GLPixelsTest, ScreenshotOfTheNextFrameIsWrittenAsPng) {
    Sprite* s = add("px_white.png", {100, 900});
    s->setColor({255, 128, 0});
    // The process id keeps test runs going on at the same time from writing to the same file.
    std::string path = testing::TempDir() + "velvet_shot_" + std::to_string(::getpid()) + ".png";
    bool called = false, ok = false;
    std::string why;
    // The callback writes to locals of this test, so it has to run before the test ends. It runs
    // during the next frame, and until then the request counts as pending.
    gles2::requestScreenshot(path, [&](bool good, const std::string& e) { called = true, ok = good, why = e; });
    EXPECT_TRUE(gles2::screenshotPending());
    headless::frame();
    ASSERT_TRUE(called);
    ASSERT_TRUE(ok) << why;
    EXPECT_FALSE(gles2::screenshotPending());
    Image png;
    ASSERT_TRUE(pictures::decodeImageFile(path, png, &why)) << why;
    ASSERT_EQ(png.width, 768);
    ASSERT_EQ(png.height, 1024);
    // y = 900 is row 124 from the top, inside the sprite, which covers rows 74 to 174 and columns
    // 50 to 150.
    const uint8_t* p = &png.rgba[(size_t(1024 - 900) * 768 + 100) * 4];  // rows top first
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_NEAR(p[2], 0, 2);
    EXPECT_EQ(p[3], 255);
    // After a failure the file is kept, so the picture can be looked at.
    if (!HasFailure()) std::remove(path.c_str());

    // An unwritable path is reported through the callback, not as success.
    gles2::requestScreenshot("/nonexistent-folder/x.png", [&](bool good, const std::string& e) { ok = good, why = e; });
    headless::frame();
    EXPECT_FALSE(ok);
    EXPECT_NE(why.find("nonexistent-folder"), std::string::npos) << why;
}

// A plain TEST without the fixture, as it needs GL to be absent. It stops any context first, so it
// does not depend on which tests ran before, and it runs even where no EGL context can start.
TEST(HeadlessGLWithoutContext, EveryCallReportsInsteadOfCrashing) {
    gles2::stopHeadlessGL();
    std::string error;
    // A width of zero is refused as out of range, and the failed start must leave nothing running,
    // which the checks below rely on.
    EXPECT_FALSE(gles2::startHeadlessGL(0, 100, &error));
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_FALSE(gles2::headlessGLRunning());
    EXPECT_EQ(gles2::headlessRenderer(), nullptr);
    EXPECT_FALSE(gles2::installHeadlessRenderer());
    EXPECT_FALSE(gles2::writeScreenshot("/tmp/never.png", &error));
    EXPECT_FALSE(gles2::reloadAfterContextLoss(&error));
    EXPECT_NE(error.find("not running"), std::string::npos) << error;
    bool reported = false;
    // With no context there is no frame to wait for, so the callback is called with a failure
    // inside requestScreenshot() itself and nothing stays pending.
    gles2::requestScreenshot("/tmp/never.png", [&](bool ok, const std::string&) { reported = !ok; });
    EXPECT_TRUE(reported);
    EXPECT_FALSE(gles2::screenshotPending());
}

}  // namespace
