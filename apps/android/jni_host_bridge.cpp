/*
 * Calls static Java methods by name and reports a missing environment, class or method, or a
 * thrown exception, as false. Both free functions take the same path: get the thread's
 * environment, resolve through lookUp, call, clear the exception, free the local references.
 * JniHostBridge supplies the names and ignores the answer.
 */
#include "apps/android/jni_host_bridge.h"

#include "apps/android/jni_env.h"

namespace velvet::android {
namespace {

// The class and the static method, or false with nothing pending and nothing to free.
bool lookUp(JNIEnv* env, const char* classPath, const char* name, const char* signature, jclass& cls, jmethodID& m) {
    // classPath needs no test here, as findClass answers null for a null or empty one.
    if (!name || !signature) return false;
    cls = findClass(env, classPath);
    if (!cls) return false;
    m = env->GetStaticMethodID(cls, name, signature);
    if (!m) {
        clearException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    return true;
}

}  // namespace

bool callStaticObjectMethod(const char* classPath, const char* name, const char* signature) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jclass cls;
    jmethodID m;
    if (!lookUp(env, classPath, name, signature, cls, m)) return false;
    jobject result = env->CallStaticObjectMethod(cls, m);
    bool threw = clearException(env);
    // A thread attached from native code has no return to Java that would free its local
    // references, so they are deleted by hand.
    if (result) env->DeleteLocalRef(result);
    env->DeleteLocalRef(cls);
    return !threw;
}

bool callStaticVoidStringMethod(const char* classPath, const char* name, const char* signature, const std::string& arg) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jclass cls;
    jmethodID m;
    if (!lookUp(env, classPath, name, signature, cls, m)) return false;
    jstring text = newString(env, arg);
    // Starts as true so that a string that could not be created is also reported as a failure.
    bool threw = true;
    if (text) {
        env->CallStaticVoidMethod(cls, m, text);
        threw = clearException(env);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(cls);
    return !threw;
}

// Members initialise in declaration order, so hostSignature_ reads the already filled hostClass_
// and not the moved-from parameter. "a/b/C" gives "()La/b/C;".
JniHostBridge::JniHostBridge(std::string hostClass, std::string engineActivityClass)
    : hostClass_(std::move(hostClass)),
      hostSignature_("()L" + hostClass_ + ";"),
      engineActivityClass_(std::move(engineActivityClass)) {}

void JniHostBridge::callStatic(const char* method) {
    callStaticObjectMethod(hostClass_.c_str(), method, hostSignature_.c_str());
}

void JniHostBridge::openURL(const std::string& adUnit) {
    callStaticVoidStringMethod(engineActivityClass_.c_str(), "openURL", kOpenUrlSignature, adUnit);
}

}  // namespace velvet::android
