#include "engine/layer.h"

#include "engine/director.h"
#include "engine/render_queue.h"

namespace ve {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::instance().getWinSize();
}
Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::instance().getWinSize();
}
Layer::~Layer() { unregisterWithTouchDispatcher(); }
Layer* Layer::create() { return createLayer<Layer>(); }

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (running_) {
        if (on) registerWithTouchDispatcher(); else unregisterWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addStandardDelegate(this, 0);
    registered_ = true;
}

void Layer::unregisterWithTouchDispatcher() {
    if (!registered_) return;
    auto& d = Director::instance().touchDispatcher();
    d.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    d.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    registered_ = false;
}

void Layer::onEnter() {
    // The layer registers before its children, so children (menus) register after it.
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterWithTouchDispatcher();
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B c) {
    auto* l = new LayerColor();
    if (l->initWithColor(c)) { l->autorelease(); return l; }
    delete l;
    return nullptr;
}
LayerColor* LayerColor::create(Color4B c, float w, float h) {
    auto* l = new LayerColor();
    if (l->initWithColor(c, w, h)) { l->autorelease(); return l; }
    delete l;
    return nullptr;
}
bool LayerColor::initWithColor(Color4B c) {
    Size s = Director::instance().getWinSize();
    return initWithColor(c, s.width, s.height);
}
bool LayerColor::initWithColor(Color4B c, float w, float h) {
    color_ = {c.r, c.g, c.b};
    opacity_ = c.a;
    contentSize_ = {w, h};
    return Layer::init();
}

void LayerColor::draw(RenderQueue& q, const Affine& world) {
    if (opacity_ == 0) return;
    Quad quad;
    quad.world = world;
    quad.w = contentSize_.width;
    quad.h = contentSize_.height;
    quad.color = {color_.r, color_.g, color_.b, opacity_};
    quad.blend = blend_;
    quad.node = this;
    q.add(quad);
}

}  // namespace ve
