// The dress-up scene as it is built: the layers of the girl in drawing order, the face look
// taken from the makeup globals through the colour tables, the outfit pieces the globals name and
// the wardrobe at rest. Its settings menu and back key, with what they do to the look, are tested
// with the other activities' (tests/widgets/settings_menu_test.cpp).
#include <climits>

#include "dressup_fixture.h"
#include "support/built_scene.h"

namespace {

TEST_F(DressupTest, StartLookWithTheResetGlobals) {
    resetLook();
    size_t hostBefore = hostCalls().size();
    open();

    // The girl is drawn in layers, each over the one before; the wardrobe frame and the arrows
    // over all of her.
    const char* const layers[] = {"background",      "bodySprite",     "eyesSprite",        "eyeLensSprite",
                                  "blushSprite",     "eyelashSprite",  "eyelinerSprite",    "eyebrowsSprite",
                                  "eyeshadowSprite", "naturalLipsSprite", "lipHighlightSprite", "lipstickSprite",
                                  "dressSprite",     "hairSprite",     "wardrobeFrame",     "upArrowMenu"};
    auto drawnOver = [&](ve::Node* a, ve::Node* b) {
        return a->getZOrder() != b->getZOrder() ? a->getZOrder() > b->getZOrder()
                                                : a->arrivalOrder() > b->arrivalOrder();
    };
    for (size_t i = 1; i < std::size(layers); ++i) {
        ASSERT_NE(node(layers[i]), nullptr) << layers[i];
        EXPECT_TRUE(drawnOver(node(layers[i]), node(layers[i - 1]))) << layers[i] << " under " << layers[i - 1];
    }
    // The face layers sit on the face, the outfit pieces are full-screen pictures over the body.
    for (const char* face : {"eyesSprite", "eyeLensSprite", "blushSprite", "eyelashSprite", "eyelinerSprite",
                             "eyebrowsSprite", "eyeshadowSprite", "naturalLipsSprite", "lipstickSprite"})
        EXPECT_GT(pos(face).y, 800.f) << face;
    EXPECT_EQ(pos("dressSprite"), ve::Vec2(384, 512));
    EXPECT_EQ(pos("hairSprite"), ve::Vec2(386, 507));
    // Shadow and lipstick wait hidden for a look; pieces nothing names wait parked.
    EXPECT_FALSE(visible("eyeshadowSprite"));
    EXPECT_FALSE(visible("lipstickSprite"));
    for (const char* piece : {"braceletSprite", "earringSprite", "gogglesSprite", "shoesSprite", "necklaceSprite"})
        EXPECT_EQ(pos(piece), dressup_girl1::kParked) << piece;
    // The arrows the player pages with, and the frame they sit on.
    EXPECT_EQ(pos("upArrowMenu"), ve::Vec2(550, 895));
    EXPECT_EQ(pos("downArrowMenu"), ve::Vec2(550, 100));
    EXPECT_EQ(node("downArrowMenu")->getZOrder(), 100);
    EXPECT_EQ(pos("wardrobeFrame"), ve::Vec2(687, 511));
    EXPECT_EQ(picture("upArrowItem"), "btnup.png");
    EXPECT_EQ(picture("downArrowItem"), "btndown.png");
    expectSpritesAndFieldsOfTheScene(layer());

    // Untinted blush and lens, black lashes and liner, natural brows.
    using RGB = std::array<int, 3>;
    EXPECT_EQ(colour("blushSprite"), (RGB{255, 255, 255}));
    EXPECT_EQ(colour("eyeLensSprite"), (RGB{255, 255, 255}));
    EXPECT_EQ(colour("eyelashSprite"), (RGB{0, 0, 0}));
    EXPECT_EQ(colour("eyelinerSprite"), (RGB{0, 0, 0}));
    EXPECT_EQ(colour("eyebrowsSprite"), (RGB{255, 255, 255}));

    // The wardrobe at rest: the main column shows, the close mark and the category columns wait.
    EXPECT_EQ(intField("wardrobeCategory"), 0);
    for (int s = 0; s < dressup_girl1::kColumns; ++s) EXPECT_EQ(counter(s), 0) << s;
    EXPECT_EQ(pos("mainColumn"), ve::Vec2(690, 0));
    EXPECT_EQ(node("mainColumn")->getZOrder(), 13);
    EXPECT_EQ(pos("wardrobeCloseMark"), ve::Vec2(10000, 10000));
    EXPECT_EQ(picture("wardrobeCloseMark"), "dressup_closebtn.png");
    EXPECT_EQ(intField("menuState"), 1);
    EXPECT_TRUE(visible("settingsMenu"));
    EXPECT_FALSE(visible("homeMenu"));

    ASSERT_GT(hostCalls().size(), hostBefore);
    EXPECT_EQ(hostCalls()[hostBefore], "mainScreenFalse");
    const auto& sent = ve::HttpClient::instance().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().url.find("&cd=Dressup_girl1"), std::string::npos) << sent.back().url;
    // Building the scene leaves the look alone.
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(dressupflag, 1000);
}

