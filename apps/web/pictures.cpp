#include "apps/web/pictures.h"

#include <emscripten.h>

#include "engine/director.h"
#include "engine/texture.h"

namespace {

// Whether the page is still downloading the file of this picture (web/loader.js).
EM_JS(int, page_awaits, (const char* name), {
    var loader = Module['velvetLoader'];
    return loader && loader.awaits(UTF8ToString(name)) ? 1 : 0;
});

bool settledSinceAsked = false;
std::function<void(const std::string&)> onSettled;

}  // namespace

namespace velvet::web {

bool pageAwaits(const std::string& file) { return page_awaits(file.c_str()) != 0; }

void installLatePictures(std::function<void(const std::string&)> settled) {
    onSettled = std::move(settled);
    ve::TextureCache::instance().setAwaited(pageAwaits);
}

std::vector<std::string> awaitedPicturesInUse() {
    std::vector<std::string> names;
    ve::TextureCache& cache = ve::TextureCache::instance();
    // The cache's own reference alone means no node shows the picture (nor holds it for later).
    for (ve::Texture* t : cache.all())
        if (t->refCount() > 1 && cache.isAwaited(t)) names.push_back(t->name());
    return names;
}

bool picturesChanged() {
    bool changed = settledSinceAsked;
    settledSinceAsked = false;
    return changed;
}

}  // namespace velvet::web

extern "C" {

// The page has written the file `name` into the file system, or has given up on it: a stand-in
// waiting for it takes the file's pixels, or becomes a missing picture (one log line); a music
// track waiting for it starts.
EMSCRIPTEN_KEEPALIVE void velvet_web_picture_settled(const char* name) {
    if (!name) return;
    ve::TextureCache::instance().arrive(name);
    if (onSettled) onSettled(name);
    settledSinceAsked = true;
    ve::Director::instance().redrawNextFrame();
}

}
