/*
 * Gives an activity scene its common start and its fold-out settings menu. init prepares the
 * shared state and then calls the scene's build, which is expected to call buildSettingsMenu. From
 * then on setting opens or closes the menu according to menuState, sliding six menus between
 * kClosed and their places in kOpen. The five navigation buttons pass their config entry to go,
 * which applies the look step and changes the scene; the sound button stays in the scene and swaps
 * its own images.
 */
#include "game/shell/ActivityLayer.h"

#include "engine/director.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "game/shell/sound.h"

namespace {
const char* soundPicture() { return Sound_int ? "menu_soundon.png" : "menu_soundof.png"; }

// Three menus open downward from the settings button and three to its right: home moves from (69,
// 829) to (69, 729), makeoverview to (169, 829). settingsMenu has no row, so it keeps its place
// and stays visible.
struct OpenSpot {
    ve::Menu* ActivityLayer::*menu;
    ve::Vec2 open;
};
// Open positions, in the order the moves are started.
const OpenSpot kOpen[] = {
    {&ActivityLayer::homeMenu, {69, 729}},          {&ActivityLayer::moreMenu, {69, 629}},
    {&ActivityLayer::soundMenu, {69, 529}},         {&ActivityLayer::makeoverviewMenu, {169, 829}},
    {&ActivityLayer::makeupviewMenu, {269, 829}},   {&ActivityLayer::dressupviewMenu, {369, 829}},
};
}  // namespace

// config is copied, so the caller's object may go away afterwards; screenName is kept as a
// pointer, so its text must last as long as the layer.
ActivityLayer::ActivityLayer(const char* className, const char* screenName, const SettingsMenuConfig& config,
                             StartLook look)
    : GameLayer(className), screenName_(screenName), config_(config), startLook_(look) {
    field("menuState", menuState);
    field("settingsItem", settingsItem);
    field("settingsMenu", settingsMenu);
    field("homeItem", homeItem);
    field("homeMenu", homeMenu);
    field("moreItem", moreItem);
    field("moreMenu", moreMenu);
    field("soundItem", soundItem);
    field("soundMenu", soundMenu);
    field("makeoverviewItem", makeoverviewItem);
    field("makeoverviewMenu", makeoverviewMenu);
    field("makeupviewItem", makeupviewItem);
    field("makeupviewMenu", makeupviewMenu);
    field("dressupviewItem", dressupviewItem);
    field("dressupviewMenu", dressupviewMenu);
}

// Returns the menu without adding it to the layer; buildSettingsMenu does that, after hiding the
// six fold-out ones.
ve::Menu* ActivityLayer::addButton(ve::ImageItem*& item, ve::Menu*& menu, const char* picture,
                                   void (ActivityLayer::*action)(ve::Ref*)) {
    item = ve::ImageItem::create(picture, picture, [this, action](ve::Ref* s) { (this->*action)(s); });
    scaled(item);
    menu = ve::Menu::create({item});
    menu->setPosition(at(kClosed.x, kClosed.y));
    item->setPosition(0, 0);
    return menu;
}

void ActivityLayer::buildSettingsMenu() {
    menuState = 1;
    ve::Menu* six[] = {
        addButton(homeItem, homeMenu, settingsPicture(config_.home.target), &ActivityLayer::home),
        addButton(moreItem, moreMenu, settingsPicture(config_.more.target), &ActivityLayer::more),
        addButton(soundItem, soundMenu, soundPicture(), &ActivityLayer::sound),
        addButton(makeoverviewItem, makeoverviewMenu, settingsPicture(config_.makeoverview.target),
                  &ActivityLayer::makeoverview),
        addButton(makeupviewItem, makeupviewMenu, settingsPicture(config_.makeupview.target),
                  &ActivityLayer::makeupview),
        addButton(dressupviewItem, dressupviewMenu, settingsPicture(config_.dressupviewbtn.target),
                  &ActivityLayer::dressupviewbtn),
    };
    for (ve::Menu* m : six) {
        m->setVisible(false);
        addChild(m, 100);
    }
    // Added last at the same z, so the settings button draws over the six menus stacked at
    // kClosed.
    addChild(addButton(settingsItem, settingsMenu, "menu_default.png", &ActivityLayer::setting), 100);
}

