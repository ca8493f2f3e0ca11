// What applies at once (eye colour, earrings, necklace, hair), the drag guard on those items,
// and the look restored when the player comes back from the dress-up scene.
#include <functional>

#include "makeup_fixture.h"

namespace {

// Checks the look through two kinds of state: the global choice ids, which outlive a scene, and
// the face sprites of the open scene, found by field name. A test calls resetLook first, then sets
// the globals it wants, then calls open(), because the scene reads dressupflag and the ids as it
// opens. Choices are then made by taps and drags through the headless input, or by calling the
// item handlers directly, which leaves out the shelf's drag detection. In temp, 1 stands for a tap
// and 2 for a drag.
class MakeupLookTest : public MakeupTest {
protected:
    ve::Ref* itemRef(const std::string& name) { return node(name); }
};

TEST_F(MakeupLookTest, AccessoriesSwapTheirPictureAndRecordTheChoice) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    const ve::Vec2 earringAt = pos("earringSprite");

    m->earring_method();
    // Item 0 is the none item: it records 0 and hides the sprite, and the next real choice has to
    // show it again.
    tapNode("earringRow[0]");
    EXPECT_EQ(earring_id, 0);
    EXPECT_FALSE(visible("earringSprite"));
    tapNode("earringRow[3]");
    EXPECT_EQ(earring_id, 3);
    EXPECT_TRUE(visible("earringSprite"));
    EXPECT_EQ(picture("earringSprite"), "makup_earring_3.png");
    // Only the picture changes.
    EXPECT_EQ(pos("earringSprite"), earringAt);
    EXPECT_EQ(m->earringSprite->getZOrder(), 22);

    m->nackless_method();
    tapNode("necklaceRow[0]");
    EXPECT_EQ(nackless_id, 0);
    EXPECT_FALSE(visible("necklaceSprite"));
    tapNode("necklaceRow[4]");
    EXPECT_EQ(nackless_id, 4);
    EXPECT_TRUE(visible("necklaceSprite"));
    EXPECT_EQ(picture("necklaceSprite"), "makup_nackless_4.png");

    // Hair has no none item; item 1 is the picture the scene starts with.
    m->hair_metohd();
    tapNode("hairRow[3]");
    EXPECT_EQ(hair_id, 3);
    EXPECT_EQ(picture("hairSprite"), "makup_hair_3.png");
    // Item 3 was chosen first so that going back to 1, the starting picture, is a visible change.
    tapNode("hairRow[1]");
    EXPECT_EQ(hair_id, 1);
    EXPECT_EQ(picture("hairSprite"), "makup_hair_1.png");

    // Eye colour 0 is a choice like any other.
    m->eyes_metohd();
    tapNode("eyeColourRow[0]");
    EXPECT_EQ(eyelance_id, 0);
    EXPECT_EQ(picture("irisSprite"), "makeup_eyeball_ipad.png");
    EXPECT_EQ(colour("irisSprite"), (RGB{255, 241, 98}));
    // None of them puts a tool in hand or touches the dress.
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(picture("dressSprite"), "makup_dress_1.png");
    EXPECT_EQ(dress_id, 0);
}

