// The host bridge of the desktop game: there is no host activity, so each call is written to
// stderr as "host: <method>", and kept for the state dump when the game writes one (--dump);
// without it nothing accumulates over a long session. The lines stay out of the game's own log,
// so that a recorded session and its replay on the runner log the same lines.
#pragma once
#include <memory>

#include "engine/director.h"
#include "game/shell/host.h"
#include "platform/desktop/window.h"

namespace parlor {

// Takes the desktop game down in order: the game, its scene and its pictures while the GL context
// is still there, then the renderer, the audio device, the host bridge, the window and SDL.
void closeDesktop(std::unique_ptr<ve::Renderer> renderer, std::unique_ptr<ve::desktop::DesktopWindow> window);

class DesktopHostBridge : public RecordingHostBridge {
public:
    explicit DesktopHostBridge(bool keepCalls) : keepCalls_(keepCalls) {}
    void callStatic(const char* method) override;
    void openURL(const std::string& adUnit) override;

private:
    bool keepCalls_;
};

}  // namespace parlor