TEST_F(DressupTest, BodyAndEyesFollowTheGirlAndAnUnknownGirlHasNeither) {
    struct Case {
        int girl;
        const char *body, *eyes;
    };
    const Case girls[] = {
        {1, "dressup_character_three.png", "dressup_eyes_char_1.png"},
        {2, "dressup_character_two.png", "dressup_eyes_char_2.png"},
        {3, "dressup_character_one.png", "dressup_eyes_char_3.png"},
        {4, "dressup_character_Four.png", "dressup_eyes_char_4.png"},
    };
    for (const Case& c : girls) {
        girlid = c.girl;
        open();
        EXPECT_EQ(picture("bodySprite"), c.body) << c.girl;
        EXPECT_EQ(picture("eyesSprite"), c.eyes) << c.girl;
    }
    for (int girl : {0, 5, -1}) {
        girlid = girl;
        open();
        EXPECT_FALSE(hasField("bodySprite")) << girl;
        EXPECT_FALSE(hasField("eyesSprite")) << girl;
        for (ve::Node* child : layer()->getChildren()) {
            auto* s = dynamic_cast<ve::Sprite*>(child);
            if (!s) continue;
            EXPECT_EQ(s->pictureName().find("dressup_character"), std::string::npos) << girl;
            EXPECT_EQ(s->pictureName().find("dressup_eyes_char"), std::string::npos) << girl;
        }
        // Everything after them is still built and works.
        EXPECT_EQ(picture("eyeLensSprite"), "dressup_eyelance_new.png") << girl;
        EXPECT_EQ(picture("dressSprite"), "dressup_char_dress_1.png") << girl;
        openCategory(202);
        EXPECT_EQ(intField("wardrobeCategory"), 200) << girl;
    }
}

