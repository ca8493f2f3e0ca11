// The scene graph: what each scene does first when it is built, the settings methods called
// directly, the front scenes' back keys, and where the look survives or is cleared. Every
// activity's settings buttons and back key are tested in tests/widgets/settings_menu_test.cpp.
#include "engine/audio.h"
#include "engine/http.h"
#include "game/shell/ActivityLayer.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/settings.h"
#include "support/game_fixture.h"
#include "support/look.h"

namespace {

class NavigationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        girlid = 1;  // as if the player had picked the first girl
    }
    std::vector<std::string> hostCallsSince(size_t from) const {
        return {hostCalls().begin() + long(from), hostCalls().end()};
    }
};

TEST_F(NavigationTest, EachSceneFirstCallsTheHostThenReportsItsScreenOnce) {
    struct Case {
        SceneId scene;
        const char* className;
        std::vector<std::string> hostCalls;
        const char* screen;
        bool clearsLook;
    };
    const Case cases[] = {
        {SceneId::Title, "HelloWorld", {"mainScreenTrue", "showMore"}, "Helloworld", true},
        {SceneId::GirlSelection, "girl1_selection", {"mainScreenFalse", "openURL"}, "Girl1_Selection", true},
        {SceneId::LevelScreen, "Level_Screen", {"showMore", "mainScreenFalse"}, "Level_Screen", true},
        {SceneId::Bath, "BathView", {"mainScreenFalse"}, "Bath_View", true},
        {SceneId::Salon, "new_hair_sallon", {"mainScreenFalse"}, "New_Hair_Salon", true},
        {SceneId::Facial, "wedding_makeover", {"mainScreenFalse"}, "Wedding_makeover", true},
        {SceneId::Makeup, "weddingmakeup", {"mainScreenFalse"}, "Wedding_makeup", false},
        {SceneId::Dressup, "dressup_girl1", {"mainScreenFalse"}, "Dressup_girl1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        wear(kWorn);
        temp = 2;
        Sound_int = 0;
        size_t calls = hostCalls().size(), sent = ve::HttpClient::instance().sent().size();
        unsigned effectStops = ve::AudioEngine::instance().effectsStopped();
        go(c.scene);
        ASSERT_EQ(sceneName(), c.className);
        EXPECT_EQ(hostCallsSince(calls), c.hostCalls);
        EXPECT_EQ(worn(), c.clearsLook ? kReset : kWorn);
        EXPECT_EQ(temp, 1);       // every scene starts with the drag guard open
        EXPECT_EQ(girlid, 1);     // only the girl selection's confirmation writes it
        EXPECT_EQ(Sound_int, 0);  // only the sound switches write it
        EXPECT_TRUE(layer()->hasBackKeyInput());
        EXPECT_TRUE(layer()->hasTouchInput());
        // The facial scene silences the effects of the scene before it.
        EXPECT_EQ(ve::AudioEngine::instance().effectsStopped() - effectStops, c.scene == SceneId::Facial ? 1u : 0u);

        // One invisible reporter child and one GET with the screen's name.
        int reporters = 0;
        for (ve::Node* n : layer()->getChildren())
            if (dynamic_cast<GoogleAnalytics*>(n)) {
                ++reporters;
                EXPECT_FALSE(n->isVisible());
            }
        EXPECT_EQ(reporters, 1);
        const auto& requests = ve::HttpClient::instance().sent();
        ASSERT_EQ(requests.size(), sent + 1);
        EXPECT_EQ(requests.back().type, "GET");
        EXPECT_EQ(requests.back().tag, "POST test1");
        const std::string tail = std::string("&cd=") + c.screen + "&qt=2500&z=185";
        ASSERT_GE(requests.back().url.size(), tail.size());
        EXPECT_EQ(requests.back().url.substr(requests.back().url.size() - tail.size()), tail);

        if (auto* a = layerAs<ActivityLayer>()) {
            EXPECT_EQ(a->menuState, 1);
            EXPECT_TRUE(a->settingsMenu->isVisible());
            EXPECT_FALSE(a->homeMenu->isVisible());
        }
    }
}

TEST_F(NavigationTest, ShowMoreIsLoggedBeforeItsHostCall) {
    for (SceneId s : {SceneId::Title, SceneId::LevelScreen}) {
        ve::LogRecorder::instance().clear();
        go(s);
        int shown = 0;
        for (const auto& l : logLines()) shown += l == "Show More called";
        EXPECT_EQ(shown, 1) << sceneClassName(s);
    }
}

TEST_F(NavigationTest, GirlSelectionAsksForTheAdvertisementWithTheAdUnitSetting) {
    setGameSetting("ad-unit", "unit-from-settings");
    go(SceneId::GirlSelection);
    EXPECT_EQ(recordingHostBridge()->adUnits, std::vector<std::string>{"unit-from-settings"});
    setGameSetting("ad-unit", "");
}

TEST_F(NavigationTest, SettingsMethodsCalledDirectlyChangeTheSceneAtOnce) {
    // The methods act without the menu being open or the slide having finished.
    using Method = void (ActivityLayer::*)(ve::Ref*);
    struct Case { SceneId from; Method method; SceneId to; };
    const Case cases[] = {{SceneId::Bath, &ActivityLayer::more, SceneId::Facial},
                          {SceneId::Salon, &ActivityLayer::dressupviewbtn, SceneId::Dressup},
                          {SceneId::Makeup, &ActivityLayer::home, SceneId::GirlSelection},
                          {SceneId::Dressup, &ActivityLayer::makeupview, SceneId::Makeup}};
    for (const Case& c : cases) {
        go(c.from);
        auto* a = layerAs<ActivityLayer>();
        ASSERT_NE(a, nullptr);
        (a->*c.method)(nullptr);
        EXPECT_EQ(sceneName(), sceneClassName(c.from));  // the swap happens at the next frame
        ve::headless::frame();
        EXPECT_EQ(sceneName(), sceneClassName(c.to));
    }
}

// The activities' back key is tested with their settings menus (tests/widgets/settings_menu_test.cpp).
TEST_F(NavigationTest, TheBackKeyLeadsFromEachFrontSceneToItsParent) {
    struct Case { SceneId from; SceneId to; };
    const Case cases[] = {{SceneId::GirlSelection, SceneId::Title}, {SceneId::LevelScreen, SceneId::GirlSelection}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sceneClassName(c.from));
        go(c.from);
        wear(kWorn);
        size_t calls = hostCalls().size();
        ve::headless::backKey();
        EXPECT_EQ(sceneName(), sceneClassName(c.to));
        EXPECT_EQ(worn(), kReset);  // the girl selection and the title clear the look
        // Only the new scene's construction calls the host; the back key itself never does.
        auto since = hostCallsSince(calls);
        EXPECT_EQ(since.empty() ? "" : since.front(), c.to == SceneId::Title ? "mainScreenTrue" : "mainScreenFalse");
    }
}

