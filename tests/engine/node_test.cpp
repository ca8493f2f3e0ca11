// Transforms, bounding boxes, draw order, menu alignment and ownership.
#include <cmath>

#include "engine/menu.h"
#include "engine/render_queue.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "fixture.h"

using namespace ve;

namespace {

class NodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Parsed after the base SetUp, which resets the engine. The names must match those the
        // tests pass to create(), since the sizes below come from these entries.
        StandInManifest::instance().parse("box100x50.png 100x50\nbox40.png 40x40\nbox80x20.png 80x20\n", "test");
    }
};

// Compares with a tolerance because rotated boxes go through float arithmetic. A failure is
// reported at a line in this helper, so `what` is what identifies the case.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.minX(), x, 1e-3) << what;
    EXPECT_NEAR(r.minY(), y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3) << what;
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case { const char* what; Vec2 anchor; float sx, sy, rot; Rect expect; };
    // The anchor lands on (200, 200) in each case. Scaled to 200 x 25 around its centre, the box
    // starts at 200 - 100 = 100 and 200 - 12.5 = 187.5. Turned 90 degrees around its corner, the
    // 100-wide edge points down, giving y 100..200. A negative scale swaps left and right, yet the
    // box must still report a positive width.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, Rect(150, 175, 100, 50)},
        {"bottom-left anchor", {0, 0}, 1, 1, 0, Rect(200, 200, 100, 50)},
        {"top-right anchor", {1, 1}, 1, 1, 0, Rect(100, 150, 100, 50)},
        {"scaled x2, y0.5", {0.5f, 0.5f}, 2, 0.5f, 0, Rect(100, 187.5f, 200, 25)},
        {"rotated 90", {0.5f, 0.5f}, 1, 1, 90, Rect(175, 150, 50, 100)},
        {"rotated 90 around corner", {0, 0}, 1, 1, 90, Rect(200, 100, 50, 100)},  // clockwise: content goes down
        {"negative scale", {0.5f, 0.5f}, -1, 1, 0, Rect(150, 175, 100, 50)},
    };
    for (const auto& c : cases) {
        Sprite* s = Sprite::create("box100x50.png");
        s->setPosition(200, 200);
        s->setAnchorPoint(c.anchor);
        s->setScaleX(c.sx);
        s->setScaleY(c.sy);
        s->setRotation(c.rot);
        expectRect(s->boundingBox(), c.expect.minX(), c.expect.minY(), c.expect.size.width, c.expect.size.height, c.what);
    }
}

