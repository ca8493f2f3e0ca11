// The part every scene layer shares: the common fields (touchPoint, winSize, scaleX, scaleY),
// the class name shown in dumps, and placement in the 768 x 1024 design space.
#pragma once
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "game/shell/navigation.h"

class GameLayer : public ve::Layer {
public:
    GameLayer();
    const char* sceneClassName() const override { return className_; }

    ve::Vec2 touchPoint;
    ve::Size winSize;
    float scaleX = 0, scaleY = 0;

protected:
    explicit GameLayer(const char* className);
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

private:
    const char* className_ = "";
};

// The `create` of every scene class: construct, init, autorelease; null if init fails.
template <class T>
T* createGameLayer() {
    return ve::createLayer<T>();
}
