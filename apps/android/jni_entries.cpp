// The symbols the Java side calls (see docs/android.md for the Java declarations). Every entry
// except ScaleMyView and the settings setter runs on the host's GL renderer thread, which is the
// engine's rendering thread.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/notification.h"
#include "game/shell/entries.h"
#include "game/shell/host.h"
#include "apps/android/jni_env.h"
#include "apps/android/jni_host_bridge.h"
#include "apps/android/jni_log.h"
#include "apps/android/renderer_select.h"

#if defined(VELVET_HAVE_CURL)
#include "platform/net/curl_transport.h"
#endif
#if defined(VELVET_HAVE_GLES2)
#include <GLES2/gl2.h>

#include "platform/gles2/gles2_renderer.h"
#include "platform/pictures/pictures.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
std::optional<Clock::time_point> g_lastFrame;

// A frame advances by the wall-clock time since the previous one, at most a quarter second so a
// stall (a GC pause, a debugger) does not make the game jump.
double nextFrameDelta() {
    Clock::time_point now = Clock::now();
    double dt = 0;  // the first frame uses the animation interval
    if (g_lastFrame) dt = std::clamp(std::chrono::duration<double>(now - *g_lastFrame).count(), 0.0, 0.25);
    g_lastFrame = now;
    return dt;
}

// Touch sets arrive as three parallel arrays; only the common length is read.
void passTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                 void (*deliver)(int, const int*, const float*, const float*)) {
    if (!ids || !xs || !ys) return;
    jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (n <= 0) return;
    const auto count = static_cast<size_t>(n);
    std::vector<jint> id(count);
    std::vector<jfloat> x(count), y(count);
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (velvet::android::clearException(env)) return;
    std::vector<int> idInts(id.begin(), id.end());
    std::vector<float> xf(x.begin(), x.end()), yf(y.begin(), y.end());
    deliver(int(n), idInts.data(), xf.data(), yf.data());
}

#if defined(VELVET_HAVE_GLES2)
// The device's renderer, drawing into the surface the host's GL thread has current. It lives as
// long as the process, like the director that uses it: at exit the GL context may already be
// gone, so its GL objects are left to die with the context.
ve::gles2::GLES2Renderer* g_gl = nullptr;

bool installGles2Renderer() {
    auto r = std::make_unique<ve::gles2::GLES2Renderer>();
    std::string error;
    if (!r->init(&error)) {
        ve::logAs(ve::LogLevel::Warning, ve::LogCategory::Render, "GLES2 renderer unavailable (%s); drawing headless",
                  error.c_str());
        return false;
    }
    ve::pictures::installImageProvider();
    g_gl = r.release();
    ve::Director::instance().setRenderer(g_gl);
    return true;
}
#endif

// The GL renderer draws into the whole surface, through the framebuffer the host has bound when
// the surface is ready (0, the window's own, for a GLSurfaceView).
void sizeGLSurface(int width, int height) {
#if defined(VELVET_HAVE_GLES2)
    if (!g_gl || width <= 0 || height <= 0) return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    g_gl->setSurface(width, height, uint32_t(framebuffer));
#endif
}

}  // namespace

extern "C" {

// Library load entry: keep the VM, route the log and the host calls, give the HTTP client its
// transport.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    velvet::android::setJavaVM(vm);
    velvet::android::installLogSink();
    setHostBridge(std::make_unique<velvet::android::JniHostBridge>());
#if defined(VELVET_HAVE_GLES2)
    velvet::android::setGLRendererInstaller(&installGles2Renderer);
#endif
#if defined(VELVET_HAVE_CURL)
    ve::net::installCurlTransport();
#endif
    // The class loader that loaded the library's host classes, for threads attached later.
    if (JNIEnv* env = velvet::android::currentEnv()) {
        if (jclass c = velvet::android::findClass(env, velvet::android::kEngineActivityClass)) {
            velvet::android::rememberClassLoader(env, c);
            env->DeleteLocalRef(c);
        }
    }
    velvet::libraryLoaded();
    return JNI_VERSION_1_4;
}

// Renderer native-init: a GL surface was created. The first call launches the game; later calls
// (the context was re-created) reload graphics state.
JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeInit(JNIEnv* env, jobject renderer, jint width,
                                                                           jint height) {
    if (!velvet::hasLaunched()) {
        if (renderer) {
            jclass c = env->GetObjectClass(renderer);
            velvet::android::rememberClassLoader(env, c);
            env->DeleteLocalRef(c);
        }
        velvet::android::chooseRenderer();
    }
    sizeGLSurface(int(width), int(height));
    velvet::surfaceReady(int(width), int(height));
}

// onDrawFrame. GLSurfaceView swaps after every call, so a picture is always drawn: the frame
// nativeAdvance prepared when there is one, else a fresh frame (a host rendering continuously).
JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeRender(JNIEnv*, jclass) {
    if (velvet::framePrepared()) velvet::drawPreparedFrame();
    else velvet::renderFrame(nextFrameDelta(), true);
}

