// A render texture: an offscreen picture that nodes are drawn into, then shown as a sprite.
// Typical use (a still copy of some layers):
//
//   RenderTexture* rt = RenderTexture::create(768, 1024);
//   rt->setPosition(384, 512);          // its sprite is centred on the node
//   layer->addChild(rt, 2);
//   rt->clear(0, 0, 0, 1);
//   rt->begin();
//   rt->visitNode(background);          // at its current transform, colour and opacity
//   rt->visitNode(face);
//   rt->end();
//
// The picture covers design coordinates (0, 0) to (w, h): nodes land where they are in the
// window. What was captured stays inspectable (which nodes, with which state, and the quads) so
// tests can check a snapshot without pixels; later changes to the nodes do not show until the
// next capture. A GL backend renders the captured quads into a framebuffer object before the
// first frame that shows the picture, and again after a lost context.
#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/render_queue.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace ve {

class RenderTexture : public Node {
public:
    VE_CREATABLE
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    // The sprite showing the picture (a child of this node); set its blend function here.
    Sprite* getSprite() const { return sprite_; }
    Texture* getTexture() const { return texture_.get(); }

    // Replaces the whole content with one colour (components 0..1, straight alpha).
    void clear(float r, float g, float b, float a);
    // Starts a capture; visits draw over what the picture already holds until end().
    void begin();
    // Draws the node and its visible children at their current world transforms.
    void visitNode(Node* node);
    void end();
    bool isCapturing() const { return capturing_; }

    // One node handed to visitNode, with the state it had then. `node` is for identity only.
    struct Captured {
        const Node* node = nullptr;
        std::string type, picture;
        Vec2 position;
        float scaleX = 1, scaleY = 1, rotation = 0;
        Rgb color;
        uint8_t opacity = 255;
        bool visible = true;
    };
    // Everything drawn since the last clear(), in order.
    const std::vector<Captured>& captured() const { return captured_; }
    const std::vector<Quad>& capturedQuads() const { return quads_; }
    bool isCaptured(const Node* n) const;
    bool hasClearColor() const { return cleared_; }
    RgbaF clearColor() const { return clearColor_; }
    // Bumped by every clear() and end(): a backend re-renders when it changes.
    unsigned contentVersion() const { return version_; }

    // The render texture whose picture this is, or null (for backends).
    static RenderTexture* forTexture(const Texture* t);

protected:
    RenderTexture(int w, int h);

private:
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;
    bool capturing_ = false, cleared_ = false;
    RgbaF clearColor_;
    unsigned version_ = 0;
    std::vector<Captured> captured_;
    std::vector<Quad> quads_;
    std::vector<RefPtr<Texture>> keep_;  // the pictures the quads draw stay alive with them
};

}  // namespace ve
