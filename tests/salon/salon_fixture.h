// Salon tests run with the real stand-in manifest, so every picture size, marker and overlap is
// the one a player gets without art. Touches go through the headless input path in design units.
#pragma once
#include <string>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/salon/new_hair_sallon.h"
#include "support/scene_fixture.h"

class SalonTest : public SceneTest {
protected:
    SalonTest() : SceneTest(SceneId::Salon, "new_hair_sallon") {}
    new_hair_sallon* salon() const { return layerAs<new_hair_sallon>(); }
    ve::Rgb colour(const std::string& name) const { return node(name)->getColor(); }
    static std::string piece(int r) { return "regionPiece[" + std::to_string(r) + "]"; }
    static std::string marker(int r) { return "regionMarker[" + std::to_string(r) + "]"; }
    static std::string shelf(int i) { return "toolShelf[" + std::to_string(i) + "]"; }
    static std::string swatch(int n) { return "colourPanel[" + std::to_string(n) + "]"; }
    int stage(int r) const { return salon()->lengthStage[r]; }
    int style(int r) const { return salon()->styleKind[r]; }
    bool inWindow(const std::string& name) const {
        return node(name)->worldBoundingBox().intersectsRect(ve::Rect(0, 0, 768, 1024));
    }


    // Pages the shelf until the item at `position` is in the window, then taps it.
    void pick(int position) {
        for (int guard = 0; guard < 14 && !itemInWindow(position); ++guard) {
            const bool right = at(shelf(position)).x > 768 - 110;
            tapNode(right ? "nextPageItem" : "prevPageItem");
            wait(1.1);
        }
        ASSERT_TRUE(itemInWindow(position)) << position;
        tapNode(shelf(position));
    }
    bool itemInWindow(int position) const {
        const ve::Vec2 c = centre(node(shelf(position)));
        return c.x > 110 && c.x < 768 - 110;
    }
    // A drag of one touch: down at a, `steps` moves to b, up at b.
    void drag(ve::Vec2 a, ve::Vec2 b, int steps = 4) {
        down(a);
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (float(i) / float(steps)));
        up(b);
    }
    // A drag that starts and ends on `p` with one move onto it.
    void rub(ve::Vec2 p) {
        down(p);
        move(p);
        up(p);
    }

    // Where the scissors cut each region: on its marker (as every scissors move places them)
    // and inside its piece.
    static constexpr ve::Vec2 kSnipAt[8] = {{222, 751}, {205, 539}, {175, 325}, {300, 386},
                                            {535, 786}, {548, 519}, {585, 312}, {465, 390}};
    // Off the hair and above the shelf strip: a touch that starts here snips nothing.
    static constexpr ve::Vec2 kOffHair{700, 160};

    // With the scissors selected: brings them to p (the drag starts off the hair, so its own snip
    // cuts nothing), then taps p.
    void snip(ve::Vec2 p) {
        drag(kOffHair, p, 1);
        tap(p);
    }
    void cut(int region, int times = 1) {
        for (int i = 0; i < times; ++i) snip(kSnipAt[region]);
    }
    // Selects the scissors, cuts, and puts them back on the shelf.
    void cutWithScissors(int region, int times) {
        pick(4);
        cut(region, times);
        drag(kOffHair, {700, 60}, 1);
        ASSERT_EQ(intField("scissorsActive"), 0);
    }

    static constexpr ve::Rgb kBrown{193, 133, 77};
};
