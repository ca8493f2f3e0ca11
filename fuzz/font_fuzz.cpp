// Font files are outside input (a fonts/ folder in an asset folder). Whatever the bytes: the
// checks refuse them with a reason or the font draws text, with no read past the bytes, no
// crash and a picture of the size it says.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifdef VELVET_HAVE_PICTURES
#include "platform/pictures/pictures.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef VELVET_HAVE_PICTURES
    const std::vector<unsigned char> bytes(data, data + size);
    std::string why;
    const bool ok = ve::pictures::checkFont(bytes, &why);
    if (ok != why.empty()) __builtin_trap();
    ve::Image img;
    // Letters, digits, accents, a code point past the first plane and one the font surely lacks.
    const std::string text = "AB ab\nVelvet 0129 \xc3\xa9\xc3\xb1 \xf0\x9f\x98\x80 \xef\xbf\xbf";
    const bool drew = ve::pictures::rasterizeTextWithFont(bytes, text, 24, img, &why);
    if (drew != ok) __builtin_trap();
    if (drew && (img.width < 1 || img.height < 1 || img.width > 4096 || img.height > 4096 ||
                 img.rgba.size() != size_t(img.width) * size_t(img.height) * 4))
        __builtin_trap();
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
