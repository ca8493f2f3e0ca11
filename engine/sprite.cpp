/*
 * Keeps a picture together with the rectangle of it to show, and gives the render queue at most
 * one quad per draw() call. Setting the rectangle also sets the content size, which becomes the
 * quad's size.
 */
#include "engine/sprite.h"

#include "engine/render_queue.h"

namespace ve {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createFromTexture(TextureCache::instance().load(file));
}

Sprite* Sprite::createFromTexture(Texture* tex) {
    Sprite* s = create();
    s->showPicture(tex);
    return s;
}

// A 64x64 rectangle still picks 64x64 pixels after a 128x128 picture is swapped in.
void Sprite::setTexture(Texture* tex) { texture_ = tex; }

void Sprite::showPicture(Texture* tex) {
    texture_ = tex;
    Size sz = tex ? tex->getContentSize() : Size();
    setTextureRect(Rect(0, 0, sz.width, sz.height));
}

void Sprite::setTextureRect(Rect r) {
    textureRect_ = r;
    setContentSize(r.size);
}

std::string Sprite::pictureName() const { return texture_ ? texture_->name() : std::string(); }

void Sprite::draw(RenderQueue& q, const Affine& world) {
    if (!texture_ || opacity_ == 0) return;
    Quad quad;
    quad.texture = texture_.get();
    quad.world = world;
    // Taken from the content size, not the rectangle, so a differing content size stretches the
    // picture.
    quad.w = contentSize_.width;
    quad.h = contentSize_.height;
    quad.uv = textureRect_;
    quad.color = {color_.r, color_.g, color_.b, opacity_};
    quad.blend = blend_;
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    quad.node = this;
    q.add(quad);
}

}  // namespace ve