// Render when dirty: a host in RENDERMODE_WHEN_DIRTY calls this on the GL thread once per
// display frame (Choreographer, through queueEvent). It runs the frame and answers whether its
// picture changed; only then does the host call requestRender(), whose nativeRender draws this
// very frame. A still screen costs a frame's logic and no drawing or swapping.
JNIEXPORT jboolean JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeAdvance(JNIEnv*, jclass) {
    return velvet::advanceFrame(nextFrameDelta()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeTouchesBegin(JNIEnv* env, jclass, jintArray ids,
                                                                                   jfloatArray xs, jfloatArray ys) {
    passTouches(env, ids, xs, ys, &velvet::touchesBegin);
}
JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                                  jfloatArray xs, jfloatArray ys) {
    passTouches(env, ids, xs, ys, &velvet::touchesMove);
}
JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeTouchesEnd(JNIEnv* env, jclass, jintArray ids,
                                                                                 jfloatArray xs, jfloatArray ys) {
    passTouches(env, ids, xs, ys, &velvet::touchesEnd);
}
JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                    jintArray ids, jfloatArray xs,
                                                                                    jfloatArray ys) {
    passTouches(env, ids, xs, ys, &velvet::touchesCancel);
}

JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeKeyBack(JNIEnv*, jclass) { velvet::backKey(); }

JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeOnPause(JNIEnv*, jclass) { velvet::pause(); }

JNIEXPORT void JNICALL Java_org_velvetengine_host_VelvetRenderer_nativeOnResume(JNIEnv*, jclass) {
    g_lastFrame.reset();  // the time in the background is not game time
    velvet::resume();
}

// Settings ("analytics-endpoint", "tracking-id", "ad-unit"), before the surface is ready.
JNIEXPORT jboolean JNICALL Java_org_velvetengine_host_VelvetActivity_nativeSetSetting(JNIEnv* env, jclass, jstring name,
                                                                                     jstring value) {
    if (!name) return JNI_FALSE;
    return velvet::setSetting(velvet::android::toUtf8(env, name), velvet::android::toUtf8(env, value)) ? JNI_TRUE
                                                                                                       : JNI_FALSE;
}

// Diagnostics: the library's log lines numbered `from` on (0 = the first since load).
JNIEXPORT jobjectArray JNICALL Java_org_velvetengine_host_VelvetActivity_nativeLogLines(JNIEnv* env, jclass, jint from) {
    std::vector<std::string> lines = velvet::android::logLinesFrom(long(from));
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray out = env->NewObjectArray(jsize(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!out) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring s = velvet::android::newString(env, lines[i]);
        if (!s) break;
        env->SetObjectArrayElement(out, jsize(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

// Diagnostics: "key=value" lines describing the running game (rendering thread only).
JNIEXPORT jstring JNICALL Java_org_velvetengine_host_VelvetActivity_nativeStatus(JNIEnv* env, jclass) {
    ve::Director& d = ve::Director::instance();
    ve::AudioEngine& a = ve::AudioEngine::instance();
    ve::Layer* layer = d.runningLayer();
    std::ostringstream out;
    out << "launched=" << (velvet::hasLaunched() ? 1 : 0) << "\n"
        << "applications=" << velvet::applicationObjectsCreated() << "\n"
        << "renderer=" << velvet::android::rendererName() << "\n"
        << "scene=" << (layer ? layer->sceneClassName() : "") << "\n"
        << "frames=" << d.frameCount() << "\n"
        << "framesDrawn=" << d.drawnFrameCount() << "\n"
        << "quads=" << d.lastFrameStats().quads << "\n"
#if defined(VELVET_HAVE_GLES2)
        << "glQuads=" << (g_gl ? g_gl->lastQuads() : 0) << "\n"
#endif
        << "animationStopped=" << (d.framesPaused() ? 1 : 0) << "\n"
        << "music=" << a.music() << "\n"
        << "musicStarts=" << a.musicStarts() << "\n"
        << "musicPlaying=" << (a.isMusicPlaying() ? 1 : 0) << "\n"
        << "musicVolume=" << a.musicVolume() << "\n"
        << "effectsVolume=" << a.soundVolume() << "\n"
        << "notifications=";
    const auto& posted = ve::NoticeBoard::instance().posted();
    for (size_t i = 0; i < posted.size(); ++i) out << (i ? "," : "") << posted[i];
    out << "\n";
    return velvet::android::newString(env, out.str());
}

// The host's ScaleMyView(String): any thread; logs "%d scale" with the text read like atoi.
JNIEXPORT void JNICALL Java_com_quillmoss_velvetparlor_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    if (!text) {
        velvet::scaleMyView(nullptr);
        return;
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {  // out of memory: read as no digits
        velvet::android::clearException(env);
        velvet::scaleMyView(nullptr);
        return;
    }
    velvet::scaleMyView(chars);
    env->ReleaseStringUTFChars(text, chars);
}

}  // extern "C"
