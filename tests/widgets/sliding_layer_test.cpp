// CCSlidingLayer: construction, stacking children, the drag guard `temp`, dragging, coasting,
// edge snap-back and the order in which it shares touches with buttons.
#include "game/shell/CCSlidingLayer.h"
#include "game/shell/MenuPanel.h"
#include "widget_fixture.h"

using namespace widgets;

namespace {

const ve::Rgba kClear{0, 0, 0, 0};
// The makeup scene's window: the bottom 100 units of the screen.
const ve::Rect kBottom{0, 0, 768, 100};

// Strips hang under `root`, which enters only when start() runs the scene, so a test builds its
// strips before start() and touches them afterwards.
class SlidingLayerTest : public WidgetTest {
protected:
    CCSlidingLayer* addStrip(SlideDirection dir, ve::Size content, ve::Rect view, int z = 0) {
        CCSlidingLayer* s = CCSlidingLayer::create(dir, content, view, kClear);
        root->addChild(s, z);
        return s;
    }
    // A horizontal strip much wider than its window, as the game uses them.
    CCSlidingLayer* wideStrip() { return addStrip(kSlideHorizontal, {2000, 100}, kBottom); }

    // One touch: down at x0, a move to each of xs, up at xEnd, all at height y.
    static void touch(float x0, std::vector<float> xs, float xEnd, float y = 50) {
        // Each phase steps a whole frame, so a touch with two moves takes four frames and the
        // strip updates between its phases. With an empty `xs` it is a plain press and release,
        // and no move reaches the strip.
        down({x0, y});
        for (float x : xs) move({x, y});
        up({xEnd, y});
    }
};

TEST_F(SlidingLayerTest, CreateSetsTheStartValuesAndPlacesTheStrip) {
    struct Case {
        SlideDirection dir;
        ve::Size content;
        ve::Rect view;
        ve::Vec2 position;
    };
    const Case cases[] = {
        {kSlideHorizontal, {2000, 100}, {10, 20, 768, 100}, {10, 20}},
        // A vertical strip starts with its top at the window height (not counting the window's y).
        {kSlideVertical, {200, 1500}, {30, 40, 200, 600}, {30, 600 - 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        CCSlidingLayer* s = CCSlidingLayer::create(c.dir, c.content, c.view, {10, 20, 30, 40});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->direction, c.dir);
        EXPECT_EQ(s->getContentSize(), c.content);
        EXPECT_EQ(s->getPosition(), c.position);
        EXPECT_EQ(s->viewRect, c.view);
        EXPECT_EQ(s->getColor(), ve::Rgb(10, 20, 30));
        EXPECT_EQ(s->getOpacity(), 40);
        // Both spacings are fractions of the window, not of the content: the first case gives
        // 0.025 * 100 = 2.5 for the padding and 0.04 * 768 = 30.72 for the margin.
        EXPECT_FLOAT_EQ(s->stackPadding, float(0.025 * c.view.size.height));
        EXPECT_FLOAT_EQ(s->sideMargin, float(0.04 * c.view.size.width));
        EXPECT_EQ(s->bounceState, 0);
        EXPECT_EQ(s->childCount, 0);
        EXPECT_FALSE(s->dragging);
        EXPECT_EQ(s->velocity, 0.f);
        EXPECT_EQ(s->lastCoordinate, 0.f);
        EXPECT_EQ(s->movedX, 0);
        EXPECT_TRUE(s->hasTouchInput());
    }
}

TEST_F(SlidingLayerTest, FieldsAreListedForDumpsWithTheWindowAsARect) {
    CCSlidingLayer* s = wideStrip();
    auto* e = s->fields().find("viewRect");
    ASSERT_NE(e, nullptr);
    // The entry holds a typed pointer to the live field. get_if gives null when the field is
    // registered under another type, so the type has to be asserted before the value is read
    // through it.
    auto* r = std::get_if<ve::Rect*>(&e->ptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(**r, kBottom);
    for (const char* name : {"bounceState", "velocity", "movedX", "dragging", "childCount"})
        EXPECT_NE(s->fields().find(name), nullptr) << name;
}

TEST_F(SlidingLayerTest, AddChildWithSizePlacesByAlignment) {
    // Window 500 x 200: side margin 20, stack padding 5. Content 1000 x 100.
    struct Case {
        int alignment;
        ve::Vec2 anchor;
        float x;
    };
    // An anchor that no alignment produces. The case with alignment 7 can then show that an
    // unknown value leaves both the anchor and the x of 33 alone.
    const ve::Vec2 untouched{0.25f, 0.75f};
    // The x values come from the content width and the side margin: 1000 / 2 = 500 for the centred
    // ones, 20 for the left and 1000 - 20 = 980 for the right. Top and bottom differ from centre
    // only in the anchor, not in the position.
    const Case cases[] = {
        {kAlignCenter, {0.5f, 0.5f}, 500}, {kAlignLeft, {0, 0.5f}, 20},    {kAlignRight, {1, 0.5f}, 980},
        {kAlignTop, {0.5f, 1}, 500},       {kAlignBottom, {0.5f, 0}, 500}, {7, untouched, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        CCSlidingLayer* s = CCSlidingLayer::create(kSlideHorizontal, {1000, 100}, {0, 0, 500, 200}, kClear);
        ve::Node* child = ve::Node::create();
        child->setContentSize({100, 40});
        child->setAnchorPoint(untouched);
        // The y of 999 must be replaced in every case, even for the unknown alignment, because
        // stacking sets the height separately from the x.
        child->setPosition(33, 999);
        s->addChildWithSize(child, {100, 40}, static_cast<Alignment>(c.alignment));
        EXPECT_EQ(child->getAnchorPoint(), c.anchor);
        // y: content height - padding - half the child - nothing stacked yet.
        EXPECT_EQ(child->getPosition(), ve::Vec2(c.x, 100 - 5 - 20));
        EXPECT_EQ(child->getParent(), s);
        EXPECT_EQ(child->getTag(), 0);
        EXPECT_EQ(child->getZOrder(), 0);
        EXPECT_EQ(s->childCount, 1);
        // Adding a child moves the strip so that its top meets the window height. This happens to
        // a horizontal strip too, which create() had placed at the window's own y of 0.
        EXPECT_EQ(s->getPositionY(), 200 - 100);
    }
}

TEST_F(SlidingLayerTest, AddChildWithSizeStacksDownAndGrowsTheContent) {
    CCSlidingLayer* s = CCSlidingLayer::create(kSlideVertical, {1000, 100}, {0, 0, 500, 200}, kClear);
    // A stale edge state is planted here to show that adding a child clears it.
    s->bounceState = 1;
    ve::Node* a = ve::Node::create();
    a->setContentSize({100, 40});
    s->addChildWithSize(a, {100, 40}, kAlignCenter);
    EXPECT_EQ(s->bounceState, 0);
    EXPECT_EQ(s->getContentSize(), ve::Size(1000, 100));  // 5 + 40 fits
    EXPECT_FLOAT_EQ(a->getPositionY(), 75);

    ve::Node* b = ve::Node::create();
    b->setContentSize({100, 80});
    s->addChildWithSize(b, {100, 80}, kAlignLeft);
    // 5 + 80 + 40 = 125 > 100: the content grows by 25 and the first child moves up with it.
    EXPECT_EQ(s->getContentSize(), ve::Size(1000, 125));
    EXPECT_FLOAT_EQ(a->getPositionY(), 100);
    // The new height of 125, less the padding of 5, half of this child (40) and the 40 already
    // stacked above it, leaves 40.
    EXPECT_FLOAT_EQ(b->getPositionY(), 125 - 5 - 40 - 40);
    EXPECT_EQ(b->getTag(), 1);
    EXPECT_EQ(s->childCount, 2);
    // The strip's y drops from 100 to 75 as the content grows by 25, so its top stays at the
    // window height of 200.
    EXPECT_FLOAT_EQ(s->getPositionY(), 200 - 125);
}

TEST_F(SlidingLayerTest, RoundDropsOnlyTinySpeeds) {
    CCSlidingLayer* s = wideStrip();
    struct Case {
        float in, out;
        bool freesTheEdge;
    };
    // The limit is strict: 0.0999 is dropped while 0.1 is kept. An exact 0 is not treated as a
    // dropped speed, so it returns 0 but leaves the edge state as it was.
    const Case cases[] = {{0.05f, 0, true}, {-0.05f, 0, true}, {0.0999f, 0, true}, {0.1f, 0.1f, false},
                          {-0.1f, -0.1f, false}, {0, 0, false}, {5, 5, false}, {-20, -20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The state is planted again for each case, since an earlier tiny speed has already
        // cleared it.
        s->bounceState = 3;
        EXPECT_EQ(s->round(c.in), c.out);
        EXPECT_EQ(s->bounceState, c.freesTheEdge ? 0 : 3);
    }
}

TEST_F(SlidingLayerTest, DragGuardOutcomes) {
    struct Touch {
        float x0;
        std::vector<float> moves;
        float xEnd;
    };
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        int tempAfter;
    };
    // The release rule takes its direction from the start x to the last moved x, then measures
    // start to end along it. A result of 4 or less, negative included, puts the guard back to 1; 5
    // or more leaves the 2. So 200 to 196 after a left drag gives 4 and 1, while 100 to 60 after a
    // right drag gives -40 and also 1. If the start equals the moved x there is no direction, and
    // the guard stays as it was.
    const Case cases[] = {
        {"drag right, ends far away", {{100, {120, 150}, 150}}, 2},
        {"drag right, ends back within 4", {{100, {120, 150}, 104}}, 1},
        {"drag right, ends 5 away", {{100, {120, 150}, 105}}, 2},
        {"drag left, ends back within 4", {{200, {180, 150}, 196}}, 1},
        {"drag left, ends far away", {{200, {180, 150}, 150}}, 2},
        {"drag right, ends left of its start", {{100, {150}, 60}}, 1},
        {"drag left, ends right of its start", {{200, {150}, 260}}, 1},
        {"moves that come back to the start x", {{100, {150, 100}, 100}}, 2},
        // Taps without moves are judged against the x of an earlier touch's last move.
        {"tap right of the kept moved x", {{100, {150}, 300}, {400, {}, 400}}, 1},
        {"tap left of the kept moved x", {{100, {150}, 300}, {50, {}, 50}}, 1},
        {"tap at the kept moved x", {{100, {150}, 300}, {150, {}, 150}}, 2},
        {"tap that slides 10 back toward the kept moved x", {{100, {150}, 300}, {400, {}, 390}}, 2},
        {"tap that slides 10 away from the kept moved x", {{100, {150}, 300}, {400, {}, 410}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest calls SetUp once per test, so it is called again by hand here. Otherwise `temp`
        // and the strip from the previous case would carry over into this one.
        SetUp();
        wideStrip();
        start();
        // All touches of a case go to the same strip, so the moved x of the first is still there
        // for the second.
        for (const auto& t : c.touches) touch(t.x0, t.moves, t.xEnd);
        EXPECT_EQ(temp, c.tempAfter);
    }
}

TEST_F(SlidingLayerTest, EveryMoveOfATrackedTouchSetsTheGuardTo2) {
    CCSlidingLayer* s = wideStrip();
    start();
    down({100, 50});
    // The press itself does not write the guard. The 1 is its starting value, and a 2 left by an
    // earlier drag would survive a press as well.
    EXPECT_EQ(temp, 1);
    EXPECT_FALSE(s->dragging);
    // A single unit of movement is enough; there is no minimum distance before a touch counts as a
    // drag.
    move({101, 50});
    EXPECT_EQ(temp, 2);
    EXPECT_TRUE(s->dragging);
    EXPECT_EQ(s->movedX, 101);
    // Put back by hand to prove that later moves write the guard again, not just the first one.
    temp = 1;
    move({80.7f, 50});
    EXPECT_EQ(temp, 2);
    EXPECT_EQ(s->movedX, 80);  // truncated
    up({80, 50});
    EXPECT_FALSE(s->dragging);
    EXPECT_EQ(s->endX, 80);
}

TEST_F(SlidingLayerTest, ATouchOutsideTheWindowIsNotTracked) {
    // The strip's content is drawn over the touch, but only the window counts.
    CCSlidingLayer* s = addStrip(kSlideHorizontal, {2000, 800}, kBottom);
    s->setPosition(0, 0);
    start();
    // At y 500 the touch is inside the content, which is 800 high, but above the window, which
    // ends at 100.
    ve::headless::drag({400, 500}, {200, 500}, 5);
    EXPECT_EQ(temp, 1);
    EXPECT_EQ(s->getPosition(), ve::Vec2(0, 0));
    EXPECT_EQ(s->movedX, 0);
    EXPECT_FALSE(s->dragging);
}

TEST_F(SlidingLayerTest, AParkedStripStillTracksTouchesInItsWindow) {
    // The makeup scene parks its strips out of sight; they still follow touches in the window.
    CCSlidingLayer* s = wideStrip();
    s->setPosition(0, 4000);
    start();
    ve::headless::drag({300, 50}, {250, 60}, 5);
    EXPECT_EQ(temp, 2);
    EXPECT_FLOAT_EQ(s->getPositionY(), 4000);
    // Only the sign is checked, because the strip can coast beyond the 50 units of the drag.
    EXPECT_LT(s->getPositionX(), 0);
}

TEST_F(SlidingLayerTest, DraggingFollowsTheFingerAlongItsDirectionOnly) {
    CCSlidingLayer* h = wideStrip();
    // Both strips share one window and both must move from the same touch, so neither may keep it
    // from the other.
    CCSlidingLayer* v = addStrip(kSlideVertical, {100, 2000}, {0, 0, 768, 100});
    const ve::Vec2 v0 = v->getPosition();
    start();
    down({300, 50});
    move({280, 70});
    move({250, 40});
    EXPECT_EQ(h->getPosition(), ve::Vec2(-50, 0));
    // The finger's y goes 50, 70, 40, a net change of -10, while its x change of -50 moves only
    // the horizontal strip.
    EXPECT_EQ(v->getPosition(), v0 + ve::Vec2(0, -10));
    // No bound while dragging.
    move({900, 40});
    EXPECT_EQ(h->getPosition(), ve::Vec2(600, 0));
}

TEST_F(SlidingLayerTest, PulledAwayFromAnEdgeItSnapsBackOnTheNextFrame) {
    struct Case {
        const char* what;
        SlideDirection dir;
        ve::Size content;
        ve::Rect view;
        ve::Vec2 from, to;
        ve::Vec2 rest;
        int state;
    };
    // Resting places are 0 or window size minus content size, such as 768 - 2000 = -1232. The
    // second case drags by -1282, to 50 past that edge. Its finger leaves the window on the way,
    // which is fine: only the start of a touch has to lie inside.
    const Case cases[] = {
        {"left edge pulled 50 right", kSlideHorizontal, {2000, 100}, kBottom, {100, 50}, {150, 50}, {0, 0}, 2},
        {"right edge pulled 50 left", kSlideHorizontal, {2000, 100}, kBottom, {700, 50}, {-582, 50}, {-1232, 0}, 3},
        {"top edge pulled 50 down", kSlideVertical, {768, 2000}, {0, 0, 768, 1024}, {300, 600}, {300, 550},
         {0, 1024 - 2000}, -1},
        {"bottom edge pulled 50 up", kSlideVertical, {768, 2000}, {0, 0, 768, 1024}, {300, 100}, {300, 1126},
         {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CCSlidingLayer* s = addStrip(c.dir, c.content, c.view);
        start();
        down(c.from);
        move(c.from + (c.to - c.from) * 0.5f);
        move(c.to);
        ve::Vec2 pulled = s->getPosition();
        // Makes sure the strip really was past its edge, so that the check after the release
        // proves a snap and not a strip that never moved.
        EXPECT_NE(pulled, c.rest);
        up(c.to);  // the update of this very frame brings it back
        EXPECT_EQ(s->getPosition(), c.rest);
        EXPECT_EQ(s->bounceState, c.state);
        // The further frames show that no leftover speed carries the strip off again and that the
        // edge state is kept while it rests.
        ve::headless::frames(10);
        EXPECT_EQ(s->getPosition(), c.rest) << "it rests at the edge";
        EXPECT_EQ(s->bounceState, c.state);
        EXPECT_EQ(s->velocity, 0.f);
    }
}

TEST_F(SlidingLayerTest, ReleasedItCoastsWithFriction096) {
    CCSlidingLayer* s = wideStrip();
    start();
    // Five moves of 40 units a frame to the left: the last measured speed is half a step.
    down({700, 50});
    for (float x : {660.f, 620.f, 580.f, 540.f, 500.f}) move({x, 50});
    EXPECT_FLOAT_EQ(s->getPositionX(), -200);
    EXPECT_FLOAT_EQ(s->velocity, -20);
    up({500, 50});
    // The release frame already coasts: the speed is multiplied by 0.96 before it is added, so the
    // first step is 20 * 0.96 = 19.2 and not 20.
    EXPECT_NEAR(s->getPositionX(), -200 - 19.2, 1e-3);
    ve::headless::frame();
    EXPECT_NEAR(s->getPositionX(), -200 - 19.2 - 18.432, 1e-3);
    EXPECT_NEAR(s->velocity, -18.432, 1e-4);
    EXPECT_EQ(s->bounceState, 0);

    // It slows until the speed is below 0.1, then stops for good.
    ve::headless::frames(200);
    // From 20 the speed needs about 130 frames to fall below 0.1, so 200 frames leave room to
    // spare.
    EXPECT_EQ(s->velocity, 0.f);
    const float restX = s->getPositionX();
    // The total travel is the geometric sum of the speeds: about 20 * 0.96 / 0.04 = 480.
    EXPECT_NEAR(restX, -200 - 480, 3);
    ve::headless::frames(5);
    EXPECT_EQ(s->getPositionX(), restX);
}

TEST_F(SlidingLayerTest, CoastingIntoAnEdgeSnapsToIt) {
    CCSlidingLayer* s = wideStrip();
    start();
    // Position and speed are set directly, after start() has stepped its own frame, so the next
    // frame is the first one that coasts.
    s->setPositionX(-1200);
    s->velocity = -20;
    ve::headless::frame();  // 19.2 to -1219.2
    // The strip is at about -1237.6 here. The overshoot stays for one frame, and the following
    // update corrects it.
    ve::headless::frame();  // 18.43 past the right edge (-1232)
    ve::headless::frame();  // snapped
    EXPECT_EQ(s->bounceState, 3);
    EXPECT_NEAR(s->getPositionX(), 768 - 2000, 1e-3);
}

TEST_F(SlidingLayerTest, ContentNarrowerThanTheWindowRestsInsideIt) {
    struct Case {
        const char* what;
        SlideDirection dir;
        ve::Size content;
        ve::Vec2 from, to;
        ve::Vec2 rest;
    };
    const ve::Rect view{0, 0, 768, 300};
    // A narrow strip can touch either side horizontally: x 0 or 768 - 300 = 468. A push of 50 to
    // the right therefore carries it all the way across. Vertically both pushes end at 300 - 100 =
    // 200, where its top meets the window top.
    const Case cases[] = {
        {"pushed left: back to the window's left", kSlideHorizontal, {300, 100}, {400, 50}, {350, 50}, {0, 0}},
        {"pushed right: to the window's right", kSlideHorizontal, {300, 100}, {400, 50}, {450, 50}, {468, 0}},
        {"pushed up: top back at the window top", kSlideVertical, {768, 100}, {400, 150}, {400, 180}, {0, 200}},
        {"pushed down: top back at the window top", kSlideVertical, {768, 100}, {400, 150}, {400, 100}, {0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        CCSlidingLayer* s = addStrip(c.dir, c.content, view);
        start();
        down(c.from);
        move(c.to);
        up(c.to);
        ve::headless::frames(5);
        EXPECT_EQ(s->getPosition(), c.rest);
        EXPECT_EQ(s->velocity, 0.f);
    }
}

TEST_F(SlidingLayerTest, ButtonsEnteringAfterTheStripSeeTheGuardBeforeItsEndRule) {
    // Children enter in creation order: `before` registers before the strip, `after` after it,
    // and among priority-0 handlers the later registration is served first.
    std::vector<int> seen;
    // The callback notes the guard at the moment the item activates and does not act on it, so
    // `seen` shows what a button checking `temp` would find. With the panel at the origin, an
    // item's position is also its place on the screen.
    auto button = [&](const char* name, ve::Vec2 at) {
        auto* i = ve::ImageItem::create("widget_test_item.png", "widget_test_item.png", [&seen, name](ve::Ref*) {
            seen.push_back(temp);
            events().push_back(name);
        });
        i->setPosition(at);
        MenuPanel* p = MenuPanel::create(i, nullptr);
        p->setPosition(0, 0);
        root->addChild(p);
    };
    // The order of these three calls is what the test depends on: swapping them changes who is
    // served first and so which guard value each button reads.
    button("before", {450, 50});
    wideStrip();
    button("after", {650, 50});
    start();

    touch(100, {200, 300}, 300);  // a long drag: temp 2, moved x 300
    ASSERT_EQ(temp, 2);
    ve::headless::tap({650, 50});
    ve::headless::tap({650, 50});
    // The first tap reads the 2 left by the drag. The strip then handles the same release: start
    // 650 lies right of the moved x 300 and the travel is 0, so the guard becomes 1 for the second
    // tap.
    EXPECT_EQ(seen, (std::vector<int>{2, 1})) << "the first tap after a drag does not act";

    seen.clear();
    touch(100, {200, 300}, 300);
    ve::headless::tap({450, 50});
    EXPECT_EQ(seen, std::vector<int>{1}) << "the strip's end rule ran first";
}

}  // namespace
