// The fold-out settings menu of the five activities: pictures, closed and open positions, the
// targets of its buttons and what each does to the look on the way, the open and close slides
// with the hide 0.5 s after a close, the sound switch, and every activity's back key.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/sprite.h"
#include "game/shell/ActivityLayer.h"
#include "support/game_fixture.h"
#include "support/look.h"

namespace {

// What the look is once a button has led to its scene: cleared (by the button or by the scene it
// leads to), kept, or kept with the flag that tells the makeup scene where it came from.
enum class After { Reset, Kept, KeptFlag100 };

struct Button {
    const char* menu;
    const char* item;
    const char* picture;  // nullptr: the sound picture, which depends on Sound_int
    ve::Vec2 open;
    SceneId target;
    After look;
};

struct Activity {
    SceneId scene;
    const char* className;
    std::vector<Button> buttons;  // home, more, sound, makeoverview, makeupview, dressupview
    float closeSeconds;
    bool stopsMoreOnOpen;  // the bath also stops the right-hand moves when it opens
};

using enum After;
Button home() { return {"homeMenu", "homeItem", "menu_menu.png", {69, 729}, SceneId::GirlSelection, Reset}; }
Button more(const char* p, SceneId t) { return {"moreMenu", "moreItem", p, {69, 629}, t, Reset}; }
Button sound() { return {"soundMenu", "soundItem", nullptr, {69, 529}, SceneId::Title, Kept}; }
Button makeover(const char* p, SceneId t) { return {"makeoverviewMenu", "makeoverviewItem", p, {169, 829}, t, Reset}; }
Button makeup(const char* p, SceneId t, After a) { return {"makeupviewMenu", "makeupviewItem", p, {269, 829}, t, a}; }
Button dressup(const char* p, SceneId t, After a) {
    return {"dressupviewMenu", "dressupviewItem", p, {369, 829}, t, a};
}

const Activity kActivities[] = {
    {SceneId::Bath, "BathView",
     {home(), more("menu_makeover.png", SceneId::Facial), sound(), makeover("menu_hairspa.png", SceneId::Salon),
      makeup("makeup.png", SceneId::Makeup, Kept), dressup("menu_dressup.png", SceneId::Dressup, Kept)},
     0.1f, true},
    {SceneId::Salon, "new_hair_sallon",
     {home(), more("menu_bath.png", SceneId::Bath), sound(), makeover("menu_makeover.png", SceneId::Facial),
      makeup("makeup.png", SceneId::Makeup, Kept), dressup("menu_dressup.png", SceneId::Dressup, Kept)},
     0.5f, false},
    {SceneId::Facial, "wedding_makeover",
     {home(), more("menu_bath.png", SceneId::Bath), sound(), makeover("menu_hairspa.png", SceneId::Salon),
      makeup("menu_dressup.png", SceneId::Dressup, Kept), dressup("makeup.png", SceneId::Makeup, Kept)},
     0.1f, false},
    {SceneId::Makeup, "weddingmakeup",
     {home(), more("menu_bath.png", SceneId::Bath), sound(), makeover("menu_hairspa.png", SceneId::Salon),
      makeup("menu_dressup.png", SceneId::Dressup, Kept), dressup("menu_makeover.png", SceneId::Facial, Reset)},
     0.1f, false},
    {SceneId::Dressup, "dressup_girl1",
     {home(), more("menu_bath.png", SceneId::Bath), sound(), makeover("menu_hairspa.png", SceneId::Salon),
      makeup("makeup.png", SceneId::Makeup, KeptFlag100), dressup("menu_makeover.png", SceneId::Facial, Reset)},
     0.1f, false},
};

void PrintTo(const Activity& a, std::ostream* os) { *os << a.className; }

const ve::Vec2 kSettingsSpot{69, 829};

std::string pictureOf(ve::Node* image) {
    auto* s = dynamic_cast<ve::Sprite*>(image);
    return s ? s->pictureName() : std::string("<not a sprite>");
}

class SettingsMenuTest : public GameTest, public ::testing::WithParamInterface<Activity> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        girlid = 1;
    }
    void enter() {
        go(GetParam().scene);
        ASSERT_EQ(sceneName(), GetParam().className);
    }
    void tapSettings() { tapNode("settingsItem"); }
    ve::Node* menu(const Button& b) const { return node(b.menu); }
    std::vector<ve::Node*> six() const {
        std::vector<ve::Node*> v;
        for (const auto& b : GetParam().buttons) v.push_back(menu(b));
        return v;
    }
    static unsigned actionsOn(ve::Node* n) {
        return ve::Director::instance().actionManager().runningActionsOn(n);
    }
};

