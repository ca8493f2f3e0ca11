#include "game/salon/new_hair_sallon.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_bath.png", SceneId::Bath},
     {"menu_makeover.png", SceneId::Facial},
     {"makeup.png", SceneId::Makeup},
     {"menu_dressup.png", SceneId::Dressup},
     0.5f, false};
}  // namespace

ve::Scene* new_hair_sallon::scene() { return ve::sceneWith<new_hair_sallon>(); }

new_hair_sallon* new_hair_sallon::create() { return createGameLayer<new_hair_sallon>(); }

new_hair_sallon::new_hair_sallon() : ActivityLayer("new_hair_sallon", kSettings) {}

bool new_hair_sallon::init() {
    if (!ActivityLayer::init()) return false;
    menuState = 1;
    resetLook();
    readWinSize();
    mainScreenFalse();
    setTouchInput(true);
    setBackKeyInput(true);
    buildSettingsMenu();
    reportScreenView(this, "New_Hair_Salon");
    return true;
}
