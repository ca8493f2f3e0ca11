// Calls from the library to the host activity. The library never uses a result and never waits
// for an effect. Backends: JNI (Android and the JVM host test, apps/android), recording
// (headless, tests) and logging (desktop).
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
    // The advertisement request: the static openURL(String) of the engine's host-side activity,
    // with the advertisement unit id.
    virtual void openURL(const std::string& adUnit) = 0;
};

// Keeps every call in order (the headless state dump reads `calls`; the advertisement unit of
// each openURL is kept in `adUnits`).
class RecordingHostBridge : public HostBridge {
public:
    void callStatic(const char* method) override { calls.emplace_back(method); }
    void openURL(const std::string& adUnit) override {
        calls.emplace_back("openURL");
        adUnits.push_back(adUnit);
    }
    std::vector<std::string> calls;
    std::vector<std::string> adUnits;
};

// The desktop has no host activity: each call is recorded and written to the log as a host line
// naming the method ("openURL" for the advertisement request, without the unit id). Host lines
// are not part of the session's log: the dump lists the calls under "host" already.
class LoggingHostBridge : public RecordingHostBridge {
public:
    void callStatic(const char* method) override;
    void openURL(const std::string& adUnit) override;
};

HostBridge& hostBridge();
// Installs a bridge (null restores a fresh recording bridge).
void setHostBridge(std::unique_ptr<HostBridge> b);
// The recording bridge (or a bridge derived from it) when one is installed, else null.
RecordingHostBridge* recordingHostBridge();

// The game's host calls, each as its own function so scenes read like the table of host calls.
void mainScreenTrue();
void mainScreenFalse();
void showMore();     // logs "Show More called" first
void hideMore();
void getInstance();  // logs "Open Web View......" before the call and "Back Key Click" after it
void requestAdvertisement();  // openURL with the ad unit setting
