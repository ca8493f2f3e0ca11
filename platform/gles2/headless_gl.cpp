/*
 * Runs the GLES2 renderer without a window by drawing into a framebuffer object on an offscreen
 * EGL context. One shared state record holds the context, the renderer and a single screenshot
 * slot. A start opens a display, picks a config, builds the context and its frame target, then
 * creates the renderer on top; a stop undoes this in reverse. A screenshot request only fills the
 * slot, and the hook run after a frame reads the pixels back and reports. EGL binds a context to
 * the calling thread, so drawing, reading and stopping belong on the thread that started it.
 */
#include "platform/gles2/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>

#include "engine/director.h"
#include "engine/log.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/pictures/pictures.h"

namespace ve::gles2 {
namespace {

// The display, config and pbuffer outlive a dropped context, so a new context can be built on
// them; the framebuffer and texture names do not.
struct Headless {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface pbuffer = EGL_NO_SURFACE;  // only where surfaceless contexts are not supported
    GLuint fbo = 0, color = 0;
    int width = 0, height = 0;
    std::unique_ptr<GLES2Renderer> renderer;
    std::string pendingPath;
    ScreenshotDone pendingDone;
    // Kept apart from pendingDone because a request may come without a callback.
    bool pending = false;
};

// Allocated once and never deleted, so no destructor makes GL calls while the process exits.
Headless& state() {
    static Headless* h = new Headless();
    return *h;
}

// Matches whole space-separated names, since one extension's name can be the start of another's. A
// null list, which EGL returns when the query is unsupported, counts as not found.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    // Looking for "EGL_A_ext" in "EGL_A_ext2 EGL_A_ext", the hit at 0 is rejected because '2'
    // follows it; the search resumes 9 characters on and accepts the hit at 11, which ends the
    // list.
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports on the latest EGL call in this thread, so this must run straight after the
// failing call and before any cleanup.
std::string eglErrorText(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return buf;
}

// Always returns false, so a caller can record the reason and leave in one statement.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = "headless GL: " + text;
    return false;
}

// Prefers Mesa's surfaceless platform, which needs no display server, and falls back to the
// default display if the extension, its entry point or the display itself is unavailable.
EGLDisplay openDisplay() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(client, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// A context with our frame target, made current.
bool makeContext(Headless& h, std::string* error) {
    const EGLint ctxAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    h.context = eglCreateContext(h.display, h.config, EGL_NO_CONTEXT, ctxAttribs);
    if (h.context == EGL_NO_CONTEXT) return fail(error, eglErrorText("eglCreateContext"));
    bool surfaceless = hasExtension(eglQueryString(h.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // One pixel is enough because frames never go to this surface; it exists only to make the
    // context current. One left from before a context reload is reused.
    if (!surfaceless && h.pbuffer == EGL_NO_SURFACE) {
        const EGLint pb[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        h.pbuffer = eglCreatePbufferSurface(h.display, h.config, pb);
        if (h.pbuffer == EGL_NO_SURFACE) return fail(error, eglErrorText("eglCreatePbufferSurface"));
    }
    if (!eglMakeCurrent(h.display, h.pbuffer, h.pbuffer, h.context)) return fail(error, eglErrorText("eglMakeCurrent"));

    // Frames go into a texture-backed framebuffer of the surface size: there is no window.
    glGenTextures(1, &h.color);
    glBindTexture(GL_TEXTURE_2D, h.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, h.width, h.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &h.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, h.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fail(error, "the " + std::to_string(h.width) + "x" + std::to_string(h.height) + " frame buffer is incomplete");
    // Texture storage allocated without data has undefined contents, so the target starts as
    // opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

// The GL names are zeroed rather than deleted, since they die with the context. It is unbound
// first because EGL puts off destroying a context that is still current.
void dropContext(Headless& h) {
    if (h.display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (h.context != EGL_NO_CONTEXT) eglDestroyContext(h.display, h.context);
    h.context = EGL_NO_CONTEXT;
    h.fbo = h.color = 0;
}

void afterFrame() {
    // With no window there is no buffer swap to hand the frame's commands to the driver, so they
    // would pile up frame after frame: flush them.
    glFlush();
    Headless& h = state();
    if (!h.pending) return;
    // The slot is emptied before the callback runs, and the callback is moved out of it, so the
    // callback can itself request another screenshot without losing it.
    h.pending = false;
    std::string error;
    bool ok = writeScreenshot(h.pendingPath, &error);
    if (!ok) logAs(LogLevel::Warning, LogCategory::Render, "screenshot: %s", error.c_str());
    if (auto done = std::move(h.pendingDone)) done(ok, error);
}

}  // namespace

bool startHeadlessGL(int width, int height, std::string* error) {
    // Checked before the stop below, so a bad size leaves a running context untouched.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail(error, "surface size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    stopHeadlessGL();
    pictures::installImageProvider();
#if defined(__GLIBC__)
    // The software rasteriser draws on a pool of threads, and glibc gives every thread that
    // allocates an arena of its own; their free space is never handed back, so a long drawn run
    // grows by fragments frame after frame. Two arenas keep the memory of any number of frames
    // flat at no measurable cost.
    mallopt(M_ARENA_MAX, 2);
#endif
    Headless& h = state();
    h.width = width;
    h.height = height;

    h.display = openDisplay();
    if (h.display == EGL_NO_DISPLAY) return fail(error, "no EGL display (is Mesa's libEGL installed?)");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(h.display, &major, &minor)) {
        std::string e = eglErrorText("eglInitialize");
        // Cleared so that a later stop makes no calls on a display that was never initialised.
        h.display = EGL_NO_DISPLAY;
        return fail(error, e);
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        // The text is taken before stopHeadlessGL(), whose own EGL calls would replace the error
        // code.
        std::string e = eglErrorText("eglBindAPI(OpenGL ES)");
        stopHeadlessGL();
        return fail(error, e);
    }
    const EGLint withPbuffer[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    // The surface type is given as 0 explicitly: left out, EGL would default to requiring window
    // support.
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLint n = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be tested as well.
    if ((!eglChooseConfig(h.display, withPbuffer, &h.config, 1, &n) || n == 0) &&
        (!eglChooseConfig(h.display, anySurface, &h.config, 1, &n) || n == 0)) {
        stopHeadlessGL();
        return fail(error, "no EGL configuration with OpenGL ES 2 and 8-bit RGBA");
    }
    if (!makeContext(h, error)) {
        stopHeadlessGL();
        return false;
    }
    // Created only now because its init() needs a current context.
    h.renderer = std::make_unique<GLES2Renderer>();
    std::string why;
    if (!h.renderer->init(&why)) {
        stopHeadlessGL();
        return fail(error, why);
    }
    h.renderer->setSurface(width, height, h.fbo);
    h.renderer->setAfterFrame(afterFrame);
    return true;
}

bool headlessGLRunning() { return state().renderer != nullptr; }

// Harmless when nothing runs, and also used to clean up a start that failed part-way. The order
// matters: GL objects go while the context is current, then the context, then the pbuffer it was
// bound to.
void stopHeadlessGL() {
    Headless& h = state();
    if (h.pending && h.pendingDone) h.pendingDone(false, "headless GL stopped before the frame was drawn");
    h.pending = false;
    h.pendingDone = nullptr;
    h.renderer.reset();  // frees its GL objects while the context is still current
    if (h.display != EGL_NO_DISPLAY) {
        if (h.fbo && h.context != EGL_NO_CONTEXT) {
            glDeleteFramebuffers(1, &h.fbo);
            glDeleteTextures(1, &h.color);
        }
        dropContext(h);
        if (h.pbuffer != EGL_NO_SURFACE) eglDestroySurface(h.display, h.pbuffer);
        h.pbuffer = EGL_NO_SURFACE;
        // The display stays initialised for the life of the process: terminating it unloads
        // Mesa's driver, and a later start would load it all over again.
        eglReleaseThread();
        h.display = EGL_NO_DISPLAY;
    }
}

// The pointer is borrowed and becomes invalid at the next stop or restart.
GLES2Renderer* headlessRenderer() { return state().renderer.get(); }

bool installHeadlessRenderer() {
    GLES2Renderer* r = headlessRenderer();
    if (!r) return false;
    Director::instance().setRenderer(r);
    return true;
}

// There is one slot: a second request before the next frame replaces the first, whose callback is
// told false at once. With no renderer running, the callback is called before this returns.
void requestScreenshot(const std::string& path, ScreenshotDone done) {
    Headless& h = state();
    if (!h.renderer) {
        if (done) done(false, "headless GL is not running");
        return;
    }
    if (h.pending && h.pendingDone) h.pendingDone(false, "replaced by a later screenshot request");
    h.pendingPath = path;
    h.pendingDone = std::move(done);
    h.pending = true;
}

bool screenshotPending() { return state().pending; }

bool readFrame(Image& out, std::string* error) {
    Headless& h = state();
    if (!h.renderer) return fail(error, "not running");
    if (!h.renderer->readPixels(out)) return fail(error, "reading the frame's pixels failed");
    // Starts at 3 and steps by 4 to touch just the alpha byte of each RGBA pixel.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a screen has no transparency
    return true;
}

bool writeScreenshot(const std::string& path, std::string* error) {
    Image img;
    if (!readFrame(img, error)) return false;
    return pictures::writePng(path, img, error);
}

// The renderer object survives and is refilled, so pointers from headlessRenderer() stay valid.
// The new context must be current before reloadAll(), which creates GL objects in it.
bool reloadAfterContextLoss(std::string* error) {
    Headless& h = state();
    if (!h.renderer) return fail(error, "not running");
    // The old context goes away with everything in it, as on a device losing its surface.
    dropContext(h);
    if (!makeContext(h, error)) return false;
    h.renderer->reloadAll();
    // reloadAll() returns nothing and only logs a failure, so the outcome is read from the
    // renderer's ready state.
    if (!h.renderer->isReady()) return fail(error, "the renderer could not be rebuilt");
    // makeContext() generated a new framebuffer, so the renderer has to be pointed at it again.
    h.renderer->setSurface(h.width, h.height, h.fbo);
    return true;
}

}  // namespace ve::gles2
