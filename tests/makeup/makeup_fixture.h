// Makeup tests run with the real stand-in manifest, so every picture size, and with it how far
// the shelf pages, which item lies under a tap and which face layer a tool rubs, is the one a
// player gets without art. Touches go through the headless input path in design units.
#pragma once
#include <array>
#include <string>

#include "engine/action.h"
#include "engine/http.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "game/makeup/weddingmakeup.h"
#include "support/scene_fixture.h"

class MakeupTest : public SceneTest {
protected:
    MakeupTest() : SceneTest(SceneId::Makeup, "weddingmakeup", false) {}
    using RGB = std::array<int, 3>;

    weddingmakeup* makeup() const { return layerAs<weddingmakeup>(); }

    RGB colour(const std::string& name) const {
        ve::Node* n = node(name);
        if (!n) return {-1, -1, -1};
        ve::Rgb c = n->getColor();
        return {c.r, c.g, c.b};
    }
    static RGB rgb(ve::Rgb c) { return {c.r, c.g, c.b}; }
    static std::string item(const char* row, int tag) { return std::string(row) + "[" + std::to_string(tag) + "]"; }
    int page(int set) const { return intField("rowPages[" + std::to_string(set) + "]"); }

    // Whether any part of the node's box lies in the window.
    bool inWindow(const std::string& name) const {
        ve::Node* n = node(name);
        return n && n->worldBoundingBox().intersectsRect(ve::Rect(0, 0, 768, 1024));
    }
    bool centreOnScreen(const std::string& name) const {
        ve::Node* n = node(name);
        if (!n) return false;
        ve::Vec2 c = centre(n);
        return c.x > 0 && c.x < 768 && c.y > 0 && c.y < 1024;
    }

    // Lets a 1 s page move finish.
    static void settle() { ve::headless::advance(1.1); }
    void pressNext() {
        tapNode("nextPageItem");
        settle();
    }
    void pressPrev() {
        tapNode("prevPageItem");
        settle();
    }
    // The bar button of the category, paged into view first.
    void openFromBar(const std::string& button) {
        for (int i = 0; i < 9 && !centreOnScreen(button); ++i) pressNext();
        ASSERT_TRUE(centreOnScreen(button)) << button;
        tapNode(button);
    }
    // Taps an item of the open category, paging the rows until it is on screen.
    void tapItem(const std::string& name) {
        for (int i = 0; i < 30 && !centreOnScreen(name); ++i) {
            if (centre(node(name)).x >= 768) pressNext();
            else pressPrev();
        }
        ASSERT_TRUE(centreOnScreen(name)) << name;
        tapNode(name);
    }
    // A drag over the face, `moves` move events from a to b (the first and last included).
    static void rub(ve::Vec2 a, ve::Vec2 b, int moves) { ve::headless::drag(a, b, moves); }
};
