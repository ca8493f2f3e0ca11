// What a frame draws, independent of any graphics API: visiting the running scene emits
// textured quads in draw order. Backends (GLES2, the counting null renderer) consume it.
#pragma once
#include <vector>

#include "engine/base.h"

namespace ve {

class Texture;
class Node;

struct Quad {
    Texture* texture = nullptr;  // null: a solid colour (colour layers)
    Affine world;                  // maps (0..w, 0..h) quad space to world (design) space
    float w = 0, h = 0;
    Rect uv;                       // part of the texture, in texture pixels (origin top left)
    Rgba color{255, 255, 255, 255};  // tint and opacity, multiplied into the picture
    BlendFunc blend = BlendFunc::premultiplied();
    bool flipX = false, flipY = false;
    const Node* node = nullptr;
};

class RenderQueue {
public:
    void clear() { quads_.clear(); }
    void add(const Quad& q) { quads_.push_back(q); }
    const std::vector<Quad>& quads() const { return quads_; }
    // Consecutive quads that share texture and blend function form one draw call.
    unsigned drawCalls() const;
    // Area the quads cover on a window of the given design size, clipped to it.
    double coveredPixels(Size window) const;

private:
    std::vector<Quad> quads_;
};

}  // namespace ve
