// The host bridge over JNI. Each call looks the static method up by class path, name and
// signature (no caching: a host may load its classes late), calls it on the calling thread
// (attached to the VM if needed) and drops the result. A missing class or method, or an
// exception thrown by the host, costs nothing: the call is skipped and the exception cleared.
#pragma once
#include <string>

#include "game/shell/host.h"

namespace velvet::android {

// The host activity, whose static methods take nothing and return the activity.
inline constexpr const char* kHostActivityClass = "com/quillmoss/velvetparlor/velvetparlor";
// The engine's host-side activity, which opens the advertisement: static openURL(String).
inline constexpr const char* kEngineActivityClass = "org/velvetengine/host/VelvetActivity";
inline constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)V";

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(std::string hostClass = kHostActivityClass,
                           std::string engineActivityClass = kEngineActivityClass);
    // Static `method` of the host class with the signature "()L<host class>;".
    void callStatic(const char* method) override;
    // Static openURL(String) of the engine's host-side activity with the advertisement unit.
    void openURL(const std::string& adUnit) override;

    const std::string& hostClass() const { return hostClass_; }
    const std::string& hostSignature() const { return hostSignature_; }

private:
    std::string hostClass_, hostSignature_, engineActivityClass_;
};

// One lookup and call of a static method returning an object, result dropped. False when the
// VM, the class or the method is missing or the call threw (nothing is left pending).
bool callStaticObjectMethod(const char* classPath, const char* name, const char* signature);
// The same for a static method taking one String and returning nothing.
bool callStaticVoidStringMethod(const char* classPath, const char* name, const char* signature, const std::string& arg);

}  // namespace velvet::android
