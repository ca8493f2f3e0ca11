// Pictures made in memory for the picture tests: transparent but for one opaque block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/texture.h"

// A w x h picture, transparent but for an opaque block of bw x bh pixels whose top-left pixel is
// (bx, by) (origin top left), each pixel of it coloured by `colour(x, y)`.
inline ve::Image blockPicture(int w, int h, int bx, int by, int bw, int bh,
                              const std::function<ve::Rgba(int x, int y)>& colour) {
    ve::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) {
            const ve::Rgba c = colour(x, y);
            uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return img;
}
