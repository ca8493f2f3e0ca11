#include "assets.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "engine/standins.h"
#include "engine/texture.h"

namespace host {

namespace fs = std::filesystem;

std::vector<std::string> assetsAboveExecutable() {
    std::vector<std::string> found;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return found;
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "assets";
        // Inserting at the front while walking upwards leaves the outermost folder first. With the
        // error_code form an unreadable folder counts as absent instead of throwing.
        if (fs::is_directory(candidate / "standins", ec)) found.insert(found.begin(), candidate.string());
        // The root is its own parent, so without this the loop would not end.
        if (dir == dir.root_path()) break;
    }
    return found;
}

std::vector<std::string> applyAssets(std::vector<std::string> dirs) {
    if (!dirs.empty()) {
        ve::TextureCache::instance().setSearchPaths(dirs);
        for (const auto& d : dirs) ve::StandInManifest::instance().loadDirectory(d + "/standins");
        return dirs;
    }
    dirs = assetsAboveExecutable();
    if (dirs.empty()) {
        ve::logAs(ve::LogLevel::Warning, ve::LogCategory::Pictures,
                  "no assets/ folder next to or above this program: pictures show as plain placeholders "
                  "(give --assets DIR)");
        return dirs;
    }
    ve::TextureCache::instance().setSearchPaths(dirs);
    ve::StandInManifest::instance().loadDirectory(dirs.front() + "/standins");
    return dirs;
}

}  // namespace host
