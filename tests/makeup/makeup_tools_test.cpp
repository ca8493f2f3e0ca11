// The six make-up tools: a pick from the row puts the tool in hand (it stays through the end of
// the picking tap), the next drag rubs the colour in where the working point passes over the face
// layer, and the end of that drag puts the tool back into its row.
#include "game/kit/palettes.h"
#include "makeup_fixture.h"

namespace {

using ve::TouchPhase;

class MakeupToolsTest : public MakeupTest {
protected:
    void down(ve::Vec2 p) {
        ve::headless::touchAt(TouchPhase::Began, p);
        ve::headless::frame();
    }
    void move(ve::Vec2 p) {
        ve::headless::touchAt(TouchPhase::Moved, p);
        ve::headless::frame();
    }
    void up(ve::Vec2 p) {
        ve::headless::touchAt(TouchPhase::Ended, p);
        ve::headless::frame();
    }
    // Moves n times inside a small square around p (every move over the same spot).
    std::vector<int> rubAt(ve::Vec2 p, int n, const char* layerField) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            move({p.x + float(i % 3), p.y + float(i % 2)});
            seen.push_back(opacity(layerField));
        }
        return seen;
    }
    // After a drag on the shelf the eyebrow pencil and the blush need one above it again.
    void dragAboveTheShelf() { ve::headless::drag({600, 700}, {620, 720}, 2); }
    ve::Ref* itemRef(const std::string& name) { return node(name); }
};

// Lips, eyeshadow lid, eyeliner and cheeks: points inside each layer's box.
constexpr ve::Vec2 kLips{374, 363}, kLid{370, 580}, kLiner{370, 550}, kCheek{377, 455}, kBrow{373, 605};

TEST_F(MakeupToolsTest, LipstickRubsInBy31AndGoesBackIntoItsRow) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->lipstick_method();
    tapNode("lipstickBottomRow[1]");
    // The picking tap keeps the tool in hand.
    EXPECT_EQ(m->activeTool, 10);
    EXPECT_EQ(m->lipstickChoice, 1);
    EXPECT_EQ(lips_id, 1);
    EXPECT_EQ(opacity("lipstickLayer"), 0);
    EXPECT_TRUE(visible("lipstickLayer"));
    EXPECT_TRUE(visible("lipShineLayer"));
    EXPECT_TRUE(visible("lipsBase"));
    EXPECT_EQ(colour("lipstickLayer"), (RGB{176, 23, 31}));
    EXPECT_EQ(colour("lipstickTip"), (RGB{176, 23, 31}));
    EXPECT_TRUE(visible("lipstickTip"));
    EXPECT_TRUE(visible("lipstickBody"));
    // Picked items leave both rows and cannot be tapped meanwhile.
    for (const char* r : {"lipstickBottomRow[1]", "lipstickTopRow[1]"}) {
        EXPECT_FALSE(visible(r)) << r;
        EXPECT_FALSE(dynamic_cast<ve::MenuItem*>(node(r))->isEnabled()) << r;
    }
    // Shown but still parked until the first move.
    EXPECT_FALSE(inWindow("lipstickTip"));

    down(kLips);
    EXPECT_EQ(rubAt(kLips, 9, "lipstickLayer"), (std::vector<int>{31, 62, 93, 124, 155, 186, 217, 248, 255}));
    EXPECT_EQ(pos("lipstickTip"), pos("lipstickBody"));
    EXPECT_TRUE(inWindow("lipstickTip"));
    move(kLips);
    EXPECT_EQ(opacity("lipstickLayer"), 255);
    up(kLips);

    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(m->lipstickChoice, 0);
    EXPECT_FALSE(visible("lipstickTip"));
    EXPECT_FALSE(visible("lipstickBody"));
    EXPECT_FALSE(inWindow("lipstickTip"));
    EXPECT_FALSE(inWindow("lipstickBody"));
    for (int t = 0; t < 30; ++t) {
        for (const char* r : {"lipstickBottomRow", "lipstickTopRow"}) {
            EXPECT_TRUE(visible(item(r, t))) << r << t;
            EXPECT_TRUE(dynamic_cast<ve::MenuItem*>(node(item(r, t)))->isEnabled()) << r << t;
        }
    }
    // The layer keeps what was rubbed in; the look keeps the choice.
    EXPECT_EQ(opacity("lipstickLayer"), 255);
    EXPECT_EQ(lips_id, 1);
    // Picking again restarts the rubbing.
    tapNode("lipstickBottomRow[0]");
    EXPECT_EQ(opacity("lipstickLayer"), 0);
    EXPECT_EQ(colour("lipstickLayer"), (RGB{255, 160, 160}));
    EXPECT_EQ(lips_id, 0);
}

