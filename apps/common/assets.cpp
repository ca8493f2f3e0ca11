#include "assets.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/standins.h"
#include "engine/texture.h"

namespace host {

namespace fs = std::filesystem;

std::string assetsBesideExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate / "standins", ec)) return candidate.string();
        if (dir == dir.root_path()) break;
    }
    return "";
}

std::vector<std::string> applyAssets(std::vector<std::string> dirs) {
    if (dirs.empty()) {
        if (std::string found = assetsBesideExecutable(); !found.empty()) dirs.push_back(std::move(found));
        else std::fprintf(stderr, "no assets/ folder next to or above this program: pictures show as plain placeholders (give --assets DIR)\n");
    }
    ve::TextureCache::instance().setSearchPaths(dirs);
    for (const auto& d : dirs) ve::StandInManifest::instance().loadDirectory(d + "/standins");
    return dirs;
}

}  // namespace host
