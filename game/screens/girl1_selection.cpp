#include "game/screens/girl1_selection.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

ve::Scene* girl1_selection::scene() { return ve::sceneWith<girl1_selection>(); }

girl1_selection* girl1_selection::create() { return createGameLayer<girl1_selection>(); }

girl1_selection::girl1_selection() : GameLayer("girl1_selection") {}

bool girl1_selection::init() {
    if (!GameLayer::init()) return false;
    mainScreenFalse();
    requestAdvertisement();
    setKeypadEnabled(true);
    resetLook();
    setTouchEnabled(true);
    readWinSize();
    reportScreenView(this, "Girl1_Selection");
    return true;
}

void girl1_selection::keyBackClicked() {
    changeScene(SceneId::Title);
}
