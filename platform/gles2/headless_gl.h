// Headless GL: an offscreen OpenGL ES 2.0 context on Mesa's surfaceless EGL platform (no
// display, no GPU needed; EGL_DEFAULT_DISPLAY with a pbuffer as a fallback), with the GLES2
// renderer drawing into a w x h framebuffer object. The runner and the pixel tests use it for
// screenshots through the same renderer the devices use.
//
// Every call reports failure instead of crashing when EGL cannot start; the error text says why.
#pragma once
#include <functional>
#include <string>

#include "engine/texture.h"

namespace ve::gles2 {

class GLES2Renderer;

// Creates the context and the renderer for a surface of width x height pixels. Also installs
// the CPU image provider. Calling it again with a context running restarts it at the new size.
bool startHeadlessGL(int width, int height, std::string* error = nullptr);
bool headlessGLRunning();
// Uninstalls the renderer from the director if it is installed, frees every GL object and the
// context.
void stopHeadlessGL();
// The running renderer, or null.
GLES2Renderer* headlessRenderer();

// Makes the headless renderer the director's renderer (false when none is running).
bool installHeadlessRenderer();

// Writes the next drawn frame as a PNG. `done` (optional) is called after that frame with the
// outcome and, on failure, the reason.
using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;
void requestScreenshot(const std::string& path, ScreenshotDone done = nullptr);
bool screenshotPending();
// Writes what is on the surface now (the last drawn frame).
bool writeScreenshot(const std::string& path, std::string* error = nullptr);
// The last drawn frame's pixels, top row first, opaque.
bool readFrame(Image& out, std::string* error = nullptr);

// Throws the GL context away and makes a new one, then rebuilds every GPU object through the
// renderer, as after a lost context on a device.
bool reloadAfterContextLoss(std::string* error = nullptr);

}  // namespace ve::gles2
