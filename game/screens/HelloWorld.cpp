/*
 * Builds the title screen and answers its two buttons. init places the foreground sprites from a
 * table, adds the play and sound buttons, then the background, and ends with the more panel
 * request and the screen view report. Tapping play changes to the girl selection, while tapping
 * sound switches the setting and redraws the button from Sound_int, the global that soundPicture
 * reads both at the start and after a tap.
 */
#include "game/screens/HelloWorld.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "game/shell/sound.h"

namespace {
// The member pointer lets one loop in init create each foreground sprite and store it in its named
// field.
struct SpriteRow {
    ve::Sprite* HelloWorld::*member;
    const char* picture;
    float x, y;
    int z;
};
// Added before the play button, in this order. The two cars sit just right of the window.
const SpriteRow kForeground[] = {
    {&HelloWorld::titleSprite, "NAME.png", 540, 420, 1},
    {&HelloWorld::car1Sprite, "CAR1.png", 1080, 113, 2},
    {&HelloWorld::car2Sprite, "CAR2.png", 1080, 113, 2},
};
// Added last, at z 0, so it is drawn behind everything.
const SpriteRow kBackground = {&HelloWorld::background, "mainscreen_BG.png", 384, 512, 0};

struct ButtonSpot {
    float x, y;
    int z;
};
constexpr const char* kPlayPicture = "PLAY.png";
constexpr ButtonSpot kPlay{532, 308, 1};
constexpr ButtonSpot kSound{652, 37, 100};
constexpr const char* kSoundOn = "level_SOUNDON.png";
constexpr const char* kSoundOff = "level_SOUNDF.png";
constexpr float kPulseSeconds = 0.1f;
}  // namespace

HelloWorld::HelloWorld() : SceneLayer("HelloWorld") {
    field("background", background);
    field("titleSprite", titleSprite);
    field("car1Sprite", car1Sprite);
    field("car2Sprite", car2Sprite);
    field("playItem", playItem);
    field("playMenu", playMenu);
    field("soundItem", soundItem);
    field("soundMenu", soundMenu);
}

const char* HelloWorld::soundPicture() { return Sound_int ? kSoundOn : kSoundOff; }

// Fills item and menu through the references, so the layer's own fields point at the new nodes.
// The item sits at the menu's origin, which leaves the menu's position alone to place the button.
ve::Menu* HelloWorld::addButton(ve::ImageItem*& item, ve::Menu*& menu, const char* picture, float x, float y,
                                int z, void (HelloWorld::*action)(ve::Ref*)) {
    item = scaled(ve::ImageItem::create(picture, picture, [this, action](ve::Ref* s) { (this->*action)(s); }));
    item->setPosition(0, 0);
    menu = ve::Menu::create({item});
    menu->setPosition(at(x, y));
    addChild(menu, z);
    return menu;
}

bool HelloWorld::init() {
    if (!GameLayer::init()) return false;
    setBackKeyInput(true);
    resetLook();
    setTouchInput(true);
    readWinSize();
    for (const SpriteRow& row : kForeground) this->*row.member = scaled(addSprite(row.picture, row.x, row.y, row.z));
    addButton(playItem, playMenu, kPlayPicture, kPlay.x, kPlay.y, kPlay.z, &HelloWorld::tapPlay);
    mainScreenTrue();
    addButton(soundItem, soundMenu, soundPicture(), kSound.x, kSound.y, kSound.z, &HelloWorld::sound);
    this->*kBackground.member = scaled(addSprite(kBackground.picture, kBackground.x, kBackground.y, kBackground.z));
    showMore();
    reportScreenView(this, "Helloworld");
    return true;
}

// The leading :: picks the global function; without it the method would call itself without end.
void HelloWorld::showMore() { ::showMore(); }

void HelloWorld::tapPlay(ve::Ref*) {
    float normal = (scaleX + scaleY) * 0.5f;
    playMenu->runAction(ve::Sequence::create({ve::ScaleTo::create(kPulseSeconds, normal * 1.5f),
                                              ve::ScaleTo::create(kPulseSeconds, normal)}));
    // Called on the layer, not on playMenu, whose pulse was started just above.
    stopAllActions();
    changeScene(SceneId::GirlSelection);
}

void HelloWorld::sound(ve::Ref*) {
    // The switch comes first because soundPicture reads Sound_int, and the new images must show
    // the state after the tap.
    switchSound();
    const char* picture = soundPicture();
    soundItem->setNormalImage(ve::Sprite::create(picture));
    soundItem->setSelectedImage(ve::Sprite::create(picture));
}

void HelloWorld::onBackKey() {
    // getInstance logs "Open Web View......" before the host call and "Back Key Click" after it.
    getInstance();
}
