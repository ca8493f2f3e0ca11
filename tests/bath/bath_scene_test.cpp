// The bath as it is built: layout, per-girl pictures, the bubbles and drops, the parked shower,
// the settings menu with the bath's targets, the back key and the screen view.
#include <algorithm>
#include <iterator>

#include "bath_fixture.h"

namespace {

class BathSceneTest : public BathTest {};

struct Row {
    const char* field;
    const char* picture;
    float x, y;
    int z;
    bool visible;
};

// The whole layout in the order it is added (girl 1).
const Row kLayout[] = {
    {"background", "bathview_bg_ipad.png", 384, 512, 0, true},
    {"tub", "bath_tub_ipad.png", 384, 305, 0, true},
    {"towelShelf", "towel_shelf_ipad.png", 632, 730, 0, true},
    {"toolShelf", "makeovershelf.png", 384, 32, 1000, true},
    {"decorations[0]", "obj_ipad.png", 640, 781, 0, true},
    {"decorations[1]", "obj0_ipad.png", 43, 551, 0, true},
    {"decorations[2]", "obj1_ipad.png", 101, 615, 0, true},
    {"decorations[3]", "obj2_ipad.png", 634, 630, 0, true},
    {"tubWater", "water1_intub_ipad.png", 385, 268, 0, true},
    {"girlBody", "body_ipad.png", 370, 568, 0, true},
    {"girlEyes", "bath_eye_ipad (2).png", 363, 661, 0, true},
    {"tubBubbles", "bath_tub_bbl_ipad.png", 376, 392, 5, false},
    {"tubPetals", "bath_tub_petals_ipad.png", 378, 436, 10, false},
    {"eyebrows", "bath_eyebrow_ipad.png", 364, 686, 0, true},
    {"lips", "bath_lips_ipad.png", 363, 546, 0, true},
    {"hair", "bath_hair0_ipad.png", 386, 447, 0, true},
    {"tapStand", "bath_stand_ipad.png", 708, 497, 0, true},
    {"tap", "bath_tap_ipad.png", 650, 490, 0, true},
    {"tapHandle", "bath_blue1_tap_ipad.png", 696, 523, 0, true},
    {"tapWater", "tap_water_ani1_ipad.png", 609, 366, 0, false},
    {"creamBottle", "bath_cream_bottle_ipad.png", 609, 366, 10, false},
    {"creamButton", "bath_cream_btn.png", 70, 82, 1000, true},
    {"brush", "brsh_ipad.png", 609, 366, 11, false},
    {"brushButton", "brush_btn.png", 165, 82, 1000, true},
    {"shampooBottle", "shampoo_bottle_ipad.png", 609, 366, 10, false},
    {"shampooButton", "shampoo_btn.png", 270, 82, 1000, true},
    {"bowlBack", "bwl_back_ipad.png", 400, 70, 1000, false},
    {"bowlFront", "bwl_frnt_ipad.png", 400, 70, 1000, false},
    {"bowlButton", "bwl_btn_ipad.png", 400, 70, 1000, true},
    {"bowlPetals", "bwl_petal_ipad.png", 400, 70, 1000, false},
    {"towel", "towel_ipad.png", 609, 366, 11, false},
    {"towelButton", "towel_btn_ipad.png", 600, 70, 1000, true},
    {"headArea", "Icon.png", 360, 769, 0, false},
    {"tubArea", "Icon.png", 360, 180, 0, false},
    {"shampooFoam", "shampoo_ani1_ipad.png", 416, 795, 10, false},
    {"creamPour", "bath_cream_ani1_ipad.png", 469, 235, 10, false},
    {"showerButton", "btn_shower_ipad.png", 40, 671, 10, true},
    {"showerHead", "bathview_shower_ipad.png", 40, 671, 20, false},
};

const ve::Vec2 kBubbleSpots[] = {{357, 778}, {449, 723}, {477, 627}, {473, 539}, {451, 449},
                                 {297, 770}, {249, 688}, {248, 592}, {253, 508}, {266, 427}};
const ve::Vec2 kDropSpots[] = {{308, 609}, {325, 587}, {322, 538}, {401, 618}, {415, 569},
                               {371, 609}, {391, 576}, {326, 400}, {379, 390}, {399, 382}};

TEST_F(BathSceneTest, BuildsTheLayoutInOrderWithEveryToolOnTheShelf) {
    unsigned long previous = 0;
    for (const Row& r : kLayout) {
        ve::Node* n = node(r.field);
        ASSERT_NE(n, nullptr) << r.field;
        EXPECT_EQ(picture(r.field), r.picture) << r.field;
        EXPECT_EQ(n->getPosition(), ve::Vec2(r.x, r.y)) << r.field;
        EXPECT_EQ(n->getZOrder(), r.z) << r.field;
        EXPECT_EQ(n->isVisible(), r.visible) << r.field;
        EXPECT_EQ(n->getParent(), layer()) << r.field;
        EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f) << r.field;
        EXPECT_GT(n->arrivalOrder(), previous) << r.field << " is added out of order";
        previous = n->arrivalOrder();
    }
    for (const char* flag : {"bowlHeld", "shampooHeld", "creamHeld", "brushHeld", "towelHeld", "showerHeld",
                             "shampooApplied", "tubFilled"})
        EXPECT_FALSE(boolField(flag)) << flag;
    EXPECT_EQ(intField("tapOn"), 0);
    EXPECT_EQ(intField("menuState"), 1);
    EXPECT_TRUE(layer()->hasTouchInput());
    EXPECT_TRUE(layer()->hasBackKeyInput());
}

