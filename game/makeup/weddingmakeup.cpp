#include "game/makeup/weddingmakeup.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_bath.png", SceneId::Bath},
     {"menu_hairspa.png", SceneId::Salon},
     {"menu_dressup.png", SceneId::Dressup},
     {"menu_makeover.png", SceneId::Facial},
     0.1f, false};
}  // namespace

ve::Scene* weddingmakeup::scene() { return ve::sceneWith<weddingmakeup>(); }

weddingmakeup* weddingmakeup::create() { return createGameLayer<weddingmakeup>(); }

weddingmakeup::weddingmakeup() : ActivityLayer("weddingmakeup", kSettings) {}

bool weddingmakeup::init() {
    if (!ActivityLayer::init()) return false;
    mainScreenFalse();
    menuState = 1;
    readWinSize();
    setTouchInput(true);
    setBackKeyInput(true);
    buildSettingsMenu();
    reportScreenView(this, "Wedding_makeup");
    return true;
}
