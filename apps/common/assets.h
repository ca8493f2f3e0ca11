// Where a host finds the game's pictures, sounds and stand-in manifests: the folders given on its
// command line, else the first `assets/` folder next to or above the executable (an installed game
// keeps it beside the binary; a build tree finds the source tree's above build/<preset>/bin).
#pragma once
#include <string>
#include <vector>

namespace host {

// The `assets/` folder next to or above the running executable that holds a stand-in manifest
// folder (assets/standins), or "" when there is none.
std::string assetsBesideExecutable();
// Puts the folders in use (the given ones, else the one beside the executable) on the picture
// search path and loads the stand-in manifests of each DIR/standins. Returns the folders in use;
// empty when none was given and none was found (pictures then draw as plain placeholders).
std::vector<std::string> applyAssets(std::vector<std::string> dirs);

}  // namespace host
