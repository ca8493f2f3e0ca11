// Calls from the library to the host activity. The library never uses a result and never waits
// for an effect. Backends: JNI (Android and the JVM test), recording (headless, tests), logging
// (desktop).
#pragma once
#include <memory>
#include <string>
#include <vector>

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // One of "mainScreenTrue", "mainScreenFalse", "showMore", "hideMore", "getInstance": a static
    // method of the host activity taking nothing.
    virtual void callStatic(const char* method) = 0;
    // The advertisement request: the static openURL(String) of the engine's host-side activity.
    virtual void openURL(const std::string& adUnit) = 0;
};

// Keeps every call in order (the headless state dump reads it).
class RecordingHostBridge : public HostBridge {
public:
    void callStatic(const char* method) override { calls.emplace_back(method); }
    void openURL(const std::string&) override { calls.emplace_back("openURL"); }
    std::vector<std::string> calls;
};

HostBridge& hostBridge();
// Installs a bridge (null restores a fresh recording bridge).
void setHostBridge(std::unique_ptr<HostBridge> b);
// The recording bridge when one is installed, else null.
RecordingHostBridge* recordingHostBridge();

// The game's host calls, each as its own function so scenes read like the table of host calls.
void mainScreenTrue();
void mainScreenFalse();
void showMore();     // logs "Show More called" first
void hideMore();
void getInstance();  // logs "Open Web View......" before the call and "Back Key Click" after it
void requestAdvertisement();  // openURL with the ad unit setting
