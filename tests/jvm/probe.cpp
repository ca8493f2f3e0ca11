// Test library for the JVM test: drives the JNI host bridge directly, on the calling thread or on
// a thread started here (not known to the VM until the bridge attaches it).
#include <jni.h>

#include <thread>

#include "platform/android/jni_env.h"
#include "platform/android/jni_host_bridge.h"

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

}  // extern "C"
