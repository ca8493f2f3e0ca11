// What a frame draws, independent of any graphics API: visiting the running scene emits
// textured quads in draw order. Backends (GLES2, the counting null renderer) consume it.
//
// The queue is meant to be kept and refilled every frame: clear() keeps its storage, so a scene
// that does not grow costs no allocation per frame. With bounds set (the director sets the
// window), quads wholly outside them are dropped as they arrive, and covered pixels are counted
// inside them. While filling, the queue keeps its statistics and a signature of everything a
// renderer would draw, so the frame's figures and "is this the frame drawn last time?" cost
// nothing extra.
#pragma once
#include <cstdint>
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
    void clear();
    void reserve(size_t quads) { quads_.reserve(quads); }

    void setBounds(const Rect& r) { bounds_ = r; bounded_ = true; }
    void clearBounds() { bounded_ = false; }
    bool hasBounds() const { return bounded_; }
    const Rect& bounds() const { return bounds_; }
    // False when a world-space box lies wholly outside the bounds: whatever it holds would be
    // dropped, so there is no need to build its quads.
    bool mayShow(const Rect& worldBox) const {
        return !bounded_ || !(worldBox.maxX() < bounds_.minX() || worldBox.minX() > bounds_.maxX() ||
                              worldBox.maxY() < bounds_.minY() || worldBox.minY() > bounds_.maxY());
    }

    // Adds a quad. A textured quad is first cut down to the part of its picture that can show
    // (pictures know their fully transparent margins); a quad that shows nothing of its picture
    // or lies wholly outside the bounds is not kept.
    void add(const Quad& q);
    // Pictures of kept quads whose margins are not known yet (files never decoded): their quads
    // are kept whole. Whoever fills the queue decodes them and fills it again, so that a frame
    // covers the same whether or not it is the first to show a picture.
    const std::vector<Texture*>& unmeasured() const { return unmeasured_; }
    const std::vector<Quad>& quads() const { return quads_; }
    // Consecutive quads that share texture and blend function form one draw call.
    unsigned drawCalls() const { return drawCalls_; }
    // Area the quads cover inside the bounds (every quad's whole area without bounds).
    double coveredPixels() const { return covered_; }
    // Area the quads cover on a window of the given design size, clipped to it.
    double coveredPixels(Size window) const;
    // Equal signatures: the same quads, pictures (and their pixel versions), in the same order.
    uint64_t signature() const { return hash_; }

private:
    void keep(const Quad& q, float x0, float y0, float x1, float y1);
    std::vector<Quad> quads_;
    std::vector<Texture*> unmeasured_;
    Rect bounds_;
    bool bounded_ = false;
    unsigned drawCalls_ = 0;
    double covered_ = 0;
    uint64_t hash_ = kHashStart;
    static constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;
};

}  // namespace ve
