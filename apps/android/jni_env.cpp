/*
 * Gives any native thread a usable JNIEnv, finds app classes from threads whose default loader
 * cannot see them, and converts text between Java's UTF-16 and UTF-8. setJavaVM has to run first,
 * since currentEnv answers null until the VM pointer is stored. rememberClassLoader fills the
 * loader slot once, and findClass turns to it when a plain FindClass fails. Text crosses as real
 * UTF-16 in both directions, so JNI's modified UTF-8 plays no part in toUtf8 and newString.
 */
#include "apps/android/jni_env.h"

#include <atomic>
#include <mutex>

namespace velvet::android {
namespace {

// Atomic because any thread may read it through currentEnv while another stores it.
std::atomic<JavaVM*> g_vm{nullptr};

// Guards the two values below as a pair, so a reader cannot get the loader without its method ID.
std::mutex g_loaderMutex;
jobject g_loader = nullptr;           // global reference
jmethodID g_loadClass = nullptr;

// Detaches, when the thread ends, a thread that currentEnv() attached.
struct AttachedThread {
    // Stays null on a thread that was already attached, so the destructor leaves such a thread to
    // its owner.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Expects a code point up to 0x10FFFF that is no surrogate; both branches of utf16ToUtf8 ensure
// that. U+20AC takes the three-byte form and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

void setJavaVM(JavaVM* vm) { g_vm = vm; }
JavaVM* javaVM() { return g_vm; }

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    // Attaching cures only a detached thread; another code, such as an unsupported version, is
    // final.
    if (rc != JNI_EDETACHED) return nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    // Using the thread_local here also constructs it for this thread, which is what makes its
    // destructor run at thread exit.
    t_attached.vm = vm;
    return env;
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The first loader found is kept for the life of the process and later calls leave it alone. A
// class with no loader object, or a failed step, leaves the slot as it was.
void rememberClassLoader(JNIEnv* env, jclass appClass) {
    if (!env || !appClass) return;
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID getLoader = classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jmethodID loadClass = loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    jobject loader = getLoader && loadClass ? env->CallObjectMethod(appClass, getLoader) : nullptr;
    clearException(env);
    if (loader) {
        std::lock_guard<std::mutex> g(g_loaderMutex);
        if (!g_loader) {
            // A local reference would be valid just on this thread and until the native call
            // returns, so other threads need a global one.
            g_loader = env->NewGlobalRef(loader);
            g_loadClass = loadClass;
        }
    }
    if (loader) env->DeleteLocalRef(loader);
    if (classClass) env->DeleteLocalRef(classClass);
    if (loaderClass) env->DeleteLocalRef(loaderClass);
}

jclass findClass(JNIEnv* env, const char* classPath) {
    if (!env || !classPath || !*classPath) return nullptr;
    jclass c = env->FindClass(classPath);
    if (c) return c;
    // A failed FindClass leaves an exception pending, and the JNI calls of the fallback below must
    // not run with one.
    clearException(env);
    jobject loader;
    jmethodID loadClass;
    {
        // Copy under the lock and release it before calling into Java, so class loading code never
        // runs with the mutex held. The copy stays valid because the global reference is not
        // deleted.
        std::lock_guard<std::mutex> g(g_loaderMutex);
        loader = g_loader;
        loadClass = g_loadClass;
    }
    if (!loader) return nullptr;
    // ClassLoader.loadClass wants the dotted name, so "a/b/C" becomes "a.b.C".
    std::string dotted = classPath;
    for (char& ch : dotted)
        if (ch == '/') ch = '.';
    jstring name = newString(env, dotted);
    if (!name) {
        clearException(env);
        return nullptr;
    }
    auto* found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) return nullptr;
    return found;
}

std::string utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    // Also false past the end, so a sequence cut off by the end of the string is rejected without
    // reading beyond it.
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // These defaults stand unless a branch accepts a whole sequence. Decoding then resumes at
        // the very next byte, so a trailing E2 82 yields two U+FFFD.
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF && cont(1)) {
            c = (char32_t(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
            char32_t v = (char32_t(b & 0x0F) << 12) | (char32_t(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {  // no overlong forms, no surrogates
                c = v;
                len = 3;
            }
        } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            char32_t v = (char32_t(b & 0x07) << 18) | (char32_t(s[i + 1] & 0x3F) << 12) |
                         (char32_t(s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            // The lead byte alone does not bound the value: F4 90 80 80 decodes to 0x110000 and is
            // refused here.
            if (v >= 0x10000 && v <= 0x10FFFF) {
                c = v;
                len = 4;
            }
        }
        if (c >= 0x10000) {
            // The reverse of the pairing above: 0x1F600 - 0x10000 = 0xF600, which splits into D83D
            // and DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += len;
    }
    return out;
}

// A failure gives the same empty string as null or empty text. The length is taken from the VM, so
// an embedded U+0000 is kept.
std::string toUtf8(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    std::u16string text(reinterpret_cast<const char16_t*>(chars), size_t(n));
    env->ReleaseStringChars(s, chars);
    return utf16ToUtf8(text);
}

// NewString is given UTF-16 and a length because NewStringUTF expects modified UTF-8, which has no
// four-byte sequences and ends at a zero byte.
jstring newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string text = utf8ToUtf16(utf8);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
    if (!s) clearException(env);
    return s;
}

}  // namespace velvet::android