struct SlowTool {
    const char* name;
    void (weddingmakeup::*openCategory)();
    const char* item;  // an item on the opening page
    int code;
    const char* layer;
    ve::Vec2 over;
    const char* tip;
};

TEST_F(MakeupToolsTest, ThreeStepToolsNeedEightyMovesAndOneMore) {
    const SlowTool tools[] = {
        {"eyeshadow", &weddingmakeup::eyeshadow_method, "shadowBackRow[2]", 40, "shadowLayer", kLid, "shadowBrushTip"},
        {"eyeliner", &weddingmakeup::eyeliner_method, "linerMiddleRow[2]", 50, "linerLayer", kLiner, "linerTop"},
        {"blush", &weddingmakeup::blush_method, "blushRow[2]", 60, "blushLayer", kCheek, "blushBrush"},
    };
    for (const SlowTool& t : tools) {
        SCOPED_TRACE(t.name);
        resetLook();
        open();
        weddingmakeup* m = makeup();
        dragAboveTheShelf();
        (m->*t.openCategory)();
        tapNode(t.item);
        ASSERT_EQ(m->activeTool, t.code);
        EXPECT_EQ(opacity(t.layer), 0);
        down(t.over);
        std::vector<int> seen = rubAt(t.over, 81, t.layer);
        EXPECT_EQ(seen[0], 3);
        EXPECT_EQ(seen[79], 240);
        EXPECT_EQ(seen[80], 255);
        EXPECT_EQ(pos(t.tip), t.over + ve::Vec2(80 % 3, 80 % 2));
        up(t.over);
        EXPECT_EQ(m->activeTool, 0);
        EXPECT_EQ(opacity(t.layer), 255);
        EXPECT_FALSE(visible(t.tip));
        EXPECT_FALSE(inWindow(t.tip));
    }
}

TEST_F(MakeupToolsTest, EyeshadowPickTintsBothLayersAndRubsThemTogether) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    const std::pair<int, RGB> picks[] = {{2, {235, 209, 130}}, {18, {105, 79, 81}}};
    for (auto [t, second] : picks) {
        m->change_eyeshadow(itemRef(item("shadowBackRow", t)));
        EXPECT_EQ(eyeshadow_id, t);
        EXPECT_EQ(m->shadowChoice, t);
        EXPECT_EQ(rgb(m->shadowLayer->getColor()), rgb(*kit::eyeshadowPalette.entry(t))) << t;
        EXPECT_EQ(rgb(m->shadowBrushTip->getColor()), rgb(*kit::eyeshadowPalette.entry(t))) << t;
        EXPECT_EQ(rgb(m->shadowLayer2->getColor()), second) << t;
        EXPECT_FALSE(visible(item("shadowBrushRow", t)));
        EXPECT_FALSE(visible(item("shadowStickRow", t)));
        EXPECT_TRUE(visible(item("shadowBackRow", t)));
    }
    m->shadowLayer2->setOpacity(0);
    down(kLid);
    rubAt(kLid, 10, "shadowLayer");
    EXPECT_EQ(opacity("shadowLayer"), 30);
    EXPECT_EQ(opacity("shadowLayer2"), 30);
    up(kLid);
    // Both picks are back in the brush row: the second pick returned the first.
    EXPECT_TRUE(visible(item("shadowBrushRow", 18)));
    EXPECT_TRUE(visible(item("shadowBrushRow", 2)));
}

