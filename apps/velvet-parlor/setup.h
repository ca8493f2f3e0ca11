// Start-up pieces the desktop game shares with the runner, so that both see the same pictures,
// measure the same labels and write the same dump.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace parlor {

// Picture decoding, stand-in drawing and label metrics (the GLES2 build's CPU side).
void installPictureSupport();
// The state dump to a file, or to `out` for "-". False (with a line on stderr) when it fails.
bool writeDump(const std::string& target, FILE* out = stdout);
// Waits for HTTP answers still in flight and delivers them (before a final dump).
void settleHttp();

}  // namespace parlor
