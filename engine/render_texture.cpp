#include "engine/render_texture.h"

#include <algorithm>
#include <unordered_map>

#include "engine/log.h"

namespace ve {
namespace {
std::unordered_map<const Texture*, RenderTexture*>& registry() {
    static auto* m = new std::unordered_map<const Texture*, RenderTexture*>();
    return *m;
}
}  // namespace

RenderTexture::RenderTexture(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    texture_ = Texture::create("rendertexture", w, h);
    registry()[texture_.get()] = this;
    sprite_ = Sprite::createFromTexture(texture_.get());
    addChild(sprite_);
}

RenderTexture::~RenderTexture() { registry().erase(texture_.get()); }

RenderTexture* RenderTexture::create(int width, int height) { return makeAutoreleased<RenderTexture>(width, height); }

RenderTexture* RenderTexture::forTexture(const Texture* t) {
    auto it = registry().find(t);
    return it == registry().end() ? nullptr : it->second;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    auto c01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    clearColor_ = {c01(r), c01(g), c01(b), c01(a)};
    cleared_ = true;
    texture_->setOpaque(clearColor_.a >= 1.0f);
    captured_.clear();
    quads_.clear();
    keep_.clear();
    ++version_;
    ++texture_->generation;  // frames showing the picture are no longer the frames drawn before
}

void RenderTexture::begin() {
    if (capturing_) logAs(LogLevel::Warning, LogCategory::Engine, "render texture: begin() while a capture is open; continuing it");
    capturing_ = true;
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!capturing_) {
        logAs(LogLevel::Warning, LogCategory::Engine, "render texture: visitNode() outside begin()/end() is ignored");
        return;
    }
    Captured c;
    c.node = node;
    c.type = node->typeName();
    if (auto* s = dynamic_cast<Sprite*>(node)) c.picture = s->pictureName();
    c.position = node->getPosition();
    c.scaleX = node->getScaleX();
    c.scaleY = node->getScaleY();
    c.rotation = node->getRotation();
    c.color = node->getColor();
    c.opacity = node->getOpacity();
    c.visible = node->isVisible();
    captured_.push_back(std::move(c));

    RenderQueue q;
    q.setBounds(Rect(0, 0, float(texture_->pixelWidth()), float(texture_->pixelHeight())));
    Node* parent = node->getParent();
    // The picture is never drawn into itself, so while it is being drawn into, its own sprite
    // (when the visited nodes hold it) must not count as an opaque cover over what came before.
    const bool opaque = texture_->isOpaque();
    texture_->setOpaque(false);
    const Affine toWorld = parent ? parent->toWorldTransform() : Affine::identity();
    node->visit(q, toWorld);
    if (!q.unmeasured().empty()) {
        // Pictures drawn here for the first time are decoded now, so the capture holds them cut
        // to their visible parts as a later capture would.
        TextureCache::instance().preparePixels(q.unmeasured());
        q.clear();
        node->visit(q, toWorld);
    }
    texture_->setOpaque(opaque);
    for (const Quad& quad : q.quads()) {
        quads_.push_back(quad);
        // On an opaque picture, a quad blended over what is there (or added to it) leaves every
        // pixel opaque; other blends may not.
        const BlendFunc b = quad.blend;
        const bool keepsOpaque = (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha) &&
                                 (b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha);
        if (!keepsOpaque && quad.texture != texture_.get()) texture_->setOpaque(false);
        if (quad.texture && std::none_of(keep_.begin(), keep_.end(), [&](const RefPtr<Texture>& t) { return t.get() == quad.texture; }))
            keep_.emplace_back(quad.texture);
    }
}

void RenderTexture::end() {
    if (!capturing_) return;
    capturing_ = false;
    ++version_;
    ++texture_->generation;
}

bool RenderTexture::isCaptured(const Node* n) const {
    return std::any_of(captured_.begin(), captured_.end(), [&](const Captured& c) { return c.node == n; });
}

}  // namespace ve
