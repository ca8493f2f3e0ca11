#include "game/facial/wedding_makeover.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_bath.png", SceneId::Bath},
     {"menu_hairspa.png", SceneId::Salon},
     {"menu_dressup.png", SceneId::Dressup},
     {"makeup.png", SceneId::Makeup},
     0.1f, false};
}  // namespace

ve::Scene* wedding_makeover::scene() { return ve::sceneWith<wedding_makeover>(); }

wedding_makeover* wedding_makeover::create() { return createGameLayer<wedding_makeover>(); }

wedding_makeover::wedding_makeover() : ActivityLayer("wedding_makeover", kSettings) {}

bool wedding_makeover::init() {
    if (!ActivityLayer::init()) return false;
    mainScreenFalse();
    resetLook();
    readWinSize();
    ve::AudioEngine::instance().stopSounds();
    setTouchInput(true);
    setBackKeyInput(true);
    buildSettingsMenu();
    reportScreenView(this, "Wedding_makeover");
    return true;
}
