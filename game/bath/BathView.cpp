#include "game/bath/BathView.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

namespace {
const SettingsMenuConfig kSettings{{"menu_menu.png", SceneId::GirlSelection},
     {"menu_makeover.png", SceneId::Facial},
     {"menu_hairspa.png", SceneId::Salon},
     {"makeup.png", SceneId::Makeup},
     {"menu_dressup.png", SceneId::Dressup},
     0.1f, true};
}  // namespace

ve::Scene* BathView::scene() { return ve::sceneWith<BathView>(); }

BathView* BathView::create() { return createGameLayer<BathView>(); }

BathView::BathView() : ActivityLayer("BathView", kSettings) {}

bool BathView::init() {
    if (!ActivityLayer::init()) return false;
    menuState = 1;
    mainScreenFalse();
    setKeypadEnabled(true);
    resetLook();
    setTouchEnabled(true);
    readWinSize();
    buildSettingsMenu();
    reportScreenView(this, "Bath_View");
    return true;
}
