// Facial tests run with the real stand-in manifest, so every picture size, hit dot and overlap is
// the one a player gets without art. Touches go through the headless input path in design units,
// and panel buttons are pressed the way a player must: paged into the window first.
#pragma once
#include <string>

#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/facial/wedding_makeover.h"
#include "support/scene_fixture.h"

class FacialTest : public SceneTest {
protected:
    FacialTest() : SceneTest(SceneId::Facial, "wedding_makeover") {}
    using W = wedding_makeover;

    W* facial() const { return layerAs<W>(); }


    // Pages the panel until the button's centre is in the window (clear of the arrows' column)
    // and taps it.
    void press(W::Button b) {
        ve::Node* item = facial()->toolButtons[b];
        for (int turns = 0; turns < 9; ++turns) {
            const float x = centre(item).x;
            if (x > 40 && x < 728) break;
            tap(at(x < 40 ? "prevArrowItem" : "nextArrowItem"));
            wait(1.1);
        }
        const ve::Vec2 c = centre(item);
        ASSERT_TRUE(c.x > 40 && c.x < 728) << "button " << int(b) << " never came into the window";
        tap(c);
    }

    // Drags a picked treatment tool so that its hit dot lands on each target point in turn.
    void dragDot(ve::Vec2 dotOffset, std::initializer_list<ve::Vec2> targets) {
        const ve::Vec2 first = *targets.begin() - dotOffset;
        down(first);
        for (ve::Vec2 t : targets) move(t - dotOffset);
        up(*(targets.end() - 1) - dotOffset);
    }

    static constexpr ve::Vec2 kCutterDot{-145, 12}, kPimpleDot{-100, 12}, kWrinkleDot{-170, 12};
};
