// The host bridge of the desktop game: there is no host activity, so each call is written to
// stderr as "host: <method>", and kept for the state dump when the game writes one (--dump);
// without it nothing accumulates over a long session. The lines stay out of the game's own log,
// so that a recorded session and its replay on the runner log the same lines.
#pragma once
#include "game/shell/host.h"

namespace parlor {

class DesktopHostBridge : public RecordingHostBridge {
public:
    explicit DesktopHostBridge(bool keepCalls) : keepCalls_(keepCalls) {}
    void callStatic(const char* method) override;
    void openURL(const std::string& adUnit) override;

private:
    bool keepCalls_;
};

}  // namespace parlor