TEST_F(DressupTest, BlushIdZeroCreatesNoBlush) {
    resetLook();
    blush_id = 0;
    open();
    EXPECT_FALSE(hasField("blushSprite"));
    for (ve::Node* child : layer()->getChildren()) {
        if (auto* s = dynamic_cast<ve::Sprite*>(child)) { EXPECT_NE(s->pictureName(), "dressupblush.png"); }
    }
    // The rest of the face is built as usual.
    EXPECT_EQ(colour("eyelashSprite"), (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(visible("naturalLipsSprite"));
}

// One face-look rule case: the global set (the others at their reset values) and what its
// sprite shows.
struct FaceCase {
    int* global;
    int value;
    const char* field;
    const char* picture;
    std::array<int, 3> rgb;
    bool visible;
};

TEST_F(DressupTest, FaceLookFollowsTheMakeupGlobalsThroughTheColourTables) {
    const char* lens = "dressup_eyelance_new.png";
    const char* greyLens = "dressup_eyelance__grayscale_new.png";
    const char* brows = "wedding_full_eyebrow_ipad.png";
    const char* greyBrows = "dressup_gray_eyebrow.png";
    const std::array<int, 3> white{255, 255, 255}, black{0, 0, 0};
    const FaceCase cases[] = {
        // Blush: entries 1..30 (3 and 30 are this scene's own colours); other values keep the picture's colours.
        {&blush_id, -1, "blushSprite", "dressupblush.png", white, true},
        {&blush_id, 1, "blushSprite", "dressupblush.png", {255, 182, 193}, true},
        {&blush_id, 3, "blushSprite", "dressupblush.png", {255, 204, 184}, true},
        {&blush_id, 30, "blushSprite", "dressupblush.png", {218, 231, 190}, true},
        {&blush_id, 31, "blushSprite", "dressupblush.png", white, true},
        // Eye lens: the grey lens from 0 on, tinted for 0..29.
        {&eyelance_id, -1, "eyeLensSprite", lens, white, true},
        {&eyelance_id, 0, "eyeLensSprite", greyLens, {255, 241, 98}, true},
        {&eyelance_id, 29, "eyeLensSprite", greyLens, {224, 0, 55}, true},
        {&eyelance_id, 30, "eyeLensSprite", greyLens, white, true},
        // Lashes and liner: eye colour entry id - 1 for 1..30, black otherwise.
        {&eyelesh_id, 1, "eyelashSprite", "dressup_eyelash_grayscale.png", {255, 241, 98}, true},
        {&eyelesh_id, 30, "eyelashSprite", "dressup_eyelash_grayscale.png", {224, 0, 55}, true},
        {&eyelesh_id, 31, "eyelashSprite", "dressup_eyelash_grayscale.png", black, true},
        {&eyeborder_id, 1, "eyelinerSprite", "dressup_eye_border_new.png", {255, 241, 98}, true},
        {&eyeborder_id, 12, "eyelinerSprite", "dressup_eye_border_new.png", {229, 98, 166}, true},
        {&eyeborder_id, 31, "eyelinerSprite", "dressup_eye_border_new.png", black, true},
        // Eyebrows: the grey brows from 1 on, tinted for 1..30 (23 is this scene's own colour).
        {&eyebro_id, 0, "eyebrowsSprite", brows, white, true},
        {&eyebro_id, 1, "eyebrowsSprite", greyBrows, {165, 70, 201}, true},
        {&eyebro_id, 23, "eyebrowsSprite", greyBrows, {0, 64, 82}, true},
        {&eyebro_id, 30, "eyebrowsSprite", greyBrows, {224, 0, 55}, true},
        {&eyebro_id, 31, "eyebrowsSprite", greyBrows, white, true},
        // Eyeshadow: shown from 1 on, tinted for 1..29.
        {&eyeshadow_id, 0, "eyeshadowSprite", "dressup_eyeshadow_new.png", white, false},
        {&eyeshadow_id, 1, "eyeshadowSprite", "dressup_eyeshadow_new.png", {230, 221, 204}, true},
        {&eyeshadow_id, 29, "eyeshadowSprite", "dressup_eyeshadow_new.png", {208, 202, 255}, true},
        {&eyeshadow_id, 30, "eyeshadowSprite", "dressup_eyeshadow_new.png", white, true},
        // Lipstick: shown from 1 on, tinted for 1..29.
        {&lips_id, 0, "lipstickSprite", "dressuplips_gray_ipad.png", white, false},
        {&lips_id, 1, "lipstickSprite", "dressuplips_gray_ipad.png", {176, 23, 31}, true},
        {&lips_id, 29, "lipstickSprite", "dressuplips_gray_ipad.png", {83, 134, 139}, true},
        {&lips_id, 30, "lipstickSprite", "dressuplips_gray_ipad.png", white, true},
    };
    for (const FaceCase& c : cases) {
        resetLook();
        *c.global = c.value;
        open();
        SCOPED_TRACE(std::string(c.field) + " for " + std::to_string(c.value));
        EXPECT_EQ(picture(c.field), c.picture);
        EXPECT_EQ(colour(c.field), c.rgb);
        EXPECT_EQ(visible(c.field), c.visible);
        // The natural lips stay under any lipstick.
        EXPECT_TRUE(visible("naturalLipsSprite"));
        EXPECT_EQ(colour("naturalLipsSprite"), white);
    }
}

TEST_F(DressupTest, OutfitPiecesComeFromTheGlobals) {
    resetLook();
    dress_id = 4;
    hair_id = 7;
    earring_id = 2;
    nackless_id = 5;
    open();
    EXPECT_EQ(picture("dressSprite"), "dressup_char_dress_4.png");
    EXPECT_EQ(pos("dressSprite"), ve::Vec2(384, 512));
    // Hair built with the scene keeps its own spot; only a choice made here moves it.
    EXPECT_EQ(picture("hairSprite"), "dressup_char_hair_7.png");
    EXPECT_EQ(pos("hairSprite"), ve::Vec2(386, 507));
    EXPECT_EQ(picture("earringSprite"), "dressup_char_earrings_2.png");
    EXPECT_EQ(pos("earringSprite"), ve::Vec2(384, 512));
    EXPECT_EQ(picture("necklaceSprite"), "dressup_char_nackless_5.png");
    EXPECT_EQ(pos("necklaceSprite"), ve::Vec2(384, 512));
    // The swapped picture keeps the sprite's size, scale and z.
    EXPECT_EQ(node("dressSprite")->getContentSize(), ve::Size(768, 1024));
    EXPECT_EQ(node("necklaceSprite")->getZOrder(), 0);
    // Pieces nothing records stay off.
    EXPECT_EQ(pos("braceletSprite"), ve::Vec2(10000, 10000));
    EXPECT_EQ(pos("shoesSprite"), ve::Vec2(10000, 10000));
    EXPECT_EQ(pos("gogglesSprite"), ve::Vec2(10000, 10000));
}

}  // namespace
