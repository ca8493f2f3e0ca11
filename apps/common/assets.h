// Where a host finds the game's pictures, sounds and stand-in manifests: the folders given on its
// command line, else the `assets/` folders next to and above the executable. An installed game
// keeps one beside its binary; a build tree has two: the source tree's (the manifests, and any
// real picture put there) and, beside bin/, the pictures the build drew from art/.
#pragma once
#include <string>
#include <vector>

namespace host {

// Every `assets/` folder holding a stand-in manifest folder (assets/standins) in the running
// executable's folder and the folders above it, the outermost first.
std::vector<std::string> assetsAboveExecutable();
// Puts the folders in use on the picture search path, in order, and loads the stand-in manifests:
// the given folders and each one's DIR/standins; else the folders above the executable, whose
// first (outermost) one's manifests are the game's, so a real picture there wins over a drawn one
// and a build's copy of the manifests is never read instead. Returns the folders in use; empty
// when none was given and none was found (pictures then draw as plain placeholders).
std::vector<std::string> applyAssets(std::vector<std::string> dirs);

}  // namespace host
