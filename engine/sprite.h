// Sprites draw a picture from the texture cache. Content size = picture size. Swapping the
// texture keeps the texture rectangle (and so the size); a display frame (used by frame
// animations) replaces the whole picture and resizes the sprite.
#pragma once
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace ve {

class Sprite : public Node {
public:
    VE_CREATABLE
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createFromTexture(Texture* tex);
    const char* typeName() const override { return "Sprite"; }

    void setTexture(Texture* tex);        // keeps the texture rectangle
    Texture* getTexture() const { return texture_.get(); }
    void showPicture(Texture* tex);   // whole picture, resizes
    void setTextureRect(Rect r);
    Rect getTextureRect() const { return textureRect_; }
    // File name of the current picture ("" when none).
    std::string pictureName() const;

    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(RenderQueue& q, const Affine& world) override;

protected:
    Sprite();
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace ve
