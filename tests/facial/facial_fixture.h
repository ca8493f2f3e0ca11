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
#include "support/game_fixture.h"

class FacialTest : public GameTest {
protected:
    using W = wedding_makeover;

    void SetUp() override {
        GameTest::SetUp();
        ve::TextureCache::instance().removeAll();
        ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
        open(1);
    }

    void open(int girl) {
        girlid = girl;
        go(SceneId::Facial);
        ASSERT_EQ(sceneName(), "wedding_makeover");
    }

    W* facial() const { return layerAs<W>(); }
    ve::Sprite* sprite(const std::string& name) const { return dynamic_cast<ve::Sprite*>(node(name)); }
    std::string picture(const std::string& name) const {
        ve::Sprite* s = sprite(name);
        return s ? s->pictureName() : "<no sprite " + name + ">";
    }
    int opacity(const std::string& name) const { return node(name) ? node(name)->getOpacity() : -1; }
    ve::Vec2 pos(const std::string& name) const { return node(name)->getPosition(); }
    ve::Vec2 at(const std::string& name) const { return centre(node(name)); }
    static bool inWindow(ve::Node* n) { return n->worldBoundingBox().intersectsRect(ve::Rect(0, 0, 768, 1024)); }
    static std::string indexed(const char* array, int i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

    // One touch phase, then one frame (as the runner's down/move/up lines).
    void down(ve::Vec2 p) { phase(ve::TouchPhase::Began, p); }
    void move(ve::Vec2 p) { phase(ve::TouchPhase::Moved, p); }
    void up(ve::Vec2 p) { phase(ve::TouchPhase::Ended, p); }
    void phase(ve::TouchPhase ph, ve::Vec2 p) {
        ve::headless::touchAt(ph, p);
        ve::headless::frame();
    }
    static void wait(double s) { ve::headless::advance(s); }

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
