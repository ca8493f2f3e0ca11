// The fixture of a scene under test: the real stand-in manifest (so every picture size, drop
// zone and overlap is the one a player gets without art), the scene entered for a girl, its
// nodes reached by field name, and touches through the headless input path in design units.
#pragma once
#include <string>

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "support/game_fixture.h"

class SceneTest : public GameTest {
protected:
    // `enterAtStart`: the scene is entered for girl 1 before each test; otherwise girl 1 is chosen
    // and the test sets up the globals it needs before it calls open().
    SceneTest(SceneId id, const char* className, bool enterAtStart = true)
        : id_(id), className_(className), enterAtStart_(enterAtStart) {}

    void SetUp() override {
        GameTest::SetUp();
        ve::TextureCache::instance().removeAll();
        ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
        if (enterAtStart_) open(1);
        else girlid = 1;
    }
    // Builds the scene afresh from the globals as they are now.
    void open() {
        go(id_);
        ASSERT_EQ(sceneName(), className_);
    }
    // The same for `girl`.
    void open(int girl) {
        girlid = girl;
        open();
    }

    ve::Sprite* sprite(const std::string& name) const { return dynamic_cast<ve::Sprite*>(node(name)); }
    std::string picture(const std::string& name) const {
        ve::Node* n = node(name);
        if (auto* s = dynamic_cast<ve::Sprite*>(n)) return s->pictureName();
        if (auto* i = dynamic_cast<ve::MenuItem*>(n)) return i->pictureName();
        return "<no sprite " + name + ">";
    }
    bool visible(const std::string& name) const { return node(name) && node(name)->isVisible(); }
    int opacity(const std::string& name) const { return node(name) ? node(name)->getOpacity() : -1; }
    ve::Vec2 pos(const std::string& name) const {
        ve::Node* n = node(name);
        return n ? n->getPosition() : ve::Vec2(-1e9f, -1e9f);
    }
    ve::Vec2 at(const std::string& name) const { return centre(node(name)); }
    static std::string indexed(const char* array, int i) { return std::string(array) + "[" + std::to_string(i) + "]"; }
    // Whether `a` draws over `b`: a higher z, or the same z and added later.
    bool drawnOver(const std::string& a, const std::string& b) const {
        ve::Node *na = node(a), *nb = node(b);
        if (!na || !nb) return false;
        return na->getZOrder() != nb->getZOrder() ? na->getZOrder() > nb->getZOrder()
                                                  : na->arrivalOrder() > nb->arrivalOrder();
    }
    static bool inWindow(ve::Node* n) { return n->worldBoundingBox().intersectsRect(ve::Rect(0, 0, 768, 1024)); }

    // One touch phase, then one frame (as the runner's down/move/up lines).
    void down(ve::Vec2 p) { phase(ve::TouchPhase::Began, p); }
    void move(ve::Vec2 p) { phase(ve::TouchPhase::Moved, p); }
    void up(ve::Vec2 p) { phase(ve::TouchPhase::Ended, p); }
    void phase(ve::TouchPhase ph, ve::Vec2 p) {
        ve::headless::touchAt(ph, p);
        ve::headless::frame();
    }
    static void frames(int n) { ve::headless::frames(n); }
    static void wait(double s) { ve::headless::advance(s); }

private:
    SceneId id_;
    const char* className_;
    bool enterAtStart_;
};
