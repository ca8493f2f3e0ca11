// The bath as it is built: the start state, what is drawn over what, per-girl pictures, the
// bubbles and drops, the parked shower and the screen view. Its settings menu and back key are
// tested with the other activities' (tests/widgets/settings_menu_test.cpp).
#include <utility>

#include "bath_fixture.h"
#include "support/built_scene.h"

namespace {

class BathSceneTest : public BathTest {};

// The rows the player's hands depend on: where the tap and the shelf buttons are found, and the
// drop zones the two pours are judged against (their size is that of "Icon.png").
struct Row {
    const char* field;
    const char* picture;
    ve::Vec2 at;
    int z;
};
const Row kRowsThatMatter[] = {
    {"tapHandle", "bath_blue1_tap_ipad.png", {696, 523}, 0},
    {"creamButton", "bath_cream_btn.png", {70, 82}, 1000},
    {"brushButton", "brush_btn.png", {165, 82}, 1000},
    {"shampooButton", "shampoo_btn.png", {270, 82}, 1000},
    {"bowlButton", "bwl_btn_ipad.png", {400, 70}, 1000},
    {"towelButton", "towel_btn_ipad.png", {600, 70}, 1000},
    {"showerButton", "btn_shower_ipad.png", {40, 671}, 10},
    {"headArea", "Icon.png", {360, 769}, 0},
    {"tubArea", "Icon.png", {360, 180}, 0},
};

// Each tool: the sprite that follows the finger and its shelf button.
const std::pair<const char*, const char*> kTools[] = {
    {"bowlPetals", "bowlButton"}, {"shampooBottle", "shampooButton"}, {"creamBottle", "creamButton"},
    {"brush", "brushButton"},     {"towel", "towelButton"},           {"showerHead", "showerButton"},
};

TEST_F(BathSceneTest, StartsWithEveryToolOnTheShelfAndNothingPoured) {
    for (const Row& r : kRowsThatMatter) {
        SCOPED_TRACE(r.field);
        EXPECT_EQ(picture(r.field), r.picture);
        EXPECT_EQ(pos(r.field), r.at);
        EXPECT_EQ(node(r.field)->getZOrder(), r.z);
    }
    for (auto [tool, button] : kTools) {
        EXPECT_FALSE(visible(tool)) << tool;
        EXPECT_TRUE(visible(button)) << button;
    }
    // No water running, no foam, petals or pour, the bowl on the shelf, the drop zones unseen.
    for (const char* hidden : {"tapWater", "tubBubbles", "tubPetals", "shampooFoam", "creamPour", "bowlBack",
                               "bowlFront", "headArea", "tubArea"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    for (const char* shown : {"background", "tub", "tubWater", "girlBody", "girlEyes", "eyebrows", "lips", "hair",
                              "tap", "tapStand", "toolShelf", "towelShelf", "decorations[0]", "decorations[3]"})
        EXPECT_TRUE(visible(shown)) << shown;
    for (const char* flag : {"bowlHeld", "shampooHeld", "creamHeld", "brushHeld", "towelHeld", "showerHeld",
                             "shampooApplied", "tubFilled"})
        EXPECT_FALSE(boolField(flag)) << flag;
    EXPECT_EQ(intField("tapOn"), 0);
    EXPECT_EQ(intField("menuState"), 1);
    EXPECT_TRUE(layer()->hasTouchInput());
    EXPECT_TRUE(layer()->hasBackKeyInput());
}

TEST_F(BathSceneTest, DrawsTheGirlInTheWaterUnderTheFoamAndTheShelfOverAll) {
    auto over = [&](const char* top, const char* below) {
        ve::Node *a = node(top), *b = node(below);
        return a->getZOrder() != b->getZOrder() ? a->getZOrder() > b->getZOrder()
                                                : a->arrivalOrder() > b->arrivalOrder();
    };
    const std::pair<const char*, const char*> layers[] = {
        {"tubWater", "tub"},      {"girlBody", "tubWater"},   {"girlEyes", "girlBody"},   {"hair", "girlBody"},
        {"tubBubbles", "hair"},   {"tubPetals", "tubBubbles"}, {"shampooFoam", "hair"},    {"creamPour", "tubWater"},
        {"toolShelf", "tub"},     {"showerHead", "showerSpray"}, {"showerSpray", "tubPetals"},
    };
    for (auto [top, below] : layers) EXPECT_TRUE(over(top, below)) << top << " under " << below;
    // The buttons lie on the shelf (the shower hangs at the left edge); a tool in hand is drawn
    // over the girl.
    for (auto [tool, button] : kTools) {
        if (std::string(button) != "showerButton") { EXPECT_TRUE(over(button, "toolShelf")) << button; }
        EXPECT_TRUE(over(tool, "girlBody")) << tool;
    }
}

TEST_F(BathSceneTest, EverySpriteAndFieldIsOfTheSceneWithItsStandInPicture) {
    expectSpritesAndFieldsOfTheScene(layer());
    // The pictures swapped in later have theirs too.
    for (const char* extra : {"waterdrop11_ipad.png", "bath_blue2_tap_ipad.png", "tap_water_ani6_ipad.png",
                              "water4_intub_ipad.png", "water_wave_ipad (11).png", "shampoo_ani10_ipad.png",
                              "bath_cream_ani10_ipad.png", "bath_character2.png", "new_bath_character1.png",
                              "bath_character4.png", "bath_eye_2.png", "bath_eye_3.png", "bath_eye_4.png"})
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
        // Out of range, as in every scene: the first girl, hair spot and all.
        {0, "body_ipad.png", "bath_eye_ipad (2).png", {386, 447}},
        {5, "body_ipad.png", "bath_eye_ipad (2).png", {386, 447}},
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

TEST_F(BathSceneTest, BubblesOnTheHairAndDropsOnTheSkinAreInvisibleAndAddedAfterTheSettingsMenu) {
    const ve::Rect hair = node("hair")->boundingBox(), skin = node("girlBody")->boundingBox();
    unsigned long previous = node("settingsMenu")->arrivalOrder();
    for (int i = 0; i < BathView::kBubbles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picture(bubble(i)), "shampoo_bubble_ipad.png");
        EXPECT_TRUE(hair.containsPoint(pos(bubble(i))));
        EXPECT_EQ(opacity(bubble(i)), 0);
        EXPECT_EQ(node(bubble(i))->getZOrder(), 0);
        EXPECT_GT(node(bubble(i))->arrivalOrder(), previous);
        previous = node(bubble(i))->arrivalOrder();
    }
    for (int i = 0; i < BathView::kBubbles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picture(drop(i)), "drop.png");
        EXPECT_TRUE(skin.containsPoint(pos(drop(i))));
        EXPECT_EQ(opacity(drop(i)), 0);
        EXPECT_GT(node(drop(i))->arrivalOrder(), previous);
        previous = node(drop(i))->arrivalOrder();
    }
    // A few spots the player rubs: the crown, the right and left of the hair, a cheek.
    EXPECT_EQ(pos(bubble(0)), ve::Vec2(357, 778));
    EXPECT_EQ(pos(bubble(3)), ve::Vec2(473, 539));
    EXPECT_EQ(pos(bubble(7)), ve::Vec2(248, 592));
    EXPECT_EQ(pos(drop(0)), ve::Vec2(308, 609));
    // The settings menu comes after the layout and the shower spray.
    EXPECT_GT(node("settingsMenu")->arrivalOrder(), node("showerSpray")->arrivalOrder());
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

}  // namespace
