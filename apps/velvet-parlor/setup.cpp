#include "setup.h"

#include <cstdio>
#include <filesystem>

#include "engine/http.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "platform/desktop/diag.h"
#include "state.h"
#ifdef VELVET_HAVE_GLES2
#include "platform/gles2/image_provider.h"
#endif

namespace parlor {

std::vector<std::string> applyAssets(std::vector<std::string> dirs) {
    const bool byDefault = dirs.empty();
    if (byDefault) dirs.push_back(VELVET_SOURCE_DIR "/assets");
    for (const auto& d : dirs) ve::StandInManifest::instance().loadDirectory(d + "/standins");
    // By default the pictures the build drew come after assets/, so a real picture there wins;
    // absent when the build had no rasteriser. Their copy of the manifests is not read.
    std::error_code ec;
    if (byDefault && std::filesystem::is_directory(VELVET_ART_DIR, ec)) dirs.push_back(VELVET_ART_DIR);
    ve::TextureCache::instance().setSearchPaths(dirs);
    return dirs;
}

void installPictureSupport() {
#ifdef VELVET_HAVE_GLES2
    ve::gles2::installImageProvider();
#endif
}

bool writeDump(const std::string& target, FILE* out) {
    std::string why;
    if (play::writeDump(target, out, why)) return true;
    ve::desktop::note("%s", why.c_str());
    return false;
}

void settleHttp() {
    ve::HttpClient& http = ve::HttpClient::instance();
    if (http.pending() == 0) return;
    const ve::HttpLimits& l = http.limits();
    http.waitIdle(double(l.connectTimeoutSeconds + l.totalTimeoutSeconds) + 1.0);
    http.dispatchResponses();
}

}  // namespace parlor
