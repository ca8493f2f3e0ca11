// Dress-up tests run with the real stand-in manifest, so every picture size, and with it how far
// the wardrobe columns page and which items are on screen, is the one a player gets without art.
// Touches go through the headless input path in design units.
#pragma once
#include <array>
#include <string>

#include "engine/action.h"
#include "engine/http.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/dressup/dressup_girl1.h"
#include "support/scene_fixture.h"

class DressupTest : public SceneTest {
protected:
    DressupTest() : SceneTest(SceneId::Dressup, "dressup_girl1", false) {}
    dressup_girl1* dressup() const { return layerAs<dressup_girl1>(); }
    bool hasField(const std::string& name) const { return layer()->fields().find(name) != nullptr; }
    std::array<int, 3> colour(const std::string& name) const {
        ve::Node* n = node(name);
        if (!n) return {-1, -1, -1};
        ve::Rgb c = n->getColor();
        return {c.r, c.g, c.b};
    }
    int counter(int slot) const { return intField("pageCounters[" + std::to_string(slot) + "]"); }
    static std::string item(const char* column, int tag) { return std::string(column) + "[" + std::to_string(tag) + "]"; }

    // Lets a 1 s page move finish.
    static void settle() { ve::headless::advance(1.1); }
    void pressUp() {
        tapNode("upArrowItem");
        settle();
    }
    void pressDown() {
        tapNode("downArrowItem");
        settle();
    }
    // Whether a tap at the node's centre lands inside the window.
    bool onScreen(const std::string& name) const {
        ve::Node* n = node(name);
        if (!n) return false;
        ve::Vec2 c = centre(n);
        return c.x > 0 && c.x < 768 && c.y > 20 && c.y < 1004;
    }
    // Pages the open column with the arrows until the item's centre is in the window.
    void bringIntoView(const std::string& name) {
        for (int i = 0; i < 30 && !onScreen(name); ++i) {
            if (!node(name)) break;
            if (centre(node(name)).y >= 1004) pressDown();
            else pressUp();
        }
        EXPECT_TRUE(onScreen(name)) << name << " never came into view";
    }
    void tapItem(const std::string& name) {
        bringIntoView(name);
        tapNode(name);
    }
    // Taps the main column's category button (tag 201..207), paging to it first.
    void openCategory(int tag) { tapItem(item("mainColumn", tag)); }
};
