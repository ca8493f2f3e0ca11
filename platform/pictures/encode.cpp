// Writing pictures: straight-alpha PNG files and JPEG in memory (stb_image_write).
#include "platform/pictures/encode.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/output_file.h"
#include "platform/pictures/pictures.h"

// The PNG and JPEG encoders' implementation stays private to this file, so another part of the
// program that brings its own copy of stb does not clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define VE_STB_HEADER <stb/stb_image_write.h>
#include "platform/pictures/stb.h"

namespace ve::pictures {
namespace {

void writeToVector(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<unsigned char>*>(ctx);
    auto* p = static_cast<unsigned char*>(data);
    v->insert(v->end(), p, p + size);
}

}  // namespace

unsigned chunkCrc(const unsigned char* bytes, int len) { return stbiw__crc32(const_cast<unsigned char*>(bytes), len); }

bool encodeJpeg(const Image& img, int quality, std::vector<unsigned char>& out, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
        if (error) *error = "empty or malformed image";
        return false;
    }
    out.clear();
    if (!stbi_write_jpg_to_func(writeToVector, &out, img.width, img.height, 4, img.rgba.data(), quality)) {
        if (error) *error = "JPEG encoding failed";
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const Image& img, std::string* error) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) {
        if (error) *error = "empty or malformed image";
        return false;
    }
    std::vector<uint8_t> straight = img.rgba;
    for (size_t i = 0; i < straight.size(); i += 4) {
        unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) straight[i + c] = uint8_t(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(writeToVector, &png, img.width, img.height, 4, straight.data(), img.width * 4)) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    // Written aside and renamed: a picture cut short by a full disk never takes the name.
    std::string why;
    if (ve::writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), why))
        return true;
    if (error) *error = why;
    return false;
}

}  // namespace ve::pictures
