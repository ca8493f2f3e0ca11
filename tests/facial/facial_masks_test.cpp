// The four mask kits, played through the panel: laying a kit out, painting, showering, wiping
// and putting the kit away.
#include <algorithm>
#include <functional>
#include <iterator>

#include "facial_fixture.h"

namespace {

using W = wedding_makeover;

struct Kit {
    W::Button button;
    int kind;
    const char* brush;
    const char* towelIcon;
    const char* showerHead;
    const char* mask;
    int towelCursor;
    int dirtLayer;
    ve::Vec2 dirtGone;
    const char* washLog;
    float brushTurn;
};
const Kit kKits[] = {
    {W::Blue, 10, "blueBrush", "blueTowelIcon", "blueShowerHead", "blue_mask.png", 0, 4, {20000, 20000},
     "mask1 shower down opacity", -90},
    {W::Foundation, 20, "foundationBrush", "foundationTowelIcon", "foundationShowerHead", "pink_mask.png", 1, 1,
     {100000, 100000}, "mask2 shower down opacity", 0},
    {W::Red, 30, "redBrush", "redTowelIcon", "redShowerHead", "red_mask.png", 2, 3, {20000, 20000},
     "mask3 shower down opacity", 0},
    {W::Green, 40, "greenBrush", "greenTowelIcon", "greenShowerHead", "green_mask.png", 3, 2, {20000, 20000},
     "mask4 shower down opacity", 90},
};

class FacialMasksTest : public FacialTest {
protected:
    // Where the finger holds the shower so that its dot is on the mask, and a painting spot.
    static constexpr ve::Vec2 kShowerSpot{450, 350}, kPaintSpot{372, 491};
    static constexpr ve::Vec2 kShowerRest{652, -190}, kBrushRest{172, 101};