TEST_F(MakeupToolsTest, AToolOffItsTargetMovesButPaintsNothing) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->lipstick_method();
    tapNode("lipstickBottomRow[2]");
    down({600, 800});
    for (int i = 0; i < 12; ++i) move({600.f - float(i), 800});
    EXPECT_EQ(pos("lipstickTip"), ve::Vec2(589, 800));
    EXPECT_EQ(opacity("lipstickLayer"), 0);
    up({589, 800});
    EXPECT_EQ(m->activeTool, 0);

    // A tap on the face with a tool in hand puts it back without painting.
    tapNode("lipstickBottomRow[3]");
    ASSERT_EQ(m->activeTool, 10);
    tap(kLips);
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(opacity("lipstickLayer"), 0);
    EXPECT_FALSE(visible("lipstickTip"));
}

TEST_F(MakeupToolsTest, EyebrowPencilAnswersTheFirstPickButNotAfterADragOnTheShelf) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->eyebrow_method();
    // No drag yet in this visit: the first pick takes the pencil.
    tapNode("browBottomRow[1]");
    EXPECT_EQ(m->activeTool, 30);
    EXPECT_EQ(eyebro_id, 1);
    EXPECT_FALSE(visible("browBottomRow[1]"));
    tap({600, 700});  // puts it back
    EXPECT_EQ(m->activeTool, 0);
    // A drag that ends low on the screen was a scroll of the shelf: the next pick is refused.
    ve::headless::drag({600, 300}, {600, 40}, 4);
    eyebro_id = 0;
    tapNode("browBottomRow[1]");
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(eyebro_id, 0);
    EXPECT_TRUE(visible("browBottomRow[1]"));

    dragAboveTheShelf();
    m->lipstickChoice = 7;
    tapNode("browBottomRow[2]");
    EXPECT_EQ(m->activeTool, 30);
    EXPECT_EQ(eyebro_id, 2);
    EXPECT_EQ(m->browChoice, 2);
    EXPECT_EQ(m->lipstickChoice, 0);
    EXPECT_EQ(colour("browLayer"), (RGB{63, 37, 22}));
    EXPECT_EQ(colour("browPencilTip"), (RGB{63, 37, 22}));
    EXPECT_FALSE(visible("browTopRow[2]"));
    down(kBrow);
    EXPECT_EQ(rubAt(kBrow, 2, "browLayer"), (std::vector<int>{31, 62}));
    up(kBrow);
    EXPECT_TRUE(visible("browTopRow[2]"));
    EXPECT_TRUE(visible("browBottomRow[2]"));

    // Item 23: the pencil shows its own colour, the brows the one before it.
    m->change_eyebrows(itemRef("browBottomRow[23]"));
    EXPECT_EQ(colour("browPencilTip"), (RGB{39, 102, 155}));
    EXPECT_EQ(colour("browLayer"), (RGB{0, 64, 82}));
    EXPECT_EQ(eyebro_id, 23);
}

