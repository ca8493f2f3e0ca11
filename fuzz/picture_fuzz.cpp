// Picture files are outside input (real art dropped into an asset folder). Whatever the bytes:
// no crash, no pixel buffer beyond the largest side, and the texture cache either accepts the
// picture at its decoded size or gives it its stand-in, always with pixels that match its size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/texture.h"
#ifdef VELVET_HAVE_PICTURES
#include "platform/pictures/pictures.h"
#endif

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / ("velvet_picture_fuzz_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        ve::setLogSink(nullptr);
#ifdef VELVET_HAVE_PICTURES
        ve::pictures::installImageProvider();
        // Stand-ins are not what is fuzzed here: a plain box keeps the runs on decoding.
        ve::ImageProvider p = ve::TextureCache::instance().imageProvider();
        p.drawStandIn = [](const std::string&, int w, int h) {
            ve::Image img;
            img.width = w;
            img.height = h;
            img.rgba.assign(size_t(w) * size_t(h) * 4, 128);
            return img;
        };
        ve::TextureCache::instance().setImageProvider(p);
#endif
        ve::TextureCache::instance().setSearchPaths({d});
        return d;
    }();
    return dir;
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Damaged CRCs are refused before the decoder runs, so most mutations would stop there: for half
// of the inputs (those of even length) every chunk that lies inside the file gets its right CRC,
// and the decoder itself is fuzzed.
void repairCrcs(std::string& bytes) {
    if (bytes.size() % 2) return;
    auto be = [&](size_t o) {
        return uint32_t(uint8_t(bytes[o])) << 24 | uint32_t(uint8_t(bytes[o + 1])) << 16 | uint32_t(uint8_t(bytes[o + 2])) << 8 |
               uint8_t(bytes[o + 3]);
    };
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t len = be(at);
        if (len > bytes.size() - at - 12) break;
        const uint32_t crc = crc32(reinterpret_cast<const uint8_t*>(bytes.data()) + at + 4, len + 4);
        for (int k = 0; k < 4; ++k) bytes[at + 8 + len + size_t(k)] = char(crc >> (24 - 8 * k));
        at += 12 + len;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder() + "/fuzz.png";
    {
        std::string bytes(reinterpret_cast<const char*>(data), size);
        repairCrcs(bytes);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }
#ifdef VELVET_HAVE_PICTURES
    ve::Image img;
    std::string why;
    if (ve::pictures::decodeImageFile(path, img, &why)) {
        if (img.width < 1 || img.height < 1 || img.width > ve::TextureCache::kMaxSide ||
            img.height > ve::TextureCache::kMaxSide || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
            __builtin_trap();
    } else if (why.empty() || !img.rgba.empty()) {
        __builtin_trap();
    }
#endif
    ve::TextureCache& cache = ve::TextureCache::instance();
    cache.removeAll();
    ve::Texture* t = cache.load("fuzz.png");
    if (!t || t->pixelWidth() < 1 || t->pixelHeight() < 1 || t->pixelWidth() > ve::TextureCache::kMaxSide ||
        t->pixelHeight() > ve::TextureCache::kMaxSide)
        __builtin_trap();
    const ve::Image& pixels = t->image();
    if (pixels.width != t->pixelWidth() || pixels.height != t->pixelHeight() ||
        pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4)
        __builtin_trap();
    cache.removeAll();
    ve::AutoreleasePool::instance().drain();  // what a frame's end does
    return 0;
}
