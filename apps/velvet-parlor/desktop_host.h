// The host bridge of the desktop game: there is no host activity, so each call is kept (the
// state dump lists them) and written to stderr as "host: <method>". The lines stay out of the
// game's own log, so that a recorded session and its replay on the runner log the same lines.
#pragma once
#include "game/shell/host.h"

namespace parlor {

class DesktopHostBridge : public RecordingHostBridge {
public:
    void callStatic(const char* method) override;
    void openURL(const std::string& adUnit) override;
};

}  // namespace parlor