TEST_F(MakeupToolsTest, BlushRefusedAfterADragBelowY80AndTheNoneBlushRemovesTheLayer) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->blush_method();
    // The first pick of the visit, before any drag, takes the brush.
    tapNode("blushRow[1]");
    EXPECT_EQ(m->activeTool, 60);
    EXPECT_EQ(blush_id, 1);
    tap({600, 700});  // puts it back
    EXPECT_EQ(m->activeTool, 0);
    // After a drag that ended below y 80 the pick is refused.
    blush_id = -1;
    ve::headless::drag({600, 300}, {600, 70}, 4);
    tapNode("blushRow[1]");
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(blush_id, -1);

    // Blush 0 takes the layer out of the window (and needs no drag).
    tapNode("blushRow[0]");
    EXPECT_EQ(blush_id, 0);
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_FALSE(visible("blushLayer"));
    EXPECT_FALSE(inWindow("blushLayer"));

    // The next pick puts it back where it belongs.
    dragAboveTheShelf();
    tapNode("blushRow[2]");
    EXPECT_EQ(m->activeTool, 60);
    EXPECT_EQ(blush_id, 2);
    EXPECT_EQ(pos("blushLayer"), ve::Vec2(377, 455));
    EXPECT_TRUE(visible("blushLayer"));
    EXPECT_EQ(colour("blushLayer"), (RGB{252, 138, 195}));
    EXPECT_EQ(colour("blushBrush"), (RGB{252, 138, 195}));
    // Only the brush leaves the row.
    EXPECT_FALSE(visible("blushBrushRow[2]"));
    for (const char* r : {"blushRow[2]", "blushPlainRow[2]", "blushTintRow[2]"}) EXPECT_TRUE(visible(r)) << r;
    // A new touch with the brush in hand shows the layer even if something hid it.
    m->blushLayer->setVisible(false);
    down(kCheek);
    EXPECT_TRUE(visible("blushLayer"));
    up(kCheek);
    EXPECT_TRUE(visible("blushBrushRow[2]"));
}

TEST_F(MakeupToolsTest, NoneItemsOfEyeshadowAndEyeliner) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->change_eyeshadow(itemRef("shadowBackRow[4]"));
    m->change_eyeshadow(itemRef("shadowBackRow[0]"));
    EXPECT_EQ(eyeshadow_id, 0);
    for (const char* f : {"shadowBase", "shadowLayer", "shadowLayer2"}) EXPECT_FALSE(visible(f)) << f;

    m->eyeliner_method();
    tapNode("linerTopRow[3]");
    ASSERT_EQ(m->activeTool, 50);
    EXPECT_EQ(eyeborder_id, 3);
    EXPECT_EQ(m->linerChoice, 3);
    // Eye palette entry t - 1.
    for (const char* f : {"linerLayer", "linerBottom", "linerTop"}) EXPECT_EQ(colour(f), (RGB{149, 157, 46})) << f;
    for (const char* r : {"linerTopRow[3]", "linerMiddleRow[3]", "linerBottomRow[3]"}) EXPECT_FALSE(visible(r)) << r;
    tap(kLiner);
    EXPECT_EQ(m->activeTool, 0);
    for (const char* r : {"linerTopRow[3]", "linerMiddleRow[3]", "linerBottomRow[3]"}) EXPECT_TRUE(visible(r)) << r;

    tapNode("linerMiddleRow[0]");
    EXPECT_FALSE(visible("linerLayer"));
    EXPECT_EQ(eyeborder_id, 3);  // the none eyeliner only hides the layer
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_TRUE(visible("linerBase"));
}

TEST_F(MakeupToolsTest, EyelinerRowsLineUpAgainOnAPick) {
    open();
    weddingmakeup* m = makeup();
    m->eyeliner_method();
    m->itemRows[weddingmakeup::LinerTopRow]->setPosition({3990, 60});
    m->change_eyeliner(itemRef("linerMiddleRow[5]"));
    EXPECT_EQ(pos("linerTopRow"), pos("linerMiddleRow"));
    EXPECT_EQ(pos("linerBottomRow"), pos("linerMiddleRow"));
}

