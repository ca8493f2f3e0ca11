/*
 * Routes the game's host calls through one process-wide bridge, a recording one until
 * setHostBridge installs another. The free functions fetch the bridge anew on each call, so a
 * replacement takes effect from the next call on, and the slot is never left null.
 */
#include "game/shell/host.h"

#include "engine/log.h"
#include "game/shell/settings.h"

namespace {
std::unique_ptr<HostBridge>& bridge() {
    static std::unique_ptr<HostBridge> b = std::make_unique<RecordingHostBridge>();
    return b;
}
}  // namespace

HostBridge& hostBridge() { return *bridge(); }

// Destroys the previous bridge, so a reference from hostBridge or a pointer from
// recordingHostBridge must not be kept across this call.
void setHostBridge(std::unique_ptr<HostBridge> b) {
    bridge() = b ? std::move(b) : std::make_unique<RecordingHostBridge>();
}

RecordingHostBridge* recordingHostBridge() { return dynamic_cast<RecordingHostBridge*>(bridge().get()); }

void LoggingHostBridge::callStatic(const char* method) {
    RecordingHostBridge::callStatic(method);
    ve::logAs(ve::LogLevel::Info, ve::LogCategory::Host, "%s", method);
}

void LoggingHostBridge::openURL(const std::string& adUnit) {
    RecordingHostBridge::openURL(adUnit);
    ve::logAs(ve::LogLevel::Info, ve::LogCategory::Host, "openURL%s", adUnit.empty() ? " (no advertisement unit configured)" : "");
}

void mainScreenTrue() { hostBridge().callStatic("mainScreenTrue"); }
void mainScreenFalse() { hostBridge().callStatic("mainScreenFalse"); }
void showMore() {
    ve::log("Show More called");
    hostBridge().callStatic("showMore");
}
void hideMore() { hostBridge().callStatic("hideMore"); }
void getInstance() {
    ve::log("Open Web View......");
    hostBridge().callStatic("getInstance");
    ve::log("Back Key Click");
}
void requestAdvertisement() { hostBridge().openURL(gameSettings().adUnit); }
