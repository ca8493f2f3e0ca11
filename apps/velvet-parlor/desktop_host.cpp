/*
 * Notes each host call for diagnostics and takes the game down so that whatever uses a resource
 * lets go before the resource itself goes.
 */
#include "desktop_host.h"

#include <SDL2/SDL.h>

#include "engine/audio.h"
#include "game/shell/entries.h"
#include "platform/desktop/diag.h"

namespace parlor {

void closeDesktop(std::unique_ptr<ve::Renderer> renderer, std::unique_ptr<ve::desktop::DesktopWindow> window) {
    velvet::shutdown();
    // The director was given a bare pointer, so it must drop it before the renderer is destroyed.
    ve::Director::instance().setRenderer(nullptr);
    renderer.reset();
    ve::AudioEngine::instance().setBackend(nullptr);
    setHostBridge(nullptr);
    window.reset();
    SDL_Quit();
}

void DesktopHostBridge::callStatic(const char* method) {
    if (keepCalls_) RecordingHostBridge::callStatic(method);
    ve::desktop::note(ve::LogCategory::Host, "%s", method);
}

void DesktopHostBridge::openURL(const std::string& adUnit) {
    if (keepCalls_) RecordingHostBridge::openURL(adUnit);
    // The unit id is a setting, not something to print.
    ve::desktop::note(ve::LogCategory::Host, "openURL%s", adUnit.empty() ? " (no advertisement unit configured)" : "");
}

}  // namespace parlor