TEST_F(BathSceneTest, EveryLayoutSpriteAndTheShowerHaveTheirStandInPictures) {
    // A picture missing from the manifest would fall back to a 64 x 64 box and silently change
    // every hit test built on it.
    for (const Row& r : kLayout) EXPECT_NE(ve::StandInManifest::instance().find(r.picture), nullptr) << r.picture;
    for (const char* extra : {"shampoo_bubble_ipad.png", "drop.png", "waterdrop11_ipad.png", "bath_blue2_tap_ipad.png",
                              "tap_water_ani6_ipad.png", "water4_intub_ipad.png", "water_wave_ipad (11).png",
                              "shampoo_ani10_ipad.png", "bath_cream_ani10_ipad.png", "bath_character2.png",
                              "new_bath_character1.png", "bath_character4.png", "bath_eye_2.png", "bath_eye_3.png",
                              "bath_eye_4.png"})
        EXPECT_NE(ve::StandInManifest::instance().find(extra), nullptr) << extra;
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("standins:"), std::string::npos) << line;
}

TEST_F(BathSceneTest, EachGirlHasHerBodyEyesAndHairSpot) {
    struct Girl {
        int id;
        const char *body, *eyes;
        ve::Vec2 hair;
    };
    const Girl girls[] = {
        {1, "body_ipad.png", "bath_eye_ipad (2).png", {386, 447}},
        {2, "bath_character2.png", "bath_eye_2.png", {388, 448}},
        {3, "new_bath_character1.png", "bath_eye_3.png", {386, 447}},
        {4, "bath_character4.png", "bath_eye_4.png", {386, 447}},
    };
    for (const Girl& g : girls) {
        open(g.id);
        EXPECT_EQ(picture("girlBody"), g.body) << g.id;
        EXPECT_EQ(picture("girlEyes"), g.eyes) << g.id;
        EXPECT_EQ(picture("hair"), "bath_hair0_ipad.png") << g.id;
        EXPECT_EQ(pos("hair"), g.hair) << g.id;
        EXPECT_EQ(pos("girlBody"), ve::Vec2(370, 568)) << g.id;
    }
}

TEST_F(BathSceneTest, BubblesAndDropsAreInvisibleInTheirSpotsAfterTheSettingsMenu) {
    unsigned long menuArrival = node("settingsMenu")->arrivalOrder();
    unsigned long previous = menuArrival;
    for (int i = 0; i < BathView::kBubbles; ++i) {
        EXPECT_EQ(picture(bubble(i)), "shampoo_bubble_ipad.png");
        EXPECT_EQ(pos(bubble(i)), kBubbleSpots[i]) << i;
        EXPECT_EQ(opacity(bubble(i)), 0) << i;
        EXPECT_EQ(node(bubble(i))->getZOrder(), 0);
        EXPECT_GT(node(bubble(i))->arrivalOrder(), previous) << i;
        previous = node(bubble(i))->arrivalOrder();
    }
    for (int i = 0; i < BathView::kBubbles; ++i) {
        EXPECT_EQ(picture(drop(i)), "drop.png");
        EXPECT_EQ(pos(drop(i)), kDropSpots[i]) << i;
        EXPECT_EQ(opacity(drop(i)), 0) << i;
        EXPECT_GT(node(drop(i))->arrivalOrder(), previous) << i;
        previous = node(drop(i))->arrivalOrder();
    }
    // The settings menu comes after the layout and the shower spray.
    EXPECT_GT(menuArrival, node("showerSpray")->arrivalOrder());
    EXPECT_GT(node("homeMenu")->arrivalOrder(), node("showerHead")->arrivalOrder());
}

