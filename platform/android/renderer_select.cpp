/*
 * Picks the renderer once: the first chooseRenderer call settles it, so the installer and a
 * current GL context must be in place before then.
 */
#include "platform/android/renderer_select.h"

#include <dlfcn.h>

namespace velvet::android {
namespace {
const char* g_choice = "headless";
bool g_chosen = false;
GLRendererInstaller g_install = nullptr;
}  // namespace

bool hasCurrentGLContext() {
    using GetCurrentContext = void* (*)();
    // Looked up at run time; if EGL is not loaded, the lookup gives null and the answer is false.
    auto fn = reinterpret_cast<GetCurrentContext>(dlsym(RTLD_DEFAULT, "eglGetCurrentContext"));
    return fn && fn() != nullptr;  // EGL_NO_CONTEXT is null
}

const char* chooseRenderer() {
    if (g_chosen) return g_choice;
    g_chosen = true;
    if (g_install && hasCurrentGLContext() && g_install()) g_choice = "gles2";
    return g_choice;
}

void setGLRendererInstaller(GLRendererInstaller install) { g_install = install; }

const char* rendererName() { return g_choice; }

}  // namespace velvet::android