TEST_F(NavigationTest, TheTitlesBackKeyOnlyCallsTheHost) {
    wear(kWorn);
    ve::Layer* title = layer();
    for (int press = 0; press < 3; ++press) {
        ve::LogRecorder::instance().clear();
        size_t calls = hostCalls().size();
        ve::headless::backKey();
        EXPECT_EQ(layer(), title);
        EXPECT_EQ(hostCallsSince(calls), std::vector<std::string>{"getInstance"});
        EXPECT_EQ(logLines(), (std::vector<std::string>{"Open Web View......", "Back Key Click"}));
    }
    EXPECT_EQ(worn(), kWorn);  // no scene was built, so nothing cleared the look
}

TEST_F(NavigationTest, TheLookTravelsOnlyBetweenMakeupAndDressup) {
    go(SceneId::Makeup);
    EXPECT_EQ(dressupflag, 1000);  // reached not from the dress-up scene
    wear(kWorn);
    layerAs<ActivityLayer>()->makeupview(nullptr);  // the makeup scene's dress-up button
    ve::headless::frame();
    ASSERT_EQ(sceneName(), "dressup_girl1");
    EXPECT_EQ(worn(), kWorn);
    layerAs<ActivityLayer>()->makeupview(nullptr);  // the dress-up scene's makeup button
    ve::headless::frame();
    ASSERT_EQ(sceneName(), "weddingmakeup");
    Look back = kWorn;
    back.dressupflag = 100;
    EXPECT_EQ(worn(), back);

    // Dress-up, then the facial from its menu, then the makeup scene: the look is gone.
    go(SceneId::Dressup);
    wear(kWorn);
    layerAs<ActivityLayer>()->dressupviewbtn(nullptr);
    ve::headless::frame();
    ASSERT_EQ(sceneName(), "wedding_makeover");
    layerAs<ActivityLayer>()->dressupviewbtn(nullptr);
    ve::headless::frame();
    ASSERT_EQ(sceneName(), "weddingmakeup");
    EXPECT_EQ(worn(), kReset);
}

TEST_F(NavigationTest, EveryNameMapsToItsScene) {
    const char* const names[] = {"HelloWorld", "girl1_selection", "Level_Screen", "BathView",
                                 "new_hair_sallon", "wedding_makeover", "weddingmakeup", "dressup_girl1"};
    for (const char* name : names) {
        SceneId id;
        ASSERT_TRUE(sceneIdByName(name, id)) << name;
        EXPECT_STREQ(sceneClassName(id), name);
        go(id);
        EXPECT_EQ(sceneName(), name);
    }
    SceneId id;
    EXPECT_FALSE(sceneIdByName("helloworld", id));
    EXPECT_FALSE(sceneIdByName("", id));
}

// A scene class whose construction fails.
class FailingLayer : public GameLayer {
public:
    FailingLayer() : GameLayer("FailingLayer") {}
    bool init() override { return false; }
    static FailingLayer* create() { return createGameLayer<FailingLayer>(); }
};

TEST_F(NavigationTest, AFailedConstructionGivesAnEmptySceneAndTheGameGoesOn) {
    EXPECT_EQ(FailingLayer::create(), nullptr);
    ve::Scene* empty = ve::sceneWith<FailingLayer>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
    ve::Director::instance().replace(empty);
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "");
    ve::headless::backKey();  // nothing takes it
    tap({384, 512});
    ve::headless::frames(3);
    EXPECT_EQ(ve::Director::instance().runningScene(), empty);
    go(SceneId::Title);
    EXPECT_EQ(sceneName(), "HelloWorld");
}

TEST(Globals, ResetLookClearsTheLookAndNothingElse) {
    resetGlobalsToProcessStart();
    EXPECT_EQ(worn(), (Look{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // the values at process start
    EXPECT_EQ(temp, 1);
    EXPECT_EQ(shower_partical_1, nullptr);
    wear(kWorn);
    dressupflag = 100;
    girlid = 3;
    Sound_int = 1;
    temp = 2;
    tag = 7;
    resetLook();
    EXPECT_EQ(worn(), kReset);
    EXPECT_EQ(girlid, 3);
    EXPECT_EQ(Sound_int, 1);
    EXPECT_EQ(temp, 2);
    EXPECT_EQ(tag, 7);
    resetGlobalsToProcessStart();
}

}  // namespace