TEST_F(BathSceneTest, TheShowerSprayEmitsParkedFarAboveTheScreen) {
    auto* spray = dynamic_cast<ve::ParticleSystem*>(node("showerSpray"));
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->getTotalParticles(), 3000u);
    ASSERT_NE(spray->getTexture(), nullptr);
    EXPECT_EQ(spray->getTexture()->name(), "waterdrop11_ipad.png");
    EXPECT_FLOAT_EQ(spray->getScale(), 0.5f);
    EXPECT_EQ(spray->getPosition(), BathView::kSprayParked);
    EXPECT_EQ(spray->getZOrder(), 19);
    wait(1.0);
    EXPECT_TRUE(spray->isActive());
    ASSERT_GT(spray->getParticleCount(), 0u);
    for (const auto& p : spray->particles()) EXPECT_GT(p.pos.y, 40000.f);
}

TEST_F(BathSceneTest, StartsAfreshWithTheLookClearedAndReportsTheScreen) {
    lips_id = 7;
    blush_id = 3;
    dressupflag = 100;
    size_t hostBefore = hostCalls().size();
    open(2);
    EXPECT_EQ(lips_id, 0);
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(dressupflag, 1000);
    ASSERT_GT(hostCalls().size(), hostBefore);
    EXPECT_EQ(hostCalls()[hostBefore], "mainScreenFalse");
    const auto& sent = ve::HttpClient::instance().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().url.find("&cd=Bath_View"), std::string::npos) << sent.back().url;
}

TEST_F(BathSceneTest, BackKeyLeadsToTheGirlSelection) {
    ve::headless::backKey();
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "girl1_selection");
}

TEST_F(BathSceneTest, SettingsButtonsLeadToTheOtherActivities) {
    struct Case {
        const char *menu, *item, *picture, *scene;
    };
    const Case cases[] = {
        {"homeMenu", "homeItem", "menu_menu.png", "girl1_selection"},
        {"moreMenu", "moreItem", "menu_makeover.png", "wedding_makeover"},
        {"makeoverviewMenu", "makeoverviewItem", "menu_hairspa.png", "new_hair_sallon"},
        {"makeupviewMenu", "makeupviewItem", "makeup.png", "weddingmakeup"},
        {"dressupviewMenu", "dressupviewItem", "menu_dressup.png", "dressup_girl1"},
    };
    for (const Case& c : cases) {
        open(1);
        tap(pos("settingsMenu"));
        EXPECT_EQ(intField("menuState"), 2);
        wait(0.2);
        auto* item = dynamic_cast<ve::MenuItem*>(node(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->pictureName(), c.picture);
        tap(node(c.menu)->getPosition());
        ve::headless::frame();
        EXPECT_EQ(sceneName(), c.scene) << c.menu;
    }
}

TEST_F(BathSceneTest, SettingsMenuClosesInATenthAndOpeningLeavesTheMakeupMoveRunning) {
    tap(pos("settingsMenu"));
    wait(0.2);
    EXPECT_EQ(pos("dressupviewMenu"), ve::Vec2(369, 829));
    tap(pos("settingsMenu"));  // close: back in 0.1 s, hidden at 0.5 s
    EXPECT_EQ(intField("menuState"), 1);
    wait(0.1);
    for (const char* m : {"homeMenu", "moreMenu", "soundMenu", "makeoverviewMenu", "makeupviewMenu", "dressupviewMenu"}) {
        EXPECT_EQ(pos(m), ActivityLayer::kClosed) << m;
        EXPECT_TRUE(visible(m)) << m;
    }
    wait(0.5);
    EXPECT_FALSE(visible("homeMenu"));

    // Reopen while the close slide still runs: the bath stops every slide except the makeup
    // button's, which keeps its close move beside the new open move.
    tap(pos("settingsMenu"));
    wait(0.2);
    tap(pos("settingsMenu"));  // close
    tap(pos("settingsMenu"));  // open again two frames later
    EXPECT_EQ(intField("menuState"), 2);
    EXPECT_EQ(node("makeupviewMenu")->runningActionCount(), 2u);
    for (const char* m : {"homeMenu", "moreMenu", "soundMenu", "makeoverviewMenu", "dressupviewMenu"})
        EXPECT_EQ(node(m)->runningActionCount(), 1u) << m;
}

}  // namespace
