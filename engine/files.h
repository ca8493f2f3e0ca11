// Reading asset files that come from outside the program (pictures, fonts, stand-in manifests).
// Whatever sits at a path (a pipe, a device, a link to either, a file growing while it is read),
// reading it neither blocks nor takes more than the caller's bound.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ve {

// Reads the whole regular file at `path` into `bytes`, if it holds at most `maxBytes`. Opened
// without blocking and checked on the open file itself, so a pipe swapped in after a look at the
// path cannot stall the caller. On failure `bytes` is empty and `why` says why: "missing",
// "not a regular file", "larger than N bytes", "permission denied", "unreadable".
bool readRegularFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& bytes, std::string* why);

}  // namespace ve
