/*
 * Gives scenes and layers the window's size and ties touch input to the running state. Switching
 * input on registers at once in a running layer; otherwise onEnter does it, and onExit takes it
 * back. Subclasses override the registration to change the kind of handler, and registered_ tells
 * the removal whether there is anything to undo. A colour layer draws one flat quad of its own
 * size.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/render_queue.h"

namespace ve {

Scene::Scene() {
    // The position names the bottom-left corner, while the centre stays the pivot for scaling and
    // rotation.
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::instance().windowSize();
}
Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::instance().windowSize();
}
// Virtual calls in a destructor stop at this class, so Layer's own version runs even for a
// subclass.
Layer::~Layer() { unregisterForTouches(); }
Layer* Layer::create() { return createLayer<Layer>(); }

void Layer::setTouchInput(bool on) {
    if (touchInput_ == on) return;
    touchInput_ = on;
    if (running_) {
        if (on) registerForTouches(); else unregisterForTouches();
    }
}

void Layer::registerForTouches() {
    Director::instance().touchRouter().addAllTouchesHandler(this, 0);
    registered_ = true;
}

void Layer::unregisterForTouches() {
    if (!registered_) return;
    auto& d = Director::instance().touchRouter();
    // Both kinds are removed because a subclass such as Menu registers as a targeted handler.
    d.removeHandler(static_cast<AllTouchesHandler*>(this));
    d.removeHandler(static_cast<TouchHandler*>(this));
    registered_ = false;
}

void Layer::onEnter() {
    // The layer registers before its children, so children (menus) register after it.
    if (touchInput_) registerForTouches();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchInput_) unregisterForTouches();
    Node::onExit();
}

ColorLayer* ColorLayer::create(Rgba c) {
    return makeInitialized<ColorLayer>([&](ColorLayer& l) { return l.initColor(c); });
}
ColorLayer* ColorLayer::create(Rgba c, float w, float h) {
    return makeInitialized<ColorLayer>([&](ColorLayer& l) { return l.initColor(c, w, h); });
}
bool ColorLayer::initColor(Rgba c) {
    Size s = Director::instance().windowSize();
    return initColor(c, s.width, s.height);
}
bool ColorLayer::initColor(Rgba c, float w, float h) {
    color_ = {c.r, c.g, c.b};
    // Alpha is kept as the node's opacity, and draw puts it back into the quad's colour.
    opacity_ = c.a;
    contentSize_ = {w, h};
    return Layer::init();
}

void ColorLayer::draw(RenderQueue& q, const Affine& world) {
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
