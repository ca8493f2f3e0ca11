// Which renderer draws the frames of the Android build. On a device the host's renderer thread
// has a current EGL context when the first surface is ready, and the GLES2 renderer draws into
// it. In the JVM (no GL surface) there is no current context, so no GL renderer is installed:
// frames go through the headless path (the scene is visited into a render queue and the frame
// statistics are kept, nothing is rasterised).
#pragma once

namespace velvet::android {

// Installs the GL renderer into the director; false when it cannot (no usable context).
using GLRendererInstaller = bool (*)();
// Set by the build that links the GLES2 renderer, before the first surface.
void setGLRendererInstaller(GLRendererInstaller install);

// Decides once, on the rendering thread of the first surface; returns "gles2" or "headless".
const char* chooseRenderer();
// The choice made (or "headless" before any).
const char* rendererName();
// Whether the calling thread has a current EGL context. EGL is looked up at run time, so the
// library needs no EGL to load (the JVM build).
bool hasCurrentGLContext();

}  // namespace velvet::android
