#include "game/screens/Level_Screen.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

ve::Scene* Level_Screen::scene() { return ve::sceneWith<Level_Screen>(); }

Level_Screen* Level_Screen::create() { return createGameLayer<Level_Screen>(); }

Level_Screen::Level_Screen() : GameLayer("Level_Screen") {}

bool Level_Screen::init() {
    if (!GameLayer::init()) return false;
    showMore();
    mainScreenFalse();
    setKeypadEnabled(true);
    resetLook();
    setTouchEnabled(true);
    readWinSize();
    reportScreenView(this, "Level_Screen");
    return true;
}

void Level_Screen::keyBackClicked() {
    changeScene(SceneId::GirlSelection);
}
