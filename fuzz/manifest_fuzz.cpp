// Stand-in manifests are outside input (an asset folder's standins/*.txt). Whatever the text: no
// crash and no number out of bounds in what is kept, never more pictures than the bound, and
// the stand-in of every kept entry small enough to draw here is drawn at its own size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/standins.h"
#ifdef VELVET_HAVE_PICTURES
#include "platform/pictures/pictures.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        ve::setLogSink(nullptr);
        return true;
    }();
    (void)quiet;
    ve::StandInManifest m;
    m.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (m.entries().size() > ve::StandInManifest::kMaxEntries) __builtin_trap();
    int drawn = 0;
    for (const auto& [name, e] : m.entries()) {
        const int side = ve::StandInManifest::kMaxSide;
        if (name != e.name || e.width < 1 || e.height < 1 || e.width > side || e.height > side) __builtin_trap();
        for (int v : {e.rx, e.ry, e.rw, e.rh})
            if (std::abs(v) > side) __builtin_trap();
#ifdef VELVET_HAVE_PICTURES
        if (drawn < 4 && int64_t(e.width) * e.height <= 128 * 128) {
            ++drawn;
            ve::Image img = ve::pictures::drawStandIn(e);
            if (img.width != e.width || img.height != e.height || img.rgba.size() != size_t(e.width) * size_t(e.height) * 4)
                __builtin_trap();
        }
#endif
    }
    (void)drawn;
    return 0;
}
