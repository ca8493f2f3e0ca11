// Test library for the JVM test: drives the JNI host bridge directly, on the calling thread or on
// a thread started here (not known to the VM until the bridge attaches it).
#include <jni.h>

#include <set>
#include <string>
#include <thread>

#include "apps/android/jni_env.h"
#include "apps/android/jni_host_bridge.h"
#if defined(VELVET_HAVE_GLES2)
#include "platform/gles2/headless_gl.h"
#endif

namespace {
template <class F>
bool run(bool fromNativeThread, F f) {
    if (!fromNativeThread) return f();
    bool made = false;
    std::thread t([&] { made = f(); });  // the bridge attaches it; it is detached when it ends
    t.join();
    return made;
}
}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    velvet::android::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT jboolean JNICALL Java_velvettest_NativeProbe_callHost(JNIEnv* env, jclass, jstring hostClass, jstring method,
                                                                jboolean fromNativeThread) {
    velvet::android::JniHostBridge bridge(velvet::android::toUtf8(env, hostClass));
    std::string name = velvet::android::toUtf8(env, method);
    return run(fromNativeThread, [&] {
        return velvet::android::callStaticObjectMethod(bridge.hostClass().c_str(), name.c_str(),
                                                       bridge.hostSignature().c_str());
    });
}

JNIEXPORT jboolean JNICALL Java_velvettest_NativeProbe_openURL(JNIEnv* env, jclass, jstring activityClass,
                                                               jstring adUnit, jboolean fromNativeThread) {
    std::string cls = velvet::android::toUtf8(env, activityClass);
    std::string unit = velvet::android::toUtf8(env, adUnit);
    return run(fromNativeThread, [&] {
        return velvet::android::callStaticVoidStringMethod(cls.c_str(), "openURL", velvet::android::kOpenUrlSignature,
                                                           unit);
    });
}

JNIEXPORT void JNICALL Java_velvettest_NativeProbe_rememberLoaderOf(JNIEnv* env, jclass, jclass appClass) {
    velvet::android::rememberClassLoader(env, appClass);
}

// Makes an offscreen GL context current on the calling thread, as a device's GL thread has one;
// null when it started, else why not.
JNIEXPORT jstring JNICALL Java_velvettest_NativeProbe_startGL(JNIEnv* env, jclass, jint width, jint height) {
#if defined(VELVET_HAVE_GLES2)
    std::string error;
    if (ve::gles2::startHeadlessGL(int(width), int(height), &error)) return nullptr;
    return velvet::android::newString(env, error.empty() ? "no GL context" : error);
#else
    return velvet::android::newString(env, "built without GLES2");
#endif
}

// How many different colours a 16 x 16 grid of samples of the context's frame shows (0 when it
// cannot be read).
JNIEXPORT jint JNICALL Java_velvettest_NativeProbe_frameColours(JNIEnv*, jclass) {
#if defined(VELVET_HAVE_GLES2)
    ve::Image img;
    if (!ve::gles2::readFrame(img) || img.width <= 0 || img.height <= 0) return 0;
    std::set<uint32_t> colours;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx) {
            size_t at = (size_t(gy * img.height / 16) * size_t(img.width) + size_t(gx * img.width / 16)) * 4;
            colours.insert(uint32_t(img.rgba[at]) << 16 | uint32_t(img.rgba[at + 1]) << 8 | img.rgba[at + 2]);
        }
    return jint(colours.size());
#else
    return 0;
#endif
}

}  // extern "C"
