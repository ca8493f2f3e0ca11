// The library's hold on the Java VM: the VM cached at load, an environment for any thread
// (attaching threads started outside Java, detached again when they end), class lookup that also
// works on such threads, and string conversion that never hands the VM malformed text.
#pragma once
#include <jni.h>

#include <string>

namespace velvet::android {

void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's environment, attaching the thread to the VM if it is not attached yet
// (such a thread is detached when it ends). Null when there is no VM or attaching failed.
JNIEnv* currentEnv();

// Remembers the class loader that loaded `appClass`. Threads attached from native code see only
// the system class loader, which on Android does not know the app's classes; lookups fall back
// to this loader.
void rememberClassLoader(JNIEnv* env, jclass appClass);

// A local reference to the class "a/b/C", or null. Never leaves a Java exception pending.
jclass findClass(JNIEnv* env, const char* classPath);

// Clears a pending Java exception; true if there was one.
bool clearException(JNIEnv* env);

// Java text (UTF-16) as UTF-8; unpaired surrogates become U+FFFD; null gives "".
std::string toUtf8(JNIEnv* env, jstring s);
// UTF-8 as a new Java string; each malformed byte becomes U+FFFD. Null on failure.
jstring newString(JNIEnv* env, const std::string& utf8);

// The two conversions on their own (also used by tests).
std::u16string utf8ToUtf16(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);

}  // namespace velvet::android
