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
#include "support/game_fixture.h"

class DressupTest : public GameTest {
protected:
    void SetUp() override {
        ve::TextureCache::instance().removeAll();
        ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
        GameTest::SetUp();
        girlid = 1;
    }

    // Builds the scene from the globals as they are now.
    void open() {
        go(SceneId::Dressup);
        ASSERT_EQ(sceneName(), "dressup_girl1");
    }

    dressup_girl1* dressup() const { return layerAs<dressup_girl1>(); }
    bool hasField(const std::string& name) const { return layer()->fields().find(name) != nullptr; }
    std::string picture(const std::string& name) const {
        ve::Node* n = node(name);
        if (auto* s = dynamic_cast<ve::Sprite*>(n)) return s->pictureName();
        if (auto* i = dynamic_cast<ve::MenuItem*>(n)) return i->pictureName();
        return "<no picture field " + name + ">";
    }
    ve::Vec2 pos(const std::string& name) const {
        ve::Node* n = node(name);
        return n ? n->getPosition() : ve::Vec2(-1e9f, -1e9f);
    }
    bool visible(const std::string& name) const { return node(name) && node(name)->isVisible(); }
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
