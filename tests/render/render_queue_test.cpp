// What the render queue carries for a backend: order, visibility, tint and opacity per node,
// the full transform, and the batching of consecutive quads into draw calls.
#include "engine/fixture.h"
#include "engine/layer.h"
#include "engine/render_queue.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"

using namespace ve;

namespace {

class RenderQueueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StandInManifest::instance().parse("rq_a.png 40x40\nrq_b.png 40x40\nrq_wide.png 100x50\n", "rq");
    }
    static std::vector<const Node*> order(Node* root) {
        RenderQueue q;
        root->visit(q, Affine::identity());
        std::vector<const Node*> v;
        for (auto& quad : q.quads()) v.push_back(quad.node);
        return v;
    }
};

TEST_F(RenderQueueTest, NestedZOrderPutsNegativeChildrenUnderTheirParent) {
    Node* root = Node::create();
    Sprite* parent = Sprite::create("rq_a.png");
    Sprite* under = Sprite::create("rq_a.png");
    Sprite* under2 = Sprite::create("rq_a.png");
    Sprite* over = Sprite::create("rq_a.png");
    Sprite* sibling = Sprite::create("rq_a.png");
    root->addChild(parent, 1);
    root->addChild(sibling, 1);          // same z, arrives later: above the parent's whole subtree
    parent->addChild(over, 0);           // z 0 draws after the parent itself
    parent->addChild(under, -1);
    parent->addChild(under2, -1);        // same negative z: arrival order
    EXPECT_EQ(order(root), (std::vector<const Node*>{under, under2, parent, over, sibling}));

    // Hiding a child removes only it; hiding the parent removes its subtree; opacity 0 draws nothing.
    under->setVisible(false);
    over->setOpacity(0);
    EXPECT_EQ(order(root), (std::vector<const Node*>{under2, parent, sibling}));
    parent->setVisible(false);
    EXPECT_EQ(order(root), (std::vector<const Node*>{sibling}));
}

