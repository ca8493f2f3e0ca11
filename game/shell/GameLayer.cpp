/*
 * Reduces a touch set to a single point, keeps it in touchPoint and passes it to the scene's
 * virtual hook for that phase. Placement multiplies by winSize, so readWinSize() must run before
 * addSprite() or at().
 */
#include "game/shell/GameLayer.h"

#include "engine/director.h"
#include "game/shell/globals.h"

GameLayer::GameLayer() : GameLayer("") {}

GameLayer::GameLayer(const char* className) : className_(className) {
    field("touchPoint", touchPoint);
    field("winSize", winSize);
    field("scaleX", scaleX);
    field("scaleY", scaleY);
}

void GameLayer::readWinSize() {
    winSize = ve::Director::instance().windowSize();
    // The axes scale independently: a 1536 x 1024 window gives scaleX 2 and scaleY 1, so pictures
    // stretch instead of keeping their proportions.
    scaleX = winSize.width / 768.f;
    scaleY = winSize.height / 1024.f;
}

ve::Sprite* GameLayer::addSprite(const char* file, float x, float y, int z) {
    ve::Sprite* s = ve::Sprite::create(file);
    s->setPosition(at(x, y));
    addChild(s, z);
    return s;
}

ve::Vec2 GameLayer::locationOf(const ve::TouchSet& touches) {
    return touches.empty() ? ve::Vec2() : touches.front()->getLocation();
}

void GameLayer::onTouchesBegan(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    touchBegan(touchPoint);
}

void GameLayer::onTouchesMoved(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    touchMoved(touchPoint);
}

void GameLayer::onTouchesEnded(const ve::TouchSet& touches) {
    touchPoint = locationOf(touches);
    touchEnded(touchPoint);
}

void GameLayer::onEnter() {
    temp = 1;
    ve::Layer::onEnter();
}
