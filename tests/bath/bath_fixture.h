// Bath tests run with the real stand-in manifest, so every picture size, drop zone and overlap is
// the one a player gets without art. Touches go through the headless input path in design units.
#pragma once
#include <string>

#include "engine/action.h"
#include "engine/http.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/bath/BathView.h"
#include "support/game_fixture.h"

class BathTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ve::TextureCache::instance().removeAll();
        ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
        open(1);
    }

    void open(int girl) {
        girlid = girl;
        go(SceneId::Bath);
        ASSERT_EQ(sceneName(), "BathView");
    }

    BathView* bath() const { return layerAs<BathView>(); }
    ve::Sprite* sprite(const std::string& name) const { return dynamic_cast<ve::Sprite*>(node(name)); }
    std::string picture(const std::string& name) const {
        ve::Sprite* s = sprite(name);
        return s ? s->pictureName() : "<no sprite " + name + ">";
    }
    bool visible(const std::string& name) const { return node(name) && node(name)->isVisible(); }
    int opacity(const std::string& name) const { return node(name) ? node(name)->getOpacity() : -1; }
    ve::Vec2 pos(const std::string& name) const { return node(name)->getPosition(); }
    bool boolField(const std::string& name) const {
        auto* e = layer()->fields().find(name);
        auto* p = e ? std::get_if<bool*>(&e->ptr) : nullptr;
        return p && **p;
    }
    bool overlapping(const std::string& a, const std::string& b) const {
        return node(a)->boundingBox().intersectsRect(node(b)->boundingBox());
    }
    std::string bubble(int i) const { return "hairBubbles[" + std::to_string(i) + "]"; }
    std::string drop(int i) const { return "waterDrops[" + std::to_string(i) + "]"; }
    ve::Vec2 at(const std::string& name) const { return centre(node(name)); }

    // One touch phase, then one frame (as the runner's down/move/up lines).
    void down(ve::Vec2 p) { phase(ve::TouchPhase::Began, p); }
    void move(ve::Vec2 p) { phase(ve::TouchPhase::Moved, p); }
    void up(ve::Vec2 p) { phase(ve::TouchPhase::Ended, p); }
    void phase(ve::TouchPhase ph, ve::Vec2 p) {
        ve::headless::touchAt(ph, p);
        ve::headless::frame();
    }
    static void frames(int n) { ve::headless::frames(n); }
    // Frames drawn so far. A touch handled in the frame after `clock()` = T starts its timers
    // in that frame, so "d seconds later" is frame T + 60 d.
    static unsigned long clock() { return ve::Director::instance().frameCount(); }
    static void runUntil(unsigned long frame) {
        while (clock() < frame) ve::headless::frame();
    }
    static unsigned long secs(double s) { return (unsigned long)(s * kFramesPerSecond + 0.5); }
    static void wait(double s) { ve::headless::advance(s); }

    // Takes the shampoo to the head and lets it snap (the second move does it).
    void pourShampoo() {
        down(at("shampooButton"));
        move(at("headArea"));
        move(at("headArea"));
    }
    void pourCream() {
        down(at("creamButton"));
        move(at("tubArea"));
        move(at("tubArea"));
    }
    // A full shampoo: pour, then wait out the foam so touch input is back.
    void shampooHair() {
        pourShampoo();
        up(at("headArea"));
        wait(5.5);
        ASSERT_TRUE(layer()->hasTouchInput());
    }

    static constexpr int kFramesPerSecond = 60;
};
