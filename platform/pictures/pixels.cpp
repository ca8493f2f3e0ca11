/*
 * Makes cleared pictures and converts straight RGBA to premultiplied in place.
 */
#include "platform/pictures/pixels.h"

namespace ve::pictures {

Image blank(int w, int h) {
    Image img;
    img.width = std::max(0, w);
    img.height = std::max(0, h);
    img.rgba.assign(size_t(img.width) * size_t(img.height) * 4, 0);
    return img;
}

void premultiply(Image& img) {
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        unsigned a = img.rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, not 100.
        for (int c = 0; c < 3; ++c) img.rgba[i + c] = uint8_t((img.rgba[i + c] * a + 127) / 255);
    }
}

}  // namespace ve::pictures
