// Redraw on change: the director hands a frame to the renderer only when it differs from the
// one drawn last, and whatever can change a picture makes the next frame a drawn one.
#include "engine/action.h"
#include "engine/fixture.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"

using namespace ve;

namespace {

// A counting renderer takes the real one's place, and the tests step frames headlessly and check
// how many were drawn and how many merely kept. The fixture registers it, runs a scene of one
// layer and one sprite, and spends a frame, so a test starts from a picture already drawn. From
// there drawnIn() measures how far the draw counter moves after a change. The last test drives the
// director's advance and draw steps by hand instead.
class Recorder : public Renderer {
public:
    void drawFrame(const RenderQueue& q) override {
        ++drawn;
        lastQuads = q.quads().size();
    }
    void keepFrame() override { ++kept; }
    // Lets a test ask for a frame although the scene is unchanged.
    bool wantsFrame() const override { return wants; }
    int drawn = 0, kept = 0;
    size_t lastQuads = 0;
    bool wants = false;
};

class RedrawTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        StandInManifest::instance().parse("rd_a.png 40x40\nrd_b.png 40x40\nrd_dot.png 8x8\n", "rd");
        Director::instance().setRenderer(&renderer);
        Scene* s = Scene::create();
        layer = Layer::create();
        s->addChild(layer);
        sprite = Sprite::create("rd_a.png");
        sprite->setPosition(200, 300);
        layer->addChild(sprite);
        run(s);
        // Uses up the draw that the new scene itself causes; without it the first drawnIn() would
        // count one too many.
        headless::frame();
    }
    void TearDown() override {
        // The renderer is a member of this fixture, so the director must let go of it before the
        // fixture is destroyed.
        Director::instance().setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Draws for the next frames: how many of them reached the renderer.
    int drawnIn(int frames) {
        // The counter is never reset, so only the difference tells what these frames drew.
        int before = renderer.drawn;
        for (int i = 0; i < frames; ++i) headless::frame();
        return renderer.drawn - before;
    }
    Recorder renderer;
    Layer* layer = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(RedrawTest, AStillSceneIsDrawnOnceAndThenKept) {
    EXPECT_EQ(drawnIn(30), 0);
    // At least, not exactly: the counter runs from the fixture's construction.
    EXPECT_GE(renderer.kept, 30);
    // The frame's figures and count still advance: time goes on, the picture does not.
    EXPECT_EQ(Director::instance().lastFrameStats().quads, 1u);
    unsigned long frames = Director::instance().frameCount();
    headless::frame();
    EXPECT_EQ(Director::instance().frameCount(), frames + 1);
}

TEST_F(RedrawTest, EveryVisibleChangeDrawsExactlyTheFramesItChanges) {
    struct Case {
        const char* what;
        std::function<void(RedrawTest&)> change;
        // The pair 5, 1 means that one of the five frames after the change is drawn and the other
        // four are kept.
        int frames, drawn;
    };
    // The move lasts 10/60 s, so at 60 frames a second ten frames differ and the last five of the
    // 15 are kept. The surface row runs a single frame because its flag stays set until the loop
    // clears it.
    const Case cases[] = {
        {"moved", [](RedrawTest& t) { t.sprite->setPosition(201, 300); }, 5, 1},
        {"tinted", [](RedrawTest& t) { t.sprite->setColor({1, 2, 3}); }, 5, 1},
        {"faded", [](RedrawTest& t) { t.sprite->setOpacity(200); }, 5, 1},
        {"flipped", [](RedrawTest& t) { t.sprite->setFlipY(true); }, 5, 1},
        {"another picture", [](RedrawTest& t) { t.sprite->setTexture(TextureCache::instance().load("rd_b.png")); }, 5, 1},
        {"new pixels in the same picture",
         [](RedrawTest& t) {
             // Same size and same texture object as before: only the pixels differ, so comparing
             // texture pointers or sizes would miss the change.
             Image img;
             img.width = img.height = 40;
             img.rgba.assign(40 * 40 * 4, 255);
             t.sprite->getTexture()->setImage(img);
         },
         5, 1},
        {"hidden", [](RedrawTest& t) { t.sprite->setVisible(false); }, 5, 1},
        {"a new sprite", [](RedrawTest& t) { t.layer->addChild(Sprite::create("rd_b.png")); }, 5, 1},
        {"a move lasting 10 frames", [](RedrawTest& t) { t.sprite->runAction(MoveBy::create(10 / 60.0f, {10, 0})); }, 15, 10},
        {"the renderer's surface changed", [](RedrawTest& t) { t.renderer.wants = true; }, 1, 1},
        {"the old surface is gone", [](RedrawTest&) { Director::instance().redrawNextFrame(); }, 5, 1},
        {"nothing visible: moved while hidden",
         [](RedrawTest& t) {
             t.sprite->setVisible(false);
             // Hiding is itself a visible change; this frame absorbs its draw so that only the
             // move is measured.
             headless::frame();
             t.sprite->setPosition(10, 10);
         },
         5, 0},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row keeps one row's change out of the next row's count.
        SetUp();
        c.change(*this);
        EXPECT_EQ(drawnIn(c.frames), c.drawn) << c.what;
        // SetUp() leaves this flag alone, so a true value would carry over and force draws in the
        // next row.
        renderer.wants = false;
        TearDown();
    }
}

TEST_F(RedrawTest, ALabelWithNewTextIsANewPictureEvenAtTheSameAddress) {
    Label* l = Label::create("one", "Arial", 20);
    l->setPosition(100, 100);
    layer->addChild(l);
    EXPECT_EQ(drawnIn(3), 1);
    // Same length: the new texture has the old one's size and may reuse its memory.
    l->setString("two");
    // A comparison by texture address alone could take the new text for the old and keep the
    // frame.
    EXPECT_EQ(drawnIn(3), 1);
}

TEST_F(RedrawTest, AParkedEmitterKeepsSimulatingButNeitherBuildsQuadsNorRedraws) {
    ParticleSystem* p = ParticleSystem::createGalaxy(300);
    p->setTexture(TextureCache::instance().load("rd_dot.png"));
    p->setPosition(5000, 5000);
    layer->addChild(p);
    // Adding the emitter may cost one draw, but its particles, far outside the window, must cost
    // none.
    EXPECT_LE(drawnIn(60), 1);
    EXPECT_GT(p->getParticleCount(), 0u) << "parked particles are still alive";
    EXPECT_EQ(drawnIn(60), 0);
    EXPECT_EQ(Director::instance().lastFrameStats().quads, 1u) << "only the sprite";

    // Brought into the window, every frame moves its particles.
    p->setPosition(384, 512);
    headless::frames(60);  // new particles are born in the window
    EXPECT_EQ(drawnIn(10), 10);
    // The sprite accounts for one quad, so anything above that comes from particles.
    EXPECT_GT(renderer.lastQuads, 1u);
}

TEST_F(RedrawTest, ARecapturedRenderTextureRedrawsTheFramesShowingIt) {
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    layer->addChild(rt);
    rt->clear(0, 0, 0, 0);
    rt->begin();
    rt->visitNode(sprite);
    rt->end();
    // Adding the node and capturing into it both happen before the next frame, so together they
    // cost one draw.
    EXPECT_EQ(drawnIn(3), 1);
    sprite->setVisible(false);
    EXPECT_EQ(drawnIn(3), 1) << "the sprite itself is gone";
    rt->begin();
    rt->visitNode(sprite);  // hidden: adds nothing, but the picture is captured anew
    rt->end();
    // No node of the scene changed here; the new capture alone must make the frame count as
    // different.
    EXPECT_EQ(drawnIn(3), 1);
}

TEST_F(RedrawTest, HostsThatDrawOnRequestAdvanceThenDraw) {
    Director& d = Director::instance();
    // The result of advance() tells whether the prepared frame differs from the last one drawn; a
    // host may still call draw() either way.
    EXPECT_FALSE(d.advance(1 / 60.0f)) << "nothing changed";
    EXPECT_TRUE(d.framePrepared());
    int before = renderer.drawn;
    EXPECT_TRUE(d.draw()) << "asked for, it is drawn anyway";
    EXPECT_EQ(renderer.drawn, before + 1);
    // Drawing uses up the prepared frame.
    EXPECT_FALSE(d.framePrepared());
    sprite->setPosition(0, 0);
    EXPECT_TRUE(d.advance(1 / 60.0f));
    EXPECT_EQ(renderer.drawn, before + 1) << "advancing draws nothing";
    EXPECT_TRUE(d.draw());
    EXPECT_FALSE(d.advance(1 / 60.0f)) << "the moved frame was drawn";
    // A paused director advances no time and draws nothing.
    d.pauseFrames();
    EXPECT_FALSE(d.advance(1 / 60.0f));
    EXPECT_FALSE(d.draw());
    d.resumeFrames();
}

}  // namespace