TEST_F(RenderQueueTest, TintOpacityAndTransformReachTheQuadWithoutCascading) {
    Node* root = Node::create();
    Sprite* parent = Sprite::create("rq_wide.png");
    parent->setPosition(300, 400);
    parent->setScale(2);
    parent->setRotation(90);
    parent->setColor({10, 20, 30});
    parent->setOpacity(100);
    parent->setFlipX(true);
    Sprite* child = Sprite::create("rq_a.png");
    child->setPosition(0, 0);  // the parent's bottom-left corner
    parent->addChild(child);
    root->addChild(parent);

    RenderQueue q;
    root->visit(q, Affine::identity());
    ASSERT_EQ(q.quads().size(), 2u);
    const Quad& p = q.quads()[0];
    EXPECT_EQ(p.color, Rgba(10, 20, 30, 100));
    EXPECT_TRUE(p.flipX);
    EXPECT_EQ(p.w, 100);
    EXPECT_EQ(p.h, 50);
    EXPECT_EQ(p.uv, Rect(0, 0, 100, 50));
    // Turned clockwise a quarter and doubled: 100 x 200 around the position.
    Rect box = p.world.applyRect(Rect(0, 0, p.w, p.h));
    EXPECT_NEAR(box.minX(), 250, 1e-3);
    EXPECT_NEAR(box.minY(), 300, 1e-3);
    EXPECT_NEAR(box.size.width, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
    // The quad's corner (0, 0) is the picture's bottom-left, which the turn moved to the top-left.
    Vec2 corner = p.world.apply({0, 0});
    EXPECT_NEAR(corner.x, 250, 1e-3);
    EXPECT_NEAR(corner.y, 500, 1e-3);

    const Quad& c = q.quads()[1];
    EXPECT_EQ(c.color, Rgba(255, 255, 255, 255)) << "colour and opacity do not cascade";
    EXPECT_FALSE(c.flipX);
    Vec2 centre = c.world.apply({20, 20});
    EXPECT_NEAR(centre.x, 250, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
}

TEST_F(RenderQueueTest, ConsecutiveQuadsMergeUntilTextureOrBlendChanges) {
    Texture* a = TextureCache::instance().load("rq_a.png");
    Texture* b = TextureCache::instance().load("rq_b.png");
    const BlendFunc pm = BlendFunc::premultiplied(), add = BlendFunc::additive();
    struct Case { const char* what; std::vector<std::pair<Texture*, BlendFunc>> quads; unsigned calls; };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one texture", {{a, pm}, {a, pm}, {a, pm}}, 1},
        {"texture change splits", {{a, pm}, {b, pm}, {a, pm}}, 3},
        {"blend change splits", {{a, pm}, {a, add}, {a, add}}, 2},
        {"solid colour quads merge with each other only", {{nullptr, pm}, {nullptr, pm}, {a, pm}}, 2},
        {"runs", {{a, pm}, {a, pm}, {b, pm}, {b, pm}, {b, add}}, 3},
    };
    for (const auto& c : cases) {
        RenderQueue q;
        for (auto& [t, bl] : c.quads) {
            Quad quad;
            quad.texture = t;
            quad.blend = bl;
            quad.w = quad.h = 10;
            q.add(quad);
        }
        EXPECT_EQ(q.drawCalls(), c.calls) << c.what;
    }
}

TEST_F(RenderQueueTest, FrameStatsCountQuadsCallsAndCoveredPixelsClippedToTheWindow) {
    Scene* s = Scene::create();
    Layer* l = Layer::create();
    s->addChild(l);
    Sprite* inside = Sprite::create("rq_wide.png");
    inside->setPosition(384, 512);
    Sprite* half = Sprite::create("rq_a.png");
    half->setPosition(0, 512);  // half of it left of the window
    Sprite* parked = Sprite::create("rq_a.png");
    parked->setPosition(20000, 20000);
    l->addChild(inside);
    l->addChild(half);
    l->addChild(parked);
    run(s);
    const FrameStats& st = Director::instance().lastFrameStats();
    EXPECT_EQ(st.quads, 2u) << "the parked sprite is not queued";
    EXPECT_EQ(st.drawCalls, 2u) << "rq_wide, then rq_a";
    EXPECT_NEAR(st.pixels, 100.0 * 50 + 20.0 * 40, 1e-6);
}

// A w x h picture of one colour; `alpha` below 255 anywhere makes it translucent.
Texture* solidPicture(const char* name, int w, int h, uint8_t alpha = 255) {
    Texture* t = Texture::create(name, w, h);
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    img.rgba[3] = alpha;  // the top-left pixel
    t->setImage(img);
    return t;
}

Quad quadOf(Texture* t, float x, float y, float w, float h) {
    Quad q;
    q.texture = t;
    q.world = {1, 0, 0, 1, x, y};
    q.w = w;
    q.h = h;
    if (t) q.uv = Rect(0, 0, float(t->pixelWidth()), float(t->pixelHeight()));
    return q;
}

// Two small quads of `small`, then `cover` over them, then one more small quad.
RenderQueue frameWith(Texture* small, const Quad& cover, Vec2 firstAt = {10, 10}, bool bounded = true) {
    RenderQueue q;
    if (bounded) q.setBounds(Rect(0, 0, 768, 1024));
    q.add(quadOf(small, firstAt.x, firstAt.y, 40, 40));
    q.add(quadOf(small, 100, 100, 40, 40));
    q.add(cover);
    q.add(quadOf(small, 300, 300, 40, 40));
    return q;
}

TEST_F(RenderQueueTest, AnOpaqueQuadOverTheWholeWindowHidesWhatCameBefore) {
    Texture* wall = solidPicture("rq_wall", 768, 1024);
    Texture* small = solidPicture("rq_small", 40, 40);
    ASSERT_TRUE(wall->isOpaque());
    const Quad cover = quadOf(wall, 0, 0, 768, 1024);
    RenderQueue q = frameWith(small, cover);
    ASSERT_EQ(q.quads().size(), 2u) << "the two quads under the wall are dropped";
    EXPECT_EQ(q.quads()[0].texture, wall);
    EXPECT_EQ(q.drawCalls(), 2u);
    EXPECT_NEAR(q.coveredPixels(), 768.0 * 1024 + 40 * 40, 1e-6);

    // What lies under the wall is not part of the frame: moving it changes nothing to redraw,
    // and the frame is the one made of the wall and what follows it alone.
    EXPECT_EQ(frameWith(small, cover, {500, 700}).signature(), q.signature());
    RenderQueue alone;
    alone.setBounds(Rect(0, 0, 768, 1024));
    alone.add(cover);
    alone.add(q.quads()[1]);
    EXPECT_EQ(alone.signature(), q.signature());
    EXPECT_EQ(alone.drawCalls(), q.drawCalls());

    // Larger than the window (a scaled-up background) hides just as well; so does a solid colour.
    EXPECT_EQ(frameWith(small, quadOf(wall, -50, -80, 900, 1200)).quads().size(), 2u);
    Quad paint = quadOf(nullptr, 0, 0, 768, 1024);
    paint.color = {20, 30, 40, 255};
    EXPECT_EQ(frameWith(small, paint).quads().size(), 2u);
}

TEST_F(RenderQueueTest, AQuadThatLetsAnythingThroughHidesNothing) {
    Texture* wall = solidPicture("rq_wall", 768, 1024);
    Texture* glass = solidPicture("rq_glass", 768, 1024, 254);  // one pixel not quite opaque
    Texture* small = solidPicture("rq_small", 40, 40);
    EXPECT_FALSE(glass->isOpaque());
    struct Case {
        const char* what;
        Quad cover;
        bool bounded = true;
    };
    auto with = [](Quad q, auto change) {
        change(q);
        return q;
    };
    const Quad full = quadOf(wall, 0, 0, 768, 1024);
    const Case cases[] = {
        {"a translucent picture", quadOf(glass, 0, 0, 768, 1024)},
        {"a picture not known to be opaque (a stand-in)", quadOf(TextureCache::instance().load("rq_a.png"), 0, 0, 768, 1024)},
        {"less than full opacity", with(full, [](Quad& q) { q.color.a = 254; })},
        {"one pixel short on the left", quadOf(wall, 1, 0, 767, 1024)},
        {"one pixel short on the right", quadOf(wall, 0, 0, 767, 1024)},
        {"one pixel short at the bottom", quadOf(wall, 0, 1, 768, 1023)},
        {"one pixel short at the top", quadOf(wall, 0, 0, 768, 1023)},
        {"rotated", with(full, [](Quad& q) { q.world = {0.9998f, 0.02f, -0.02f, 0.9998f, -40, -40}, q.w = 900, q.h = 1100; })},
        {"added to the frame", with(full, [](Quad& q) { q.blend = BlendFunc::additive(); })},
        {"a translucent colour", with(quadOf(nullptr, 0, 0, 768, 1024), [](Quad& q) { q.color.a = 128; })},
        {"a queue without bounds", full, false},
    };
    for (const Case& c : cases) {
        RenderQueue q = frameWith(small, c.cover, {10, 10}, c.bounded);
        EXPECT_EQ(q.quads().size(), 4u) << c.what;
    }
}

TEST_F(RenderQueueTest, RenderTexturesAndPicturesSayWhenEveryPixelIsOpaque) {
    EXPECT_TRUE(solidPicture("rq_o", 8, 8)->isOpaque());
    EXPECT_FALSE(solidPicture("rq_t", 8, 8, 0)->isOpaque()) << "a transparent corner";
    EXPECT_FALSE(TextureCache::instance().load("rq_a.png")->isOpaque()) << "a stand-in";

    RenderTexture* rt = RenderTexture::create(64, 64);
    RefPtr<RenderTexture> keep(rt);
    EXPECT_FALSE(rt->getTexture()->isOpaque()) << "nothing drawn yet";
    rt->clear(0, 0, 0, 1);
    EXPECT_TRUE(rt->getTexture()->isOpaque());
    Sprite* piece = Sprite::create("rq_a.png");
    piece->setPosition(20, 20);
    RefPtr<Sprite> keepPiece(piece);
    rt->begin();
    rt->visitNode(piece);  // blended over an opaque picture: still opaque
    piece->setBlendFunc(BlendFunc::additive());
    rt->visitNode(piece);
    rt->end();
    EXPECT_TRUE(rt->getTexture()->isOpaque());
    piece->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});  // cuts holes
    rt->begin();
    rt->visitNode(piece);
    rt->end();
    EXPECT_FALSE(rt->getTexture()->isOpaque());
    rt->clear(0, 0, 0, 0.5f);
    EXPECT_FALSE(rt->getTexture()->isOpaque());
}

TEST_F(RenderQueueTest, ACaptureThatHoldsTheRenderTexturesOwnSpriteKeepsWhatCameBeforeIt) {
    // A layer with a background and, above it, an opaque full-window render texture: drawing
    // the whole layer into that render texture must keep the background, since the picture is
    // never drawn into itself.
    Layer* layer = Layer::create();
    RefPtr<Layer> keep(layer);
    Sprite* background = Sprite::createFromTexture(solidPicture("rq_room", 768, 1024));
    background->setPosition(384, 512);
    layer->addChild(background, 0);
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    layer->addChild(rt, 2);
    rt->clear(0, 0, 0, 1);
    rt->begin();
    rt->visitNode(layer);
    rt->end();
    bool backgroundKept = false;
    for (const Quad& q : rt->capturedQuads()) backgroundKept |= q.node == background;
    EXPECT_TRUE(backgroundKept);
    EXPECT_TRUE(rt->getTexture()->isOpaque()) << "still opaque once the capture is done";
}

}  // namespace
