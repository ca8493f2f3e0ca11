#include "apps/android/renderer_select.h"

#include <dlfcn.h>

#include <initializer_list>

namespace velvet::android {
namespace {
const char* g_choice = "headless";
bool g_chosen = false;
GLRendererInstaller g_install = nullptr;
}  // namespace

bool hasCurrentGLContext() {
    using GetCurrentContext = void* (*)();
    auto fn = reinterpret_cast<GetCurrentContext>(dlsym(RTLD_DEFAULT, "eglGetCurrentContext"));
    // EGL loaded by another library that keeps its symbols to itself: ask it directly, without
    // loading it where nobody has.
    for (const char* name : {"libEGL.so.1", "libEGL.so"}) {
        if (fn) break;
        if (void* egl = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
            fn = reinterpret_cast<GetCurrentContext>(dlsym(egl, "eglGetCurrentContext"));
            dlclose(egl);  // only drops the reference NOLOAD took; the library stays
        }
    }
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
