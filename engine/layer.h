// Scenes and layers. A Layer can take all-touches input (it then registers as a standard
// handler when it enters the running scene) and back-key input (delivered to every running
// layer that has it on). Menus, panels and sliding strips override the registration to become
// targeted handlers instead.
#pragma once
#include "engine/fields.h"
#include "engine/node.h"
#include "engine/touch.h"

namespace ve {

class Scene : public Node {
public:
    VE_CREATABLE
    static Scene* create();
    const char* typeName() const override { return "Scene"; }

protected:
    Scene();
};

class Layer : public Node, public TouchHandler, public AllTouchesHandler {
public:
    VE_CREATABLE
    static Layer* create();
    const char* typeName() const override { return "Layer"; }
    // The class name shown as the running scene in dumps ("" for plain engine layers).
    virtual const char* sceneClassName() const { return ""; }

    virtual bool init() { return true; }

    void setTouchInput(bool on);
    bool hasTouchInput() const { return touchInput_; }
    void setBackKeyInput(bool on) { backKeyInput_ = on; }
    bool hasBackKeyInput() const { return backKeyInput_; }
    virtual void onBackKey() {}

    // Default: an all-touches handler at priority 0.
    virtual void registerForTouches();
    virtual void unregisterForTouches();
    const Node* touchNode() const override { return this; }

    void onEnter() override;
    void onExit() override;

    // Named fields for dumps, scripts and tests.
    FieldTable& fields() { return fields_; }
    const FieldTable& fields() const { return fields_; }
    template <class T>
    void field(const std::string& name, T& member) { fields_.add(name, member); }

protected:
    Layer();
    ~Layer() override;

    bool touchInput_ = false, backKeyInput_ = false, registered_ = false;
    FieldTable fields_;
};

class ColorLayer : public Layer {
public:
    VE_CREATABLE
    static ColorLayer* create(Rgba c);
    static ColorLayer* create(Rgba c, float w, float h);
    const char* typeName() const override { return "ColorLayer"; }
    bool initColor(Rgba c);
    bool initColor(Rgba c, float w, float h);
    void draw(RenderQueue& q, const Affine& world) override;
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

protected:
    ColorLayer() = default;

    BlendFunc blend_ = BlendFunc{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
};

// The common `create` of a game layer: construct, init, autorelease; null when init fails.
template <class T>
T* createLayer() {
    return makeInitialized<T>([](T& t) { return t.init(); });
}

// The common `scene`: a new scene whose only child is the layer from T::create() (if any).
template <class T>
Scene* sceneWith() {
    Scene* s = Scene::create();
    if (Layer* l = T::create()) s->addChild(l);
    return s;
}

}  // namespace ve
