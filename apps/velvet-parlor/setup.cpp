#include "setup.h"

#include <cstdio>
#include <fstream>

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
    if (dirs.empty()) dirs.push_back(VELVET_SOURCE_DIR "/assets");
    ve::TextureCache::instance().setSearchPaths(dirs);
    for (const auto& d : dirs) ve::StandInManifest::instance().loadDirectory(d + "/standins");
    return dirs;
}

void installPictureSupport() {
#ifdef VELVET_HAVE_GLES2
    ve::gles2::installImageProvider();
#endif
}

bool writeDump(const std::string& target, FILE* out) {
    std::string d = play::stateDump();
    if (target == "-") {
        std::fwrite(d.data(), 1, d.size(), out);
        return std::fflush(out) == 0;
    }
    std::ofstream f(target, std::ios::binary | std::ios::trunc);
    f << d;
    f.close();
    if (!f) ve::desktop::note("cannot write the dump to %s", target.c_str());
    return bool(f);
}

void settleHttp() {
    ve::HttpClient& http = ve::HttpClient::instance();
    if (http.pending() == 0) return;
    const ve::HttpLimits& l = http.limits();
    http.waitIdle(double(l.connectTimeoutSeconds + l.totalTimeoutSeconds) + 1.0);
    http.dispatchResponses();
}

}  // namespace parlor