TEST_P(SettingsMenuTest, BuiltClosedWithItsPicturesAtTheSettingsButton) {
    enter();
    EXPECT_EQ(intField("menuState"), 1);
    ve::Node* settings = node("settingsMenu");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->getPosition(), kSettingsSpot);
    auto* settingsItem = dynamic_cast<ve::ImageItem*>(node("settingsItem"));
    ASSERT_NE(settingsItem, nullptr);
    EXPECT_EQ(settingsItem->pictureName(), "menu_default.png");
    EXPECT_EQ(pictureOf(settingsItem->getSelectedImage()), "menu_default.png");

    const auto& order = layer()->getChildren();
    auto indexOf = [&](ve::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_EQ(settings->getZOrder(), 100);
    for (const auto& b : GetParam().buttons) {
        SCOPED_TRACE(b.menu);
        ve::Node* m = menu(b);
        auto* item = dynamic_cast<ve::ImageItem*>(node(b.item));
        ASSERT_NE(m, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), m);
        EXPECT_EQ(item->getPosition(), ve::Vec2(0, 0));
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(m->getPosition(), kSettingsSpot);
        EXPECT_EQ(m->getZOrder(), 100);
        // Drawn below the settings button: added before it at the same z.
        EXPECT_LT(indexOf(m), indexOf(settings));
        const std::string want = b.picture ? b.picture : "menu_soundon.png";  // sound is on at launch
        EXPECT_EQ(item->pictureName(), want);
        EXPECT_EQ(pictureOf(item->getSelectedImage()), want);
        EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(item->getScaleY(), 1.0f);
    }
}

TEST_P(SettingsMenuTest, OpeningShowsTheSixAndSlidesThemOutIn01Seconds) {
    enter();
    tapSettings();
    EXPECT_EQ(intField("menuState"), 2);
    for (ve::Node* m : six()) EXPECT_TRUE(m->isVisible());
    ve::headless::advance(0.1);
    for (const auto& b : GetParam().buttons) {
        SCOPED_TRACE(b.menu);
        EXPECT_EQ(menu(b)->getPosition(), b.open);
    }
    EXPECT_EQ(node("settingsMenu")->getPosition(), kSettingsSpot);
}

TEST_P(SettingsMenuTest, EveryButtonLeadsToItsSceneAndCarriesOrClearsTheLook) {
    for (const auto& b : GetParam().buttons) {
        if (std::string(b.menu) == "soundMenu") continue;
        // Worn with either flag: a button that keeps the look keeps the flag too, only the
        // dress-up scene's makeup button sets it to 100, and a cleared look has it back at 1000.
        for (int flag : {1000, 100}) {
            SCOPED_TRACE(std::string(b.menu) + " worn with flag " + std::to_string(flag));
            enter();
            tapSettings();
            ve::headless::advance(0.1);
            Look before = kWorn;
            before.dressupflag = flag;
            wear(before);
            tapNode(b.item);
            EXPECT_EQ(sceneName(), sceneClassName(b.target));
            Look after = b.look == Reset ? kReset : before;
            if (b.look == KeptFlag100) after.dressupflag = 100;
            EXPECT_EQ(worn(), after);
        }
    }
}

TEST_P(SettingsMenuTest, CloseSlidesBackAndHidesHalfASecondAfterTheTap) {
    enter();
    tapSettings();
    ve::headless::advance(0.2);
    // The close runs when the touch ends, and the moves and the hide count that frame as their
    // first: after tapSettings() one frame of the close has passed.
    tapSettings();
    EXPECT_EQ(intField("menuState"), 1);
    int passed = 1;
    auto stepTo = [&](int frame) {
        ve::headless::frames(frame - passed);
        passed = frame;
    };
    const int slideFrames = int(GetParam().closeSeconds * 60 + 0.5f);
    stepTo(slideFrames - 1);
    for (ve::Node* m : six()) {
        EXPECT_TRUE(m->isVisible());
        EXPECT_NE(m->getPosition(), kSettingsSpot) << "the slide ends early";
    }
    stepTo(slideFrames);
    for (ve::Node* m : six()) EXPECT_EQ(m->getPosition(), kSettingsSpot);
    // Visible until 0.5 s after the close, hidden on that frame (in the salon, as the slide ends).
    if (slideFrames < 30) {
        stepTo(29);
        for (ve::Node* m : six()) EXPECT_TRUE(m->isVisible());
    }
    stepTo(30);
    for (ve::Node* m : six()) EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(node("settingsMenu")->isVisible());
}

