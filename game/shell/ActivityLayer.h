// What every activity scene shares. Its start: the host told, the look cleared where the scene
// starts fresh, the window read, touches and the back key on, then the scene's own build() and
// its screen view reported. And the fold-out settings menu in the top-left corner, written once
// and configured per scene: the targets of its buttons (each shows its target's picture), the
// close slide's duration and the bath's extra stop when opening. The activity classes derive
// from Activity<T>, so each has create() and scene(), the methods setting, menubuttonHide,
// sound, home, more, makeoverview, makeupview and dressupviewbtn, and the back key that leads to
// the girl selection.
#pragma once
#include "game/shell/GameLayer.h"
#include "game/shell/navigation.h"

// What a settings button does just before it changes the scene.
enum class LookStep { None, ResetLook, DressupFlag100 };

// A button leads to a scene and shows that scene's picture (settingsPicture).
struct SettingsButton {
    SceneId target;
    LookStep step = LookStep::None;
};

struct SettingsMenuConfig {
    SettingsButton home, more, makeoverview, makeupview, dressupviewbtn;
    float closeDuration = 0.1f;
    // The bath also stops the moves of the home, more, sound, makeoverview and dressupview menus
    // when it opens (not the makeupview menu).
    bool extraStopOnOpen = false;
};

// Whether a scene starts from a fresh look (the bath, the salon and the facial) or wears the one
// the shared state holds (the makeup table and the dress-up).
enum class StartLook { Keep, Fresh };

class ActivityLayer : public GameLayer {
public:
    int menuState = 1;  // 1 closed, 2 open
    ve::ImageItem *settingsItem = nullptr, *homeItem = nullptr, *moreItem = nullptr, *soundItem = nullptr,
                      *makeoverviewItem = nullptr, *makeupviewItem = nullptr, *dressupviewItem = nullptr;
    ve::Menu *settingsMenu = nullptr, *homeMenu = nullptr, *moreMenu = nullptr, *soundMenu = nullptr,
             *makeoverviewMenu = nullptr, *makeupviewMenu = nullptr, *dressupviewMenu = nullptr;

    void setting(ve::Ref* sender);
    void menubuttonHide(float dt);
    void sound(ve::Ref* sender);
    void home(ve::Ref* sender);
    void more(ve::Ref* sender);
    void makeoverview(ve::Ref* sender);
    void makeupview(ve::Ref* sender);
    void dressupviewbtn(ve::Ref* sender);

    // Every activity's back key leads to the girl selection (which clears the look itself).
    void onBackKey() override;

    // The picture of the settings button that leads to `target`.
    static const char* settingsPicture(SceneId target);

    const SettingsMenuConfig& settingsConfig() const { return config_; }

    // The start every activity shares, before the scene builds itself: the settings menu closed,
    // the host told the main screen is gone, the look cleared where the scene starts fresh, the
    // window size read, and touches and the back key on. Then the scene builds itself (build)
    // and its screen view is reported.
    bool init() final;

    static constexpr ve::Vec2 kClosed{69, 829};

protected:
    // screenName: the name the scene's screen view is reported under.
    ActivityLayer(const char* className, const char* screenName, const SettingsMenuConfig& config,
                  StartLook look = StartLook::Keep);
    // Builds the scene, in the order its nodes are added; the settings menu among them.
    virtual void build() = 0;
    // Builds the seven menus closed (six hidden at the settings button), z 100, the six buttons
    // first and the settings menu last.
    void buildSettingsMenu();

private:
    void go(const SettingsButton& b);
    ve::Menu* addButton(ve::ImageItem*& item, ve::Menu*& menu, const char* picture, void (ActivityLayer::*action)(ve::Ref*));
    const char* screenName_;
    SettingsMenuConfig config_;
    StartLook startLook_;
};

// An activity class T derives from Activity<T>: the activity layer with T's scene() and create().
template <class T>
using Activity = SceneLayer<T, ActivityLayer>;
