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
#include "support/scene_fixture.h"

class BathTest : public SceneTest {
protected:
    BathTest() : SceneTest(SceneId::Bath, "BathView") {}
    BathView* bath() const { return layerAs<BathView>(); }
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

    // Frames drawn so far. A touch handled in the frame after `clock()` = T starts its timers
    // in that frame, so "d seconds later" is frame T + 60 d.
    static unsigned long clock() { return ve::Director::instance().frameCount(); }
    static void runUntil(unsigned long frame) {
        while (clock() < frame) ve::headless::frame();
    }
    static unsigned long secs(double s) { return (unsigned long)(s * kFramesPerSecond + 0.5); }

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