bool ActivityLayer::init() {
    if (!GameLayer::init()) return false;
    menuState = 1;
    mainScreenFalse();
    // Comes before build, so a fresh scene is built from the cleared look.
    if (startLook_ == StartLook::Fresh) resetLook();
    readWinSize();
    setTouchInput(true);
    setBackKeyInput(true);
    build();
    reportScreenView(this, screenName_);
    return true;
}

void ActivityLayer::setting(ve::Ref*) {
    homeMenu->stopAllActions();
    moreMenu->stopAllActions();
    soundMenu->stopAllActions();
    if (menuState == 1) {
        if (config_.extraStopOnOpen) {
            for (ve::Menu* m : {homeMenu, moreMenu, soundMenu, makeoverviewMenu, dressupviewMenu}) m->stopAllActions();
        }
        menuState = 2;
        // A close moments ago left its hide pending; the menu now open must stay visible.
        unschedule(&ActivityLayer::menubuttonHide);
        // Shown before the slide starts, so the menus are seen coming out from the settings
        // button.
        for (const auto& o : kOpen) (this->*o.menu)->setVisible(true);
        for (const auto& o : kOpen) (this->*o.menu)->runAction(ve::MoveTo::create(0.1f, at(o.open.x, o.open.y)));
    } else {
        menuState = 1;
        for (const auto& o : kOpen)
            (this->*o.menu)->runAction(ve::MoveTo::create(config_.closeDuration, at(kClosed.x, kClosed.y)));
        // The menus must stay visible while they slide back, so the hide waits 0.5 s. The default
        // closeDuration of 0.1 ends well before that; one above 0.5 would make the menus vanish on
        // the way.
        scheduleOnce(&ActivityLayer::menubuttonHide, 0.5f);
    }
}

void ActivityLayer::menubuttonHide(float) {
    for (const auto& o : kOpen) (this->*o.menu)->setVisible(false);
}

void ActivityLayer::sound(ve::Ref*) {
    // Switched before soundPicture is asked, since that reads Sound_int.
    switchSound();
    soundItem->setNormalImage(ve::Sprite::create(soundPicture()));
    soundItem->setSelectedImage(ve::Sprite::create(soundPicture()));
}

// The look step writes the shared state before the scene change is requested. A button with
// LookStep::None leaves both the look and dressupflag as they are.
void ActivityLayer::go(const SettingsButton& b) {
    if (b.step == LookStep::ResetLook) resetLook();
    if (b.step == LookStep::DressupFlag100) dressupflag = 100;
    changeScene(b.target);
}

void ActivityLayer::home(ve::Ref*) { go(config_.home); }
void ActivityLayer::more(ve::Ref*) { go(config_.more); }
void ActivityLayer::makeoverview(ve::Ref*) { go(config_.makeoverview); }
void ActivityLayer::makeupview(ve::Ref*) { go(config_.makeupview); }
void ActivityLayer::dressupviewbtn(ve::Ref*) { go(config_.dressupviewbtn); }

void ActivityLayer::onBackKey() { changeScene(SceneId::GirlSelection); }

// Picks by target, not by button, so pointing a button at another scene in the config changes its
// picture as well.
const char* ActivityLayer::settingsPicture(SceneId target) {
    switch (target) {
    case SceneId::Bath: return "menu_bath.png";
    case SceneId::Salon: return "menu_hairspa.png";
    case SceneId::Facial: return "menu_makeover.png";
    case SceneId::Makeup: return "makeup.png";
    case SceneId::Dressup: return "menu_dressup.png";
    case SceneId::GirlSelection: return "menu_menu.png";
    default: return "menu_menu.png";  // no settings button leads to the title or the chooser
    }
}
