// Inside platform/pictures: the pixel helpers the decoder, the text and the stand-ins share.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/texture.h"

namespace ve::pictures {

// A transparent w x h picture (a negative side counts as 0).
Image blank(int w, int h);

// Source-over of a straight colour with coverage `cov` (0..1) onto a premultiplied pixel.
inline void blendPixel(uint8_t* px, float r, float g, float b, float a, float cov) {
    float sa = a * cov;
    if (sa <= 0) return;
    float inv = 1.0f - sa;
    px[0] = uint8_t(std::lround(std::min(255.0f, r * sa * 255.0f + px[0] * inv)));
    px[1] = uint8_t(std::lround(std::min(255.0f, g * sa * 255.0f + px[1] * inv)));
    px[2] = uint8_t(std::lround(std::min(255.0f, b * sa * 255.0f + px[2] * inv)));
    px[3] = uint8_t(std::lround(std::min(255.0f, sa * 255.0f + px[3] * inv)));
}

// Straight RGBA to premultiplied, in place.
void premultiply(Image& img);

}  // namespace ve::pictures
