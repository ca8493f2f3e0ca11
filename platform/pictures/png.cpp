// Reading picture files: PNG only, every chunk and palette index checked before stb_image decodes.
#include "platform/pictures/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files.h"
#include "engine/texture.h"
#include "platform/pictures/encode.h"
#include "platform/pictures/pixels.h"

// The PNG decoder's implementation stays private to this file, so another part of the program
// that brings its own copy of stb does not clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  // every picture of the game is a PNG; the JPEG decoder only widened what a bad file can reach
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096
#define VE_STB_HEADER <stb/stb_image.h>
#include "platform/pictures/stb.h"

namespace ve::pictures {
namespace {

static_assert(STBI_MAX_DIMENSIONS == TextureCache::kMaxSide, "decoder and cache must agree on the largest side");

// A picture file larger than this is refused before it is read.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why) {
    std::string reason;
    if (readRegularFile(path, kMaxFileBytes, bytes, &reason)) return true;
    if (why) *why = reason.rfind("larger than", 0) == 0 ? "file too large" : reason;
    return false;
}

// Palette pictures: the decoder looks every pixel's index up in a palette of 256 entries of which
// only the file's own are set, so an index past them would show whatever the memory held. The
// pixel data is inflated and unfiltered here to find such an index before the decoder runs.
bool paletteIndicesFit(const std::vector<unsigned char>& idat, uint32_t width, uint32_t height, int depth,
                       bool interlaced, size_t paletteEntries, std::string* why) {
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return true;  // the decoder refuses these itself
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    struct Pass { uint32_t w, h; };
    std::vector<Pass> passes;
    if (!interlaced) {
        passes.push_back({width, height});
    } else {
        for (int p = 0; p < 7; ++p) {
            uint32_t w = width > uint32_t(x0[p]) ? (width - uint32_t(x0[p]) + uint32_t(dx[p]) - 1) / uint32_t(dx[p]) : 0;
            uint32_t h = height > uint32_t(y0[p]) ? (height - uint32_t(y0[p]) + uint32_t(dy[p]) - 1) / uint32_t(dy[p]) : 0;
            if (w && h) passes.push_back({w, h});
        }
    }
    size_t needed = 0;
    for (const Pass& p : passes) needed += size_t(p.h) * (1 + (size_t(p.w) * size_t(depth) + 7) / 8);
    if (idat.empty() || idat.size() > size_t(INT32_MAX)) return true;  // the decoder refuses these itself
    int got = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> raw(
        reinterpret_cast<unsigned char*>(stbi_zlib_decode_malloc_guesssize(reinterpret_cast<const char*>(idat.data()),
                                                                            int(idat.size()), int(std::min<size_t>(needed, INT32_MAX)), &got)),
        stbi_image_free);
    if (!raw || size_t(got) < needed) return true;  // broken or short pixel data: the decoder refuses it
    const unsigned char* in = raw.get();
    std::vector<unsigned char> prev, row;
    for (const Pass& p : passes) {
        const size_t stride = (size_t(p.w) * size_t(depth) + 7) / 8;
        prev.assign(stride, 0);
        row.resize(stride);
        for (uint32_t y = 0; y < p.h; ++y) {
            const unsigned filter = *in++;
            for (size_t i = 0; i < stride; ++i) {
                const unsigned a = i ? row[i - 1] : 0, b = prev[i], c = i ? prev[i - 1] : 0;
                unsigned v = in[i];
                switch (filter) {
                    case 0: break;
                    case 1: v += a; break;
                    case 2: v += b; break;
                    case 3: v += (a + b) / 2; break;
                    case 4: {
                        const int pa = std::abs(int(b) - int(c)), pb = std::abs(int(a) - int(c)), pc = std::abs(int(a + b) - 2 * int(c));
                        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                        break;
                    }
                    default: return true;  // an unknown filter: the decoder refuses the file
                }
                row[i] = uint8_t(v);
            }
            in += stride;
            for (uint32_t x = 0; x < p.w; ++x) {
                const size_t bit = size_t(x) * size_t(depth);
                const unsigned index = (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
                if (index >= paletteEntries) {
                    if (why) *why = "corrupt (a pixel's colour index " + std::to_string(index) + " is past its palette of " +
                                    std::to_string(paletteEntries) + ")";
                    return false;
                }
            }
            std::swap(prev, row);
            row.resize(stride);
        }
    }
    return true;
}

}  // namespace

bool decodeImageFile(const std::string& path, Image& out, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, why)) return false;
    if (bytes.size() > size_t(INT32_MAX)) {
        if (why) *why = "file too large";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // The header alone first: an absurd claimed size is refused before any pixel buffer exists.
    bool isPng = false;
    int headerW = 0, headerH = 0;
    std::string headerWhy;
    const bool sized = pngHeader(bytes.data(), bytes.size(), headerW, headerH, &headerWhy, &isPng);
    if (isPng && !sized) {
        if (why) *why = headerWhy;
        return false;
    }
    if (isPng) {
        auto be = [&](size_t o) {
            return (uint32_t(bytes[o]) << 24) | (uint32_t(bytes[o + 1]) << 16) | (uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
        };
        const uint32_t W = uint32_t(headerW), H = uint32_t(headerH);
        // The decoder reserves memory for a chunk's claimed length before it reads the chunk, so
        // a few corrupt bytes could ask for gigabytes: every chunk must lie inside the file. The
        // decoder does not check the chunks' CRCs either; a damaged file is refused here.
        const bool palette = bytes.size() >= 33 && bytes[25] == 3;
        size_t paletteEntries = 0;
        std::vector<unsigned char> idat;  // a palette picture's pixel data, for the index check
        for (size_t at = 8; at + 8 <= bytes.size();) {
            size_t len = be(at), room = bytes.size() - at - 8;
            if (len > room || room - len < 4) {
                if (why) *why = "truncated or corrupt (a chunk runs past the end of the file)";
                return false;
            }
            bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
            at += 12 + len;
            if (end) break;
        }
        for (size_t at = 8; at + 12 <= bytes.size();) {  // every chunk now known to lie inside the file
            const size_t len = be(at);
            const unsigned char* type = &bytes[at + 4];
            if (chunkCrc(type, int(len + 4)) != be(at + 8 + len)) {
                if (why) *why = "corrupt (a chunk fails its CRC check)";
                return false;
            }
            if (palette && std::memcmp(type, "PLTE", 4) == 0) paletteEntries = len / 3;
            if (palette && std::memcmp(type, "IDAT", 4) == 0) idat.insert(idat.end(), type + 4, type + 4 + len);
            at += 12 + len;
            if (std::memcmp(type, "IEND", 4) == 0) break;
        }
        if (palette && !paletteIndicesFit(idat, W, H, bytes[24], bytes[28] == 1, paletteEntries, why)) return false;
    }
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) {
        if (why) *why = bytes.size() < 33 ? "truncated" : "not a picture";
        return false;
    }
    if (w <= 0 || h <= 0 || w > TextureCache::kMaxSide || h > TextureCache::kMaxSide) {
        if (why) *why = "absurd size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    int n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        if (why) *why = std::string("truncated or corrupt (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    premultiply(out);
    return true;
}

}  // namespace ve::pictures