TEST_P(SettingsMenuTest, AQuickReopenCancelsTheHideTheCloseScheduled) {
    enter();
    tapSettings();
    ve::headless::advance(0.2);
    tapSettings();  // close
    ASSERT_EQ(intField("menuState"), 1);
    tapSettings();  // open again 2 frames later, well within the 0.5 s
    ASSERT_EQ(intField("menuState"), 2);
    ve::headless::advance(0.5);
    EXPECT_EQ(intField("menuState"), 2);
    for (ve::Node* m : six()) EXPECT_TRUE(m->isVisible()) << "the open menu was hidden";
    // The open menu works: the sound button (which stays in the scene) answers, and the next tap
    // on the settings button closes and hides as usual.
    const int sound = Sound_int;
    tapNode("soundItem");
    EXPECT_NE(Sound_int, sound);
    tapSettings();
    EXPECT_EQ(intField("menuState"), 1);
    ve::headless::advance(0.5);
    for (ve::Node* m : six()) EXPECT_FALSE(m->isVisible());
}

TEST_P(SettingsMenuTest, ReopeningStopsTheLeftHandMovesAndInTheBathMore) {
    enter();
    tapSettings();
    ve::headless::advance(0.2);
    // Close and reopen within one dispatch, so the close moves are still running.
    auto* l = dynamic_cast<ActivityLayer*>(layer());
    ASSERT_NE(l, nullptr);
    l->setting(nullptr);
    l->setting(nullptr);
    const auto& b = GetParam().buttons;
    for (int i : {0, 1, 2}) EXPECT_EQ(actionsOn(menu(b[i])), 1u) << b[i].menu;
    const unsigned rightHand = GetParam().stopsMoreOnOpen ? 1u : 2u;
    EXPECT_EQ(actionsOn(menu(b[3])), rightHand) << b[3].menu;
    EXPECT_EQ(actionsOn(menu(b[4])), 2u) << b[4].menu << " is never stopped";
    EXPECT_EQ(actionsOn(menu(b[5])), rightHand) << b[5].menu;
    // Where both moves run, the later one wins while it lasts; a longer close move (the salon's)
    // outlasts the open move and takes the right-hand buttons back to the settings button.
    ve::headless::advance(0.5);
    for (int i = 0; i < 6; ++i) {
        const bool stillClosing =
            i >= 3 && GetParam().closeSeconds > 0.1f && !(GetParam().stopsMoreOnOpen && i != 4);
        EXPECT_EQ(menu(b[i])->getPosition(), stillClosing ? kSettingsSpot : b[i].open) << b[i].menu;
    }
}

TEST_P(SettingsMenuTest, SoundSwitchFromOnAndFromOff) {
    struct Case {
        int soundAtBuild;
        const char* pictureAtBuild;
        int soundAfter;
        float volumeAfter;  // 5.0 is full volume once clamped
        const char* pictureAfter;
    };
    const Case cases[] = {{1, "menu_soundon.png", 0, 0.0f, "menu_soundof.png"},
                          {0, "menu_soundof.png", 1, 1.0f, "menu_soundon.png"}};
    auto& audio = ve::AudioEngine::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundAtBuild);
        Sound_int = c.soundAtBuild;
        audio.setMusicVolume(0.5f);
        audio.setSoundVolume(0.5f);
        enter();
        auto* item = dynamic_cast<ve::ImageItem*>(node("soundItem"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->pictureName(), c.pictureAtBuild);
        tapSettings();
        ve::headless::advance(0.1);
        ve::Node* oldNormal = item->getNormalImage();
        tapNode("soundItem");
        EXPECT_EQ(Sound_int, c.soundAfter);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.volumeAfter);
        EXPECT_FLOAT_EQ(audio.soundVolume(), c.volumeAfter);
        EXPECT_EQ(item->pictureName(), c.pictureAfter);
        EXPECT_EQ(pictureOf(item->getSelectedImage()), c.pictureAfter);
        EXPECT_NE(item->getNormalImage(), oldNormal);
        EXPECT_NE(item->getNormalImage(), item->getSelectedImage());
        EXPECT_EQ(sceneName(), GetParam().className);
        EXPECT_EQ(intField("menuState"), 2);
    }
}

TEST_P(SettingsMenuTest, BackKeyLeadsToTheGirlSelectionWithTheMenuClosedOrOpen) {
    for (bool menuOpen : {false, true}) {
        SCOPED_TRACE(menuOpen ? "menu open" : "menu closed");
        enter();
        if (menuOpen) {
            tapSettings();
            ve::headless::advance(0.1);
        }
        wear(kWorn);
        const size_t calls = hostCalls().size();
        ve::headless::backKey();
        EXPECT_EQ(sceneName(), "girl1_selection");
        EXPECT_EQ(worn(), kReset);  // the girl selection clears the look
        // Only the girl selection's construction calls the host; the back key itself never does.
        ASSERT_GT(hostCalls().size(), calls);
        EXPECT_EQ(hostCalls()[calls], "mainScreenFalse");
    }
}

INSTANTIATE_TEST_SUITE_P(Activities, SettingsMenuTest, ::testing::ValuesIn(kActivities),
                         [](const auto& info) { return std::string(info.param.className); });

}  // namespace