// Hit tests are closed boxes: a finger exactly on an edge or a corner hits, one unit outside
// misses. Checked on the box itself and through a menu item, which hit-tests in its own space.
TEST_F(NodeTest, BoxesContainTheirEdgesAndNothingOneUnitOutside) {
    const Rect box(100, 200, 50, 40);  // x 100..150, y 200..240
    struct Case { const char* what; Vec2 p; bool inside; };
    const Case cases[] = {
        {"left edge", {100, 220}, true},   {"right edge", {150, 220}, true},
        {"bottom edge", {125, 200}, true}, {"top edge", {125, 240}, true},
        {"bottom-left corner", {100, 200}, true}, {"top-right corner", {150, 240}, true},
        {"centre", {125, 220}, true},
        {"left of it", {99, 220}, false},  {"right of it", {151, 220}, false},
        {"below it", {125, 199}, false},   {"above it", {125, 241}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(box.containsPoint(c.p), c.inside) << c.what;

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    ImageItem* item = ImageItem::create("box100x50.png", "box100x50.png");
    // With the corner as anchor and the menu at the origin, the item covers x 100..200 and y
    // 200..250 in world space.
    item->setAnchorPoint({0, 0});
    item->setPosition(100, 200);
    menu->addChild(item);
    const Case itemCases[] = {
        {"item's right edge", {200, 225}, true}, {"item's top edge", {150, 250}, true},
        {"item's left edge", {100, 225}, true},  {"item's bottom edge", {150, 200}, true},
        {"right of the item", {201, 225}, false}, {"above the item", {150, 251}, false},
    };
    for (const auto& c : itemCases) {
        // The surface and the design space have the same size, so only y changes: a point at y 225
        // is touched at 1024 - 225 = 799, and getLocation() turns it back.
        Touch t(0, {c.p.x, 1024 - c.p.y});  // view coordinates: y down
        ASSERT_EQ(t.getLocation(), c.p) << c.what;
        EXPECT_EQ(menu->itemForTouch(&t) == item, c.inside) << c.what;
    }
}

TEST_F(NodeTest, HiddenNodesKeepTheirBoundingBoxAndWorldConversionsRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Sprite* s = Sprite::create("box40.png");
    s->setPosition(10, 10);
    parent->addChild(s);
    s->setVisible(false);
    // This box is in the parent's space, so the parent's position and scale play no part: 10 - 40
    // / 2 = -10.
    expectRect(s->boundingBox(), -10, -10, 40, 40, "hidden sprite");
    // The parent doubles the local box and then shifts it: 100 + 2 * -10 = 80 and 50 + 2 * -10 =
    // 30, with sides of 80.
    expectRect(s->worldBoundingBox(), 80, 30, 80, 80, "world box under a scaled parent");
    // (20, 20) is the sprite's centre and so its anchor, at (10, 10) in the parent: 100 + 2 * 10 =
    // 120 and 50 + 2 * 10 = 70.
    Vec2 w = s->localToWorld({20, 20});
    EXPECT_NEAR(w.x, 120, 1e-4);
    EXPECT_NEAR(w.y, 70, 1e-4);
    Vec2 back = s->worldToLocal(w);
    EXPECT_NEAR(back.x, 20, 1e-4);
    EXPECT_NEAR(back.y, 20, 1e-4);
}

TEST_F(NodeTest, ChildrenDrawInZThenArrivalOrderAndHiddenSubtreesDrawNothing) {
    Scene* scene = Scene::create();
    Sprite* a = Sprite::create("box40.png");
    Sprite* b = Sprite::create("box40.png");
    Sprite* c = Sprite::create("box40.png");
    Sprite* d = Sprite::create("box40.png");
    Sprite* hiddenParent = Sprite::create("box40.png");
    Sprite* underHidden = Sprite::create("box40.png");
    scene->addChild(a, 5);
    scene->addChild(b, -1);
    scene->addChild(c, 5);
    scene->addChild(d, 0);
    scene->addChild(hiddenParent, 1);
    hiddenParent->addChild(underHidden);
    // Hides only the parent; its child stays visible by its own flag and must still be skipped.
    hiddenParent->setVisible(false);
    RenderQueue q;
    scene->visit(q, Affine::identity());
    std::vector<const Node*> order;
    for (auto& quad : q.quads()) order.push_back(quad.node);
    // Z order -1, 0, 5, 5, with a before c because it was added first. The scene itself adds no
    // quad.
    EXPECT_EQ(order, (std::vector<const Node*>{b, d, a, c}));
    // The z order is unchanged, so only the new arrival can move the sprite.
    scene->reorderChild(a, 5);  // re-arrival: now after c
    q.clear();
    scene->visit(q, Affine::identity());
    EXPECT_EQ(q.quads().back().node, a);
}

TEST_F(NodeTest, TagsLookupAndRemoval) {
    Node* n = Node::create();
    Sprite* s = Sprite::create("box40.png");
    n->addChild(s, 0, 77);
    EXPECT_EQ(n->childByTag(77), s);
    n->removeChildWithTag(77);
    EXPECT_EQ(n->childByTag(77), nullptr);
    EXPECT_TRUE(n->getChildren().empty());
}

TEST_F(NodeTest, ArrangedItemsAreCentredWithPadding) {
    auto* a = ImageItem::create("box100x50.png", "box100x50.png");
    auto* b = ImageItem::create("box40.png", "box40.png");
    auto* c = ImageItem::create("box80x20.png", "box80x20.png");
    b->setScale(0.5f);  // scaled width 20
    Menu* m = Menu::create({a, b, c});
    // Total width 100 + 20 + 80 + 2 * 10 = 220, from -110.
    m->arrangeInRow(10);
    // Items are placed by their centres: a covers -110..-10, b 0..20 and c 30..110.
    EXPECT_FLOAT_EQ(a->getPositionX(), -60);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);
    EXPECT_FLOAT_EQ(c->getPositionX(), 70);
    EXPECT_FLOAT_EQ(a->getPositionY(), 0);
    // Total height 50 + 20 + 20 + 2 * 5 = 100, top to bottom from +50.
    m->arrangeInColumn(5);
    // Going down from +50, a covers 50..0, b -5..-25 and c -30..-50. The column also sets x back
    // to 0, undoing the row.
    EXPECT_FLOAT_EQ(a->getPositionY(), 25);
    EXPECT_FLOAT_EQ(b->getPositionY(), -15);
    EXPECT_FLOAT_EQ(c->getPositionY(), -40);
    EXPECT_FLOAT_EQ(c->getPositionX(), 0);
}

TEST_F(NodeTest, ImageItemsCanBeReplacedAndKeepTheSize) {
    auto* item = ImageItem::create("box100x50.png", "box100x50.png");
    // The item takes both its name and its size from the new sprite; the 100 x 50 of the old
    // picture does not remain.
    item->setNormalImage(Sprite::create("box40.png"));
    EXPECT_EQ(item->pictureName(), "box40.png");
    EXPECT_EQ(item->getContentSize(), Size(40, 40));
}

TEST_F(NodeTest, SpriteTextureSwapKeepsRectButDisplayFrameResizes) {
    Sprite* s = Sprite::create("box100x50.png");
    // setTexture() changes the picture but leaves the sprite's own size alone, while showPicture()
    // below takes the size from the picture.
    s->setTexture(TextureCache::instance().load("box40.png"));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    EXPECT_EQ(s->pictureName(), "box40.png");
    s->showPicture(TextureCache::instance().load("box80x20.png"));
    EXPECT_EQ(s->getContentSize(), Size(80, 20));
}

TEST_F(NodeTest, NodeRetainedElsewhereOutlivesItsScene) {
    Scene* s1 = Scene::create();
    Sprite* keep = Sprite::create("box40.png");
    s1->addChild(keep);
    // A second owner beside the scene. Once the scene and the pool have let go, this is the one
    // reference left, hence the count of 1 below.
    RefPtr<Sprite> held(keep);
    run(s1);
    Director::instance().replace(Scene::create());
    headless::frames(2);
    EXPECT_EQ(keep->refCount(), 1u);
    EXPECT_EQ(keep->getParent(), nullptr);  // the scene is gone, the sprite is not
    EXPECT_EQ(keep->pictureName(), "box40.png");
}

TEST_F(NodeTest, ReleasedSceneFreesItsNodes) {
    // Static because a local class cannot use the function's automatic variables. It therefore
    // outlives the test and is set to 0 again before use, so a repeated run starts right.
    static int destroyed = 0;
    struct Counted : Node {
        ~Counted() override { ++destroyed; }
    };
    destroyed = 0;
    Scene* s1 = Scene::create();
    s1->addChild(makeAutoreleased<Counted>());
    run(s1);
    Director::instance().replace(Scene::create());
    // The frame inside run() has already emptied the pool, so the scene was the node's last owner,
    // and replacing the scene must destroy both.
    headless::frame();
    EXPECT_EQ(destroyed, 1);
}

// Every create() hands its object to the pool: it lives until the end of the frame unless kept,
// and an init that fails destroys the object and gives null; a fresh `new` is adopted, not
// counted twice.
TEST_F(NodeTest, CreatedObjectsStartInThePoolAndAFailedInitLeavesNothing) {
    static int alive = 0;
    struct Counted : Layer {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    alive = 0;
    // The object is gone as soon as the call returns, without waiting for the pool to drain.
    EXPECT_EQ(makeInitialized<Counted>([](Counted&) { return false; }), nullptr);
    EXPECT_EQ(alive, 0);
    Counted* kept = makeInitialized<Counted>([](Counted& c) { return c.init(); });
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->refCount(), 1u);  // the pool's
    // Adds a reference to the pool's, making two; the drain below takes one away and the object
    // survives.
    RefPtr<Counted> held(kept);
    Counted* dropped = makeInitialized<Counted>([](Counted& c) { return c.init(); });
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(alive, 2);
    // Destroys the object behind `dropped`, which had no owner but the pool; the pointer must not
    // be used after this.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(held->refCount(), 1u);
    // The last reference goes here, so the object is destroyed at once, with no further drain.
    held.reset();
    EXPECT_EQ(alive, 0);

    {
        // A new object already counts one reference, and adopt() takes that one over. Had it added
        // another, the count would be 2 and the object would outlive this block, leaving `alive`
        // at 1.
        auto adopted = RefPtr<Counted>::adopt(new Counted());
        EXPECT_EQ(adopted->refCount(), 1u);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
