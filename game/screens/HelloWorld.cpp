#include "game/screens/HelloWorld.h"

#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"

ve::Scene* HelloWorld::scene() { return ve::sceneWith<HelloWorld>(); }

HelloWorld* HelloWorld::create() { return createGameLayer<HelloWorld>(); }

HelloWorld::HelloWorld() : GameLayer("HelloWorld") {}

bool HelloWorld::init() {
    if (!GameLayer::init()) return false;
    setKeypadEnabled(true);
    resetLook();
    setTouchEnabled(true);
    readWinSize();
    // The rest of the title is built with its own screen.
    mainScreenTrue();
    showMore();
    reportScreenView(this, "Helloworld");
    return true;
}

void HelloWorld::keyBackClicked() {
    getInstance();
}