TEST_F(MakeupLookTest, WithTheGuardAtTwoOnlyTheEyeColourChangesAndKeepsItsTint) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    m->change_eyes(itemRef("eyeColourRow[5]"));
    ASSERT_EQ(colour("irisSprite"), (RGB{2, 77, 116}));

    temp = 2;
    // The id is updated but the tint is left, so 7 is recorded while entry 5's colour stays on the
    // iris.
    m->change_eyes(itemRef("eyeColourRow[7]"));
    EXPECT_EQ(eyelance_id, 7);
    EXPECT_EQ(picture("irisSprite"), "makeup_eyeball_ipad.png");
    EXPECT_EQ(colour("irisSprite"), (RGB{2, 77, 116}));
    m->change_earring(itemRef("earringRow[4]"));
    // earring_id is already 0, so recording the none item would not show there; that the sprite is
    // still visible proves this call was ignored.
    m->change_earring(itemRef("earringRow[0]"));
    m->change_nackless(itemRef("necklaceRow[4]"));
    m->change_hair(itemRef("hairRow[9]"));
    EXPECT_EQ(earring_id, 0);
    EXPECT_EQ(nackless_id, 0);
    EXPECT_EQ(hair_id, 0);
    EXPECT_TRUE(visible("earringSprite"));
    EXPECT_EQ(picture("earringSprite"), "makup_earring_1.png");
    EXPECT_EQ(picture("necklaceSprite"), "makup_nackless_1.png");
    EXPECT_EQ(picture("hairSprite"), "makup_hair_1.png");

    // Through the shelf: a drag along the eye colours that ends on one switches the lens without
    // recolouring it, because the strips have already judged the drag when the item acts.
    temp = 1;
    m->eyes_metohd();
    const ve::Vec2 from = centre(node("eyeColourRow[1]")), to = centre(node("eyeColourRow[0]"));
    ve::headless::drag(from, to, 5);
    EXPECT_EQ(temp, 2);
    EXPECT_EQ(eyelance_id, 0);
    EXPECT_EQ(colour("irisSprite"), (RGB{2, 77, 116}));
    // A tap somewhere else on the shelf resets the guard, and the next eye colour is tinted.
    tap({to.x + 20, to.y});
    // The tap landed 20 units from the drag's last move, still on item 0; at the very same point
    // the strips would have kept 2. The id was already 0, so only the tint shows that the item
    // acted again.
    EXPECT_EQ(temp, 1);
    EXPECT_EQ(colour("irisSprite"), (RGB{255, 241, 98}));
}

