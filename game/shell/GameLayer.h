// The part every scene layer shares: the common fields (touchPoint, winSize, scaleX, scaleY),
// the class name shown in dumps, placement in the 768 x 1024 design space, the touch point read
// once per phase, and (SceneLayer) the scene() and create() of each class.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/shell/navigation.h"

class GameLayer : public ve::Layer {
public:
    const char* sceneClassName() const override { return className_; }

    ve::Vec2 touchPoint;
    ve::Size winSize;
    float scaleX = 0, scaleY = 0;

    // A node this scene parks outside the window while it is not in use, named by its field,
    // with the test that is true while the game itself has brought it into the window (a tool
    // in hand, the open category's rows). The runner's monkey checks after every event that
    // each one is out of the window whenever its test is false.
    struct ParkedNode {
        std::string field;
        std::function<bool()> inUse;
    };
    const std::vector<ParkedNode>& parkedNodes() const { return parked_; }

    // Placement helpers, public so that the scene kit's table builders can use them.
    // Reads the window size once and computes the two scale factors.
    void readWinSize();
    // (width / 768 * x, height / 1024 * y).
    ve::Vec2 at(float x, float y) const { return {winSize.width / 768.f * x, winSize.height / 1024.f * y}; }
    // Scales a full-screen picture or button by (scaleX, scaleY).
    template <class T>
    T* scaled(T* n) const {
        n->setScaleX(scaleX);
        n->setScaleY(scaleY);
        return n;
    }
    // A sprite of `file` at design point (x, y), added with z.
    ve::Sprite* addSprite(const char* file, float x, float y, int z);
    // The location of one touch of the set in scene coordinates (the scenes act on one touch).
    static ve::Vec2 locationOf(const ve::TouchSet& touches);

    // A scene acts on one touch of the set: touchPoint takes its location, then the scene's
    // touchBegan / touchMoved / touchEnded run with it (a cancelled touch ends).
    void onTouchesBegan(const ve::TouchSet& touches) final;
    void onTouchesMoved(const ve::TouchSet& touches) final;
    void onTouchesEnded(const ve::TouchSet& touches) final;

    // Entering a scene starts the drag guard afresh: a drag left unfinished on the makeup table's
    // strips must not lock the guarded buttons of the next scene.
    void onEnter() override;

protected:
    GameLayer();
    explicit GameLayer(const char* className);
    // The scene's answer to each touch phase (nothing by default).
    virtual void touchBegan(ve::Vec2) {}
    virtual void touchMoved(ve::Vec2) {}
    virtual void touchEnded(ve::Vec2) {}
    // Declares a parked node (see ParkedNode), usually right after its field().
    void parks(std::string field, std::function<bool()> inUse) { parked_.push_back({std::move(field), std::move(inUse)}); }

private:
    const char* className_ = "";
    std::vector<ParkedNode> parked_;
};

// The `create` of every scene class: construct, init, autorelease; null if init fails.
template <class T>
T* createGameLayer() {
    return ve::createLayer<T>();
}

// The scene() and create() every scene class T has, written once: T derives from
// SceneLayer<T, Base> where it would derive from Base (GameLayer or a layer built on it).
template <class T, class Base = GameLayer>
class SceneLayer : public Base {
public:
    static ve::Scene* scene() { return ve::sceneWith<T>(); }
    static T* create() { return createGameLayer<T>(); }

protected:
    using Base::Base;
};