    void layOut(const Kit& k) {
        press(k.button);
        ASSERT_EQ(pos(k.brush), kBrushRest) << k.brush;
        wait(0.6);  // the brush's turn
    }
    // Picks the brush up and paints `strokes` moves over the mask (the first only carries the
    // brush onto it), then lets go.
    void paint(const Kit& k, int strokes) {
        down(at(k.brush));
        for (int i = 0; i < strokes; ++i) move(kPaintSpot + ve::Vec2(float(i % 2), 0));
        up(kPaintSpot);
    }
    // Takes the shower head by its nozzle, the part above the shelf.
    void takeShower(const Kit& k) {
        ve::Rect box = node(k.showerHead)->worldBoundingBox();
        ASSERT_GT(box.maxY(), 20) << "the shower head must show above the bottom edge";
        down({box.midX(), box.maxY() - 10});
    }
    void showerMoves(int n, ve::Vec2 p = kShowerSpot) {
        for (int i = 0; i < n; ++i) move(p + ve::Vec2(float(i % 2), 0));
    }
    int logCount(const char* line) const { return int(std::count(logLines().begin(), logLines().end(), line)); }
    int snapshotOpacityOf(const std::string& field) const {
        auto* snap = dynamic_cast<ve::RenderTexture*>(node("faceSnapshot"));
        for (const auto& c : snap->captured())
            if (c.node == node(field)) return c.opacity;
        return -1;
    }
};

TEST_F(FacialMasksTest, EachMaskIsPaintedOnAndWashedOffThroughThePanel) {
    for (const Kit& k : kKits) {
        SCOPED_TRACE(k.brush);
        open(1);
        const std::string dirt = indexed("dirtLayers", k.dirtLayer);
        const int dirtAtStart = opacity(dirt);
        layOut(k);
        EXPECT_FALSE(node("toolPanel")->isVisible());
        EXPECT_FALSE(node("nextArrow")->isVisible());
        EXPECT_FALSE(node("prevArrow")->isVisible());
        EXPECT_EQ(pos("maskCloseMark"), (ve::Vec2{714, 219}));
        EXPECT_EQ(pos(k.towelIcon), (ve::Vec2{434, 59}));
        EXPECT_EQ(pos(k.showerHead), kShowerRest);
        EXPECT_FLOAT_EQ(node(k.brush)->getRotation(), k.brushTurn);
        EXPECT_EQ(picture("maskOverlay"), k.mask);
        for (const Kit& other : kKits)
            EXPECT_EQ(facial()->toolButtons[other.button]->isEnabled(), &other == &k) << other.brush;

        // 81 painting events take the mask from nothing to full: 80 steps of 3, then 255 (the
        // first move of each stroke only carries the brush onto the mask).
        paint(k, 81);
        EXPECT_EQ(opacity("maskOverlay"), 240);
        paint(k, 2);
        EXPECT_EQ(opacity("maskOverlay"), 255);
        EXPECT_EQ(intField("maskKind"), k.kind);
        EXPECT_EQ(intField("brushKind"), 0);
        EXPECT_EQ(pos(k.brush), kBrushRest);

        // 85 washing contacts take it back to nothing; the next one completes the washing.
        takeShower(k);
        EXPECT_EQ(intField("showerKind"), k.kind);
        showerMoves(1);
        EXPECT_EQ(logCount(k.washLog), 1);
        EXPECT_EQ(opacity(dirt), 0);
        EXPECT_EQ(pos(dirt), (ve::Vec2{379, 490}));  // cleared, but still in place until washed off
        showerMoves(84);
        EXPECT_EQ(opacity("maskOverlay"), 0);
        EXPECT_EQ(pos(dirt), (ve::Vec2{379, 490}));
        showerMoves(1);
        EXPECT_EQ(pos(dirt), k.dirtGone);
        EXPECT_EQ(opacity("waterDrops[0]"), 87);  // one step a move, and one more on completion
        up(kShowerSpot);
        EXPECT_EQ(intField("showerKind"), 0);
        EXPECT_EQ(intField("lastShowerKind"), k.kind);
        EXPECT_EQ(pos(k.showerHead), kShowerRest);
        EXPECT_EQ(pos("showerSpray"), (ve::Vec2{384, 50000}));

        // The kit's own towel wipes the drops its shower made; only the blue towel shows at the
        // touch, the others on the first move.
        const std::string cursor = indexed("towelCursors", k.towelCursor);
        down(at(k.towelIcon));
        EXPECT_EQ(intField("towelKind"), k.kind);
        EXPECT_EQ(node(cursor)->isVisible(), k.kind == 10);
        move(pos("waterDrops[0]"));
        EXPECT_TRUE(node(cursor)->isVisible());
        EXPECT_EQ(pos(cursor), pos("waterDrops[0]"));
        EXPECT_EQ(opacity("waterDrops[0]"), 87 - 3);
        up(pos("waterDrops[0]"));
        EXPECT_FALSE(inWindow(node(cursor)));

        // The player still sees the dirt until the close mark retakes the snapshot.
        EXPECT_EQ(snapshotOpacityOf(dirt), dirtAtStart);
        tap(at("maskCloseMark"));
        EXPECT_EQ(snapshotOpacityOf(dirt), 0);
        EXPECT_TRUE(node("toolPanel")->isVisible());
        EXPECT_EQ(intField("kitOut"), 0);
    }
}

TEST_F(FacialMasksTest, ABrushPickedUpButNeverUsedLetsTheFirstShowerContactFinishTheWashing) {
    const Kit& red = kKits[2];
    layOut(red);
    tap(at(red.brush));
    EXPECT_EQ(intField("maskKind"), 30);
    ve::LogRecorder::instance().clear();
    takeShower(red);
    showerMoves(1);
    EXPECT_EQ(logCount(red.washLog), 1);
    EXPECT_EQ(pos("dirtLayers[3]"), (ve::Vec2{20000, 20000}));
    EXPECT_EQ(opacity("dirtLayers[3]"), 0);
    EXPECT_EQ(opacity("maskOverlay"), 0);
    EXPECT_EQ(opacity("waterDrops[5]"), 2);
}

TEST_F(FacialMasksTest, WithoutThatKitsBrushTheShowerWashesNothing) {
    const Kit& blue = kKits[0];
    const Kit& red = kKits[2];
    layOut(blue);
    takeShower(blue);
    showerMoves(5);
    up(kShowerSpot);
    EXPECT_EQ(opacity("dirtLayers[4]"), 50);
    EXPECT_EQ(logCount(blue.washLog), 0);
    EXPECT_EQ(opacity("waterDrops[0]"), 5);  // the drops still come
    // The last brush picked up is remembered past the close mark: with the blue brush taken,
    // the red kit's shower washes nothing until the red brush is taken too.
    tap(at(blue.brush));
    tap(at("maskCloseMark"));
    layOut(red);
    takeShower(red);
    showerMoves(3);
    up(kShowerSpot);
    EXPECT_EQ(intField("maskKind"), 10);
    EXPECT_EQ(opacity("dirtLayers[3]"), 255);
    tap(at(red.brush));
    takeShower(red);
    showerMoves(1);
    EXPECT_EQ(logCount(red.washLog), 1);
    EXPECT_EQ(pos("dirtLayers[3]"), (ve::Vec2{20000, 20000}));
}

TEST_F(FacialMasksTest, AShowerHeldAboveFourHundredMovesNothingWashesNothingAndStopsTheToolInHand) {
    // Two tools picked one after the other are both in hand; laying a kit out puts back only
    // the first, so the pimple remover is still in hand for the next touch.
    press(W::Pimple);
    press(W::Cutter);
    const Kit& green = kKits[3];
    press(green.button);
    ASSERT_EQ(intField("cutterOn"), 0);
    ASSERT_EQ(intField("pimpleOn"), 1);

    takeShower(green);
    const ve::Vec2 headBefore = pos(green.showerHead), dotBefore = pos("showerHitDot");
    showerMoves(3, {450, 420});
    EXPECT_EQ(intField("lastShowerKind"), 40);
    EXPECT_EQ(pos(green.showerHead), headBefore);
    EXPECT_EQ(pos("showerHitDot"), dotBefore);
    EXPECT_EQ(pos("showerSpray"), (ve::Vec2{384, 50000}));
    EXPECT_EQ(opacity("waterDrops[0]"), 0);
    EXPECT_EQ(pos("pimpleCursor"), (ve::Vec2{100000, 100000}));  // the tool section did not run
    // Back down at 400 everything works again, the tool in hand included.
    showerMoves(1, {450, 400});
    EXPECT_EQ(pos(green.showerHead), (ve::Vec2{450, 300}));
    EXPECT_EQ(pos("showerSpray"), (ve::Vec2{330, 520}));
    EXPECT_EQ(pos("pimpleCursor"), (ve::Vec2{450, 400}));
    EXPECT_EQ(opacity("waterDrops[0]"), 1);
    up({450, 400});
    EXPECT_EQ(intField("pimpleOn"), 0);

    // With the green brush picked up, a shower held high does not wash either.
    tap(at(green.brush));
    ve::LogRecorder::instance().clear();
    takeShower(green);
    showerMoves(3, {450, 420});
    EXPECT_EQ(opacity("dirtLayers[2]"), 100);
    EXPECT_EQ(logCount(green.washLog), 0);
    showerMoves(1, {450, 400});
    EXPECT_EQ(logCount(green.washLog), 1);
    EXPECT_EQ(pos("dirtLayers[2]"), (ve::Vec2{20000, 20000}));  // never painted: done at once
}

TEST_F(FacialMasksTest, TheTowelWipesOnlyAfterAShowerAndWithThatKitsTowel) {
    const Kit& blue = kKits[0];
    layOut(blue);
    // Drops the player cannot have yet: the towel of a scene that never showered wipes nothing.
    for (int i = 0; i < W::kDrops; ++i) sprite(indexed("waterDrops", i))->setOpacity(200);
    down(at(blue.towelIcon));
    EXPECT_EQ(intField("towelKind"), 10);
    EXPECT_TRUE(node("towelCursors[0]")->isVisible());  // the blue towel shows at once
    for (int i = 0; i < 4; ++i) move(pos("waterDrops[0]"));
    EXPECT_EQ(opacity("waterDrops[0]"), 200);
    EXPECT_FALSE(node(blue.towelIcon)->isVisible());
    up(pos("waterDrops[0]"));
    EXPECT_EQ(intField("towelKind"), 0);
    EXPECT_TRUE(node(blue.towelIcon)->isVisible());
    EXPECT_FALSE(inWindow(node("towelCursors[0]")));

    takeShower(blue);
    showerMoves(1);
    up(kShowerSpot);
    ASSERT_EQ(opacity("waterDrops[0]"), 201);
    down(at(blue.towelIcon));
    for (int i = 0; i < 4; ++i) move(pos("waterDrops[0]"));
    EXPECT_EQ(opacity("waterDrops[0]"), 201 - 4 * 3);
    // A drop at 15 or less goes at once.
    sprite("waterDrops[0]")->setOpacity(15);
    move(pos("waterDrops[0]"));
    EXPECT_EQ(opacity("waterDrops[0]"), 0);
    up(pos("waterDrops[0]"));
}

// Each shower move brings every drop up one step until it reaches 250, where it shows fully.
TEST_F(FacialMasksTest, ShowerDropsStepUpOneAtATimeAndShowFullyFrom250) {
    struct Case { int before, after; };
    const Case cases[] = {{0, 1}, {248, 249}, {249, 250}, {250, 255}, {254, 255}, {255, 255}};
    static_assert(std::size(cases) <= W::kDrops);
    layOut(kKits[0]);
    for (size_t i = 0; i < std::size(cases); ++i) sprite(indexed("waterDrops", int(i)))->setOpacity(cases[i].before);
    takeShower(kKits[0]);
    showerMoves(1);
    up(kShowerSpot);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(opacity(indexed("waterDrops", int(i))), cases[i].after) << "from " << cases[i].before;
}

TEST_F(FacialMasksTest, TheCloseMarkTakesAnUnwashedMaskOffAndPutsTheKitAway) {
    const Kit& foundation = kKits[1];
    layOut(foundation);
    paint(foundation, 20);
    ASSERT_GT(opacity("maskOverlay"), 0);
    takeShower(foundation);
    showerMoves(3, {740, 350});  // the dot beside the mask: drops, no washing
    up({740, 350});
    ASSERT_EQ(opacity("waterDrops[0]"), 3);

    tap(at("maskCloseMark"));
    EXPECT_EQ(opacity("maskOverlay"), 0);
    for (int i = 0; i < W::kDrops; ++i) EXPECT_EQ(opacity(indexed("waterDrops", i)), 0) << i;
    EXPECT_TRUE(node("toolPanel")->isVisible());
    EXPECT_TRUE(node("nextArrow")->isVisible());
    EXPECT_TRUE(node("prevArrow")->isVisible());
    for (const Kit& k : kKits) {
        EXPECT_TRUE(facial()->toolButtons[k.button]->isEnabled()) << k.brush;
        for (const char* piece : {k.brush, k.towelIcon, k.showerHead}) EXPECT_FALSE(inWindow(node(piece))) << piece;
    }
    EXPECT_FALSE(inWindow(node("maskCloseMark")));
    EXPECT_EQ(opacity("dirtLayers[1]"), 255);
    // Kinds are remembered across kits.
    EXPECT_EQ(intField("maskKind"), 20);
    EXPECT_EQ(intField("lastShowerKind"), 20);
    // Another kit can be laid out now.
    layOut(kKits[2]);
    EXPECT_EQ(picture("maskOverlay"), "red_mask.png");
}

// A second finger can put the kit away while the first still holds a piece of it: when that
// piece is let go it follows the rest of the kit out of the window instead of settling back
// where a kit no longer is.
TEST_F(FacialMasksTest, APieceHeldWhileAnotherFingerClosesTheKitLeavesWithTheKit) {
    const Kit& blue = kKits[0];
    for (const char* held : {"brush", "shower"}) {
        SCOPED_TRACE(held);
        open(1);
        layOut(blue);
        const bool brush = std::string(held) == "brush";
        const char* piece = brush ? blue.brush : blue.showerHead;
        if (brush) down(at(blue.brush));
        else takeShower(blue);
        move(brush ? kPaintSpot : kShowerSpot);
        ASSERT_NE(intField(brush ? "brushKind" : "showerKind"), 0);
        // The second finger taps the close mark.
        const ve::Vec2 mark = at("maskCloseMark");
        ve::headless::touchAt(ve::TouchPhase::Began, mark, 1);
        ve::headless::frame();
        ve::headless::touchAt(ve::TouchPhase::Ended, mark, 1);
        ve::headless::frame();
        EXPECT_EQ(intField("kitOut"), 0);
        EXPECT_FALSE(inWindow(node(piece))) << piece << " stayed behind";
        // The first finger lets go too; nothing of the kit is left to take.
        up(brush ? kPaintSpot : kShowerSpot);
        for (const char* p : {blue.brush, blue.towelIcon, blue.showerHead, "maskCloseMark"})
            EXPECT_FALSE(inWindow(node(p))) << p;
        EXPECT_TRUE(node("toolPanel")->isVisible());
    }
}

TEST_F(FacialMasksTest, AfterADragTheCreamsDoNothingButTheBlueOneStillFreesUnusedPictures) {
    temp = 2;
    for (const Kit& k : kKits) {
        ve::TextureCache::instance().load("nobody_uses_this.png");
        press(k.button);
        EXPECT_EQ(intField("kitOut"), 0) << k.brush;
        EXPECT_TRUE(node("toolPanel")->isVisible()) << k.brush;
        EXPECT_FALSE(inWindow(node(k.brush))) << k.brush;
        EXPECT_EQ(ve::TextureCache::instance().find("nobody_uses_this.png") == nullptr, k.button == W::Blue)
            << k.brush;
        ve::TextureCache::instance().purgeUnused();
    }
    temp = 1;
    press(W::Blue);
    EXPECT_EQ(intField("kitOut"), 10);
}

// The blue cream drops the pictures nothing uses; every picture the scene still shows must be
// one the cache keeps, or a later load of the same name would make a second copy and the freed
// one would be drawn from.
TEST_F(FacialMasksTest, TheBlueCreamsCleanUpKeepsEveryPictureTheSceneShows) {
    // Swap a few pictures first: the cutter's cutting picture, the empty dish, the red mask.
    press(W::Cutter);
    dragDot(kCutterDot, {pos("browHairsLeft[0]")});
    ASSERT_EQ(picture("cutterCursor"), "eyebrow_cutter_ani2.png");
    press(W::Cucumber);
    layOut(kKits[2]);
    tap(at("maskCloseMark"));
    press(W::Blue);
    ASSERT_EQ(intField("kitOut"), 10);

    auto& cache = ve::TextureCache::instance();
    std::vector<std::string> lost;
    auto check = [&](const ve::Texture* t, const std::string& where) {
        if (!t || ve::RenderTexture::forTexture(t)) return;
        if (cache.find(t->name()) != t) lost.push_back(where + " (" + t->name() + ")");
    };
    std::function<void(ve::Node*)> walk = [&](ve::Node* n) {
        if (auto* s = dynamic_cast<ve::Sprite*>(n)) check(s->getTexture(), "sprite");
        if (auto* p = dynamic_cast<ve::ParticleSystem*>(n)) check(p->getTexture(), "particles");
        for (ve::Node* c : n->getChildren()) walk(c);
    };
    walk(layer());
    EXPECT_TRUE(lost.empty()) << lost.size() << " pictures no longer kept, first: " << lost.front();
}

}  // namespace