TEST_F(MakeupLookTest, ADragAlongAnAccessoryRowChoosesNothingButTheNextTapDoes) {
    struct Case {
        void (weddingmakeup::*openCategory)();
        const char *from, *to;
        int* global;
        int chosen;
        const char* sprite;
        const char* picture;
    };
    const Case cases[] = {
        {&weddingmakeup::earring_method, "earringRow[3]", "earringRow[2]", &earring_id, 2, "earringSprite",
         "makup_earring_2.png"},
        {&weddingmakeup::nackless_method, "necklaceRow[3]", "necklaceRow[2]", &nackless_id, 2, "necklaceSprite",
         "makup_nackless_2.png"},
        {&weddingmakeup::hair_metohd, "hairRow[3]", "hairRow[2]", &hair_id, 2, "hairSprite", "makup_hair_2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        resetLook();
        // temp outlives a scene, so a value left by an earlier round or test is cleared by hand.
        temp = 1;
        open();
        (makeup()->*c.openCategory)();
        const ve::Vec2 to = centre(node(c.to));
        ASSERT_TRUE(centreOnScreen(c.from));
        ve::headless::drag(centre(node(c.from)), to, 5);
        EXPECT_EQ(temp, 2);
        EXPECT_EQ(*c.global, 0);
        // 10 units aside keeps the tap on item 2 but off the drag's last point, so the guard drops
        // to 1 before the item acts.
        tap({to.x + 10, to.y});
        EXPECT_EQ(temp, 1);
        EXPECT_EQ(*c.global, c.chosen);
        EXPECT_EQ(picture(c.sprite), c.picture);
    }
}

// ---- restoring the look -----------------------------------------------------------------------

struct RestoreCase {
    const char* name;
    std::function<void()> set;  // globals on top of resetLook and dressupflag 100
    const char* field;
    const char* picture;  // null: not checked
    bool visible;
    std::array<int, 3> rgb;
    int opacity;
};

TEST_F(MakeupLookTest, DressupCheckRestoresEachPartOfTheLook) {
    constexpr std::array<int, 3> white{255, 255, 255};
    // Each row changes one id and checks one layer, so a part with several layers has several
    // rows. Restored colours can differ from the shelf's: brow 23 comes back as 0, 64, 82, though
    // its shelf item is 39, 102, 155. Low ids differ by part too: eye colour 0 is restored,
    // lipstick 0 is none. The blush rows expect opacity 0, because the tint returns but the layer
    // stays transparent.
    const RestoreCase cases[] = {
        {"lipstick", [] { lips_id = 4; }, "lipstickLayer", "lips_ipad.png", true, {113, 198, 113}, 255},
        {"lipstick hides the natural lips", [] { lips_id = 4; }, "lipsBase", nullptr, false, white, 255},
        {"lipstick shine", [] { lips_id = 4; }, "lipShineLayer", nullptr, true, white, 255},
        {"lipstick 0 is no lipstick", [] { lips_id = 0; }, "lipstickLayer", nullptr, false, white, 255},
        {"blush", [] { blush_id = 5; }, "blushLayer", nullptr, true, {255, 196, 88}, 0},
        {"blush 3 in the wardrobe's colour", [] { blush_id = 3; }, "blushLayer", nullptr, true, {255, 204, 184}, 0},
        {"blush -1 keeps its tint", [] { blush_id = -1; }, "blushLayer", nullptr, true, white, 0},
        {"eye colour 0 is a choice", [] { eyelance_id = 0; }, "irisSprite", "makeup_eyeball_ipad.png", true,
         {255, 241, 98}, 255},
        {"eye colour -1 leaves the iris", [] { eyelance_id = -1; }, "irisSprite", "eyeball_half0_ipad.png", true, white,
         255},
        {"eyebrows", [] { eyebro_id = 2; }, "browLayer", nullptr, true, {63, 37, 22}, 255},
        {"eyebrows 23", [] { eyebro_id = 23; }, "browLayer", nullptr, true, {0, 64, 82}, 255},
        {"eyeshadow", [] { eyeshadow_id = 2; }, "shadowLayer", nullptr, true, {235, 209, 160}, 255},
        {"eyeshadow second layer", [] { eyeshadow_id = 2; }, "shadowLayer2", nullptr, true, {235, 209, 130}, 255},
        {"eyeshadow 18 second layer", [] { eyeshadow_id = 18; }, "shadowLayer2", nullptr, true, {105, 79, 81}, 255},
        {"eyelashes", [] { eyelesh_id = 2; }, "lashPiecesLeft[0]", nullptr, true, {137, 190, 72}, 255},
        {"eyelashes right", [] { eyelesh_id = 30; }, "lashPiecesRight[4]", nullptr, true, {224, 0, 55}, 255},
        {"eyeliner is not restored", [] { eyeborder_id = 5; }, "linerLayer", nullptr, false, white, 255},
        {"earrings", [] { earring_id = 4; }, "earringSprite", "makup_earring_4.png", true, white, 255},
        {"necklace", [] { nackless_id = 6; }, "necklaceSprite", "makup_nackless_6.png", true, white, 255},
        {"hair", [] { hair_id = 7; }, "hairSprite", "makup_hair_7.png", true, white, 255},
        {"dress", [] { dress_id = 9; }, "dressSprite", "makup_dress_9.png", true, white, 255},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetLook();
        // resetLook leaves the flag at 1000, so 100, which marks a return from the wardrobe, has
        // to be set after it and before open().
        dressupflag = 100;
        c.set();
        open();
        if (c.picture) { EXPECT_EQ(picture(c.field), c.picture); }
        EXPECT_EQ(visible(c.field), c.visible);
        EXPECT_EQ(colour(c.field), c.rgb);
        EXPECT_EQ(opacity(c.field), c.opacity);
        // A restore picks no tool and opens nothing.
        EXPECT_EQ(makeup()->activeTool, 0);
        EXPECT_EQ(makeup()->openCategory, 0);
    }
}

TEST_F(MakeupLookTest, ComingFromAnywhereElseRestoresNothing) {
    resetLook();
    lips_id = 4;
    blush_id = 5;
    eyelance_id = 3;
    eyebro_id = 2;
    eyeshadow_id = 2;
    eyelesh_id = 2;
    earring_id = 4;
    nackless_id = 6;
    hair_id = 7;
    dress_id = 9;
    // All ten ids above hold a choice, so this flag alone keeps the restore from running; the
    // assert stops the test if resetLook's value changes.
    ASSERT_EQ(dressupflag, 1000);
    open();
    EXPECT_FALSE(visible("lipstickLayer"));
    EXPECT_TRUE(visible("lipsBase"));
    // The blush layer is visible and transparent with or without a restore, so its tint is the
    // only sign.
    EXPECT_EQ(colour("blushLayer"), (RGB{255, 255, 255}));
    EXPECT_EQ(picture("irisSprite"), "eyeball_half0_ipad.png");
    EXPECT_FALSE(visible("browLayer"));
    EXPECT_FALSE(visible("shadowLayer"));
    EXPECT_FALSE(visible("lashPiecesLeft[0]"));
    EXPECT_EQ(picture("earringSprite"), "makup_earring_1.png");
    EXPECT_EQ(picture("necklaceSprite"), "makup_nackless_1.png");
    EXPECT_EQ(picture("hairSprite"), "makup_hair_1.png");
    EXPECT_EQ(picture("dressSprite"), "makup_dress_1.png");
    // The globals themselves are left as they were.
    EXPECT_EQ(lips_id, 4);
    EXPECT_EQ(dress_id, 9);
}

TEST_F(MakeupLookTest, SnapshotIsRedrawnWithTheRestoredLook) {
    resetLook();
    dressupflag = 100;
    lips_id = 4;
    eyebro_id = 2;
    eyeshadow_id = 2;
    blush_id = 5;
    open();
    weddingmakeup* m = makeup();
    // Listed in drawing order. browLayer and lipstickLayer take the places of browBase and
    // lipsBase, while shadowBase stays beneath the two shadow layers: a chosen shadow adds to the
    // base instead of replacing it.
    const ve::Node* expected[] = {m->background,  m->bodySprite,   m->browLayer,    m->eyeBack,
                                  m->irisSprite,  m->linerBase,    m->shadowBase,   m->shadowLayer,
                                  m->shadowLayer2, m->lipstickLayer, m->lipShineLayer, m->blushLayer};
    const auto& got = m->faceSnapshot->captured();
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].node, expected[i]) << i;
    // Captured as restored: the lipstick in its colour.
    EXPECT_EQ(rgb(got[9].color), (RGB{113, 198, 113}));

    // With nothing chosen the restore draws the base face again, and the blush layer, which
    // blush -1 does not leave out (it is transparent anyway).
    resetLook();
    dressupflag = 100;
    open();
    // The scene has been opened again, so the pointer is fetched anew, and the list below is read
    // from this scene's snapshot.
    m = makeup();
    // Nine nodes instead of twelve: both shadow layers, the brow and lipstick layers and the shine
    // are gone, and browBase and lipsBase are back.
    const ve::Node* base[] = {m->background, m->bodySprite, m->browBase,  m->eyeBack,   m->irisSprite,
                              m->linerBase,  m->shadowBase, m->lipsBase,  m->blushLayer};
    const auto& again = m->faceSnapshot->captured();
    ASSERT_EQ(again.size(), std::size(base));
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].node, base[i]) << i;
}

TEST_F(MakeupLookTest, BlushThreeComesBackFromTheWardrobeInItsColour) {
    resetLook();
    open();
    weddingmakeup* m = makeup();
    // The blush brush answers only after a drag above the shelf; setting the point by hand stands
    // in for that drag.
    m->lastDragPoint = {400, 600};
    m->blush_method();
    tapNode("blushRow[3]");
    ASSERT_EQ(blush_id, 3);
    EXPECT_EQ(colour("blushLayer"), (RGB{224, 193, 193}));
    // Through both settings menus, as a player goes.
    for (int leg = 0; leg < 2; ++leg) {
        // Both scenes name these menu items alike, so the first leg goes to the wardrobe and the
        // second comes back. The wait gives the menu time to open before its item is tapped.
        tapNode("settingsItem");
        ve::headless::advance(0.2);
        tapNode("makeupviewItem");
    }
    ASSERT_EQ(sceneName(), "weddingmakeup");
    // The round trip sets the flag itself, so the restore is reached without the test's help.
    EXPECT_EQ(dressupflag, 100);
    EXPECT_EQ(colour("blushLayer"), (RGB{255, 204, 184}));
    EXPECT_EQ(opacity("blushLayer"), 0);
}

}  // namespace