TEST_F(MakeupToolsTest, LashBrushRecoloursOnlyThePiecesItTouches) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->eyelash_metohd();
    tapNode("lashStickRow[2]");
    ASSERT_EQ(m->activeTool, 70);
    EXPECT_EQ(eyelesh_id, 2);
    const RGB green{137, 190, 72};  // eye palette entry 1
    EXPECT_EQ((RGB{m->lashColour[0], m->lashColour[1], m->lashColour[2]}), green);
    EXPECT_EQ(colour("lashBrush"), green);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(visible(item("lashPiecesLeft", k)));
        EXPECT_TRUE(visible(item("lashPiecesRight", k)));
    }
    EXPECT_FALSE(visible("lashBrushRow[2]"));
    EXPECT_FALSE(visible("lashStickRow[2]"));

    // The hit box rides 103 above and 24 left of the finger: put it on the first right piece.
    const ve::Vec2 finger{452 + 24, 566 - 103};
    down(finger);
    move(finger);
    EXPECT_EQ(pos("lashHitBox"), ve::Vec2(452, 566));
    EXPECT_EQ(pos("lashBrush"), finger);
    EXPECT_EQ(colour("lashPiecesRight[0]"), green);
    for (int k = 1; k < 6; ++k) EXPECT_EQ(colour(item("lashPiecesRight", k)), (RGB{0, 0, 0})) << k;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(colour(item("lashPiecesLeft", k)), (RGB{0, 0, 0})) << k;
    up(finger);
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_FALSE(visible("lashBrush"));
    EXPECT_FALSE(inWindow("lashHitBox"));
    for (int t = 0; t <= 30; ++t) EXPECT_TRUE(visible(item("lashStickRow", t))) << t;

    // The none lashes hide every piece, black again, but the brush stays in hand.
    tapNode("lashStickRow[0]");
    EXPECT_EQ(m->activeTool, 70);
    EXPECT_EQ(eyelesh_id, 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(visible(item("lashPiecesRight", k)));
        EXPECT_EQ(colour(item("lashPiecesRight", k)), (RGB{0, 0, 0}));
    }
    down({300, 700});
    move({310, 700});
    EXPECT_EQ(pos("lashBrush"), ve::Vec2(310, 700));
    up({310, 700});
    EXPECT_EQ(m->activeTool, 0);
}

// A second pick of the same tool before using the first: the item picked first goes back into
// its rows at once. Otherwise the eyeliner, whose every row hides the pick and whose put back
// shows only the last one, would leave the shelf for good.
TEST_F(MakeupToolsTest, APickReplacingAToolStillInHandReturnsTheFirstItem) {
    struct Case {
        const char* name;
        void (weddingmakeup::*openCategory)();
        const char* first;
        const char* second;
        std::vector<const char*> firstItems;  // the rows' items of the first pick
    };
    const Case cases[] = {
        {"eyeliner", &weddingmakeup::eyeliner_method, "linerTopRow[2]", "linerTopRow[1]",
         {"linerTopRow[2]", "linerMiddleRow[2]", "linerBottomRow[2]"}},
        {"eyelashes", &weddingmakeup::eyelash_metohd, "lashStickRow[2]", "lashStickRow[1]",
         {"lashStickRow[2]", "lashBrushRow[2]"}},
        {"eyeshadow", &weddingmakeup::eyeshadow_method, "shadowBackRow[2]", "shadowBackRow[1]",
         {"shadowBrushRow[2]", "shadowStickRow[2]"}},
        {"lipstick", &weddingmakeup::lipstick_method, "lipstickBottomRow[2]", "lipstickBottomRow[1]",
         {"lipstickBottomRow[2]", "lipstickTopRow[2]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetLook();
        open();
        weddingmakeup* m = makeup();
        (m->*c.openCategory)();
        tapItem(c.first);
        for (const char* f : c.firstItems) EXPECT_FALSE(visible(f)) << f;
        tapItem(c.second);
        ASSERT_NE(m->activeTool, 0);
        for (const char* f : c.firstItems) {
            EXPECT_TRUE(visible(f)) << f;
            EXPECT_TRUE(dynamic_cast<ve::MenuItem*>(node(f))->isEnabled()) << f;
        }
        // Use the second one and put it back: the first can be picked again.
        down({600, 700});
        move({610, 700});
        up({610, 700});
        EXPECT_EQ(m->activeTool, 0);
        for (const char* f : c.firstItems) EXPECT_TRUE(visible(f)) << f;
    }
}

TEST_F(MakeupToolsTest, AFarPageOfARowIsPickedAfterPaging) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    openFromBar("lipstickButton");
    tapItem("lipstickBottomRow[12]");
    EXPECT_EQ(m->activeTool, 10);
    EXPECT_EQ(lips_id, 12);
    EXPECT_EQ(colour("lipstickLayer"), (RGB{142, 56, 142}));
}

}  // namespace
