#include "desktop_host.h"

#include "platform/desktop/diag.h"

namespace parlor {

void DesktopHostBridge::callStatic(const char* method) {
    if (keepCalls_) RecordingHostBridge::callStatic(method);
    ve::desktop::note("host: %s", method);
}

void DesktopHostBridge::openURL(const std::string& adUnit) {
    if (keepCalls_) RecordingHostBridge::openURL(adUnit);
    // The unit id is a setting, not something to print.
    ve::desktop::note("host: openURL%s", adUnit.empty() ? " (no advertisement unit configured)" : "");
}

}  // namespace parlor
