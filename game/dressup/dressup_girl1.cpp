#include "game/dressup/dressup_girl1.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection, LookStep::ResetLook},
     {"menu_bath.png", SceneId::Bath},
     {"menu_hairspa.png", SceneId::Salon, LookStep::ResetLook},
     {"makeup.png", SceneId::Makeup, LookStep::DressupFlag100},
     {"menu_makeover.png", SceneId::Facial, LookStep::ResetLook},
     0.1f, false};
}  // namespace

ve::Scene* dressup_girl1::scene() { return ve::sceneWith<dressup_girl1>(); }

dressup_girl1* dressup_girl1::create() { return createGameLayer<dressup_girl1>(); }

dressup_girl1::dressup_girl1() : ActivityLayer("dressup_girl1", kSettings) {}

bool dressup_girl1::init() {
    if (!ActivityLayer::init()) return false;
    mainScreenFalse();
    setKeypadEnabled(true);
    menuState = 1;
    readWinSize();
    setTouchEnabled(true);
    buildSettingsMenu();
    reportScreenView(this, "Dressup_girl1");
    return true;
}
