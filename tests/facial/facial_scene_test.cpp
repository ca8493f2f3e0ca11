// Building the facial: what a new visit shows and resets, the tool panel and its arrows, and the
// face snapshot that only a reset redraws.
#include <algorithm>
#include <set>

#include "facial_fixture.h"

namespace {

// The empty subclass only gives these tests their own suite name. Each test starts with the scene
// already open, so some act on it straight away, and a later open() builds it afresh for the girl
// number passed.
class FacialSceneTest : public FacialTest {};

TEST_F(FacialSceneTest, AVisitResetsTheLookAndBuildsInItsOrder) {
    // The three globals start from values that differ from the expected 0, -1 and 1000, so a pass
    // proves the visit wrote them. Log and host calls are cleared because the fixture's own
    // opening has already filled them, and a leftover entry would upset front() and the count of
    // Test3.
    lips_id = 7;
    blush_id = 3;
    dressupflag = 100;
    ve::LogRecorder::instance().clear();
    recordingHostBridge()->calls.clear();
    open(2);
    EXPECT_EQ(lips_id, 0);
    EXPECT_EQ(blush_id, -1);
    EXPECT_EQ(dressupflag, 1000);
    EXPECT_EQ(hostCalls().front(), "mainScreenFalse");
    // The three build markers come in order, each once.
    auto line = [&](const char* l) { return std::find(logLines().begin(), logLines().end(), l); };
    ASSERT_NE(line("Test1"), logLines().end());
    // A missing Test2 is caught by the pair together: its find gives end(), which passes the first
    // comparison but can't be less than anything in the second. A missing Test3 would pass both,
    // so the count after them is what catches it.
    EXPECT_LT(line("Test1"), line("Test2"));
    EXPECT_LT(line("Test2"), line("Test3"));
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "Test3"), 1);
    for (const char* f : {"shelfPage", "cutterOn", "pimpleOn", "wrinkleOn", "steamOn", "cucumbersOn", "brushKind",
                          "maskKind", "showerKind", "lastShowerKind", "towelKind"})
        EXPECT_EQ(intField(f), 0) << f;
    EXPECT_EQ(intField("menuState"), 1);
}

TEST_F(FacialSceneTest, LayoutRowsStandWhereTheTableSaysWithTheirStartLook) {
    struct Case {
        const char* field;
        const char* picture;
        ve::Vec2 at;
        int z;
        bool visible;
        int opacity;
    };
    // One row of each kind, as the design places it: the background, a face layer over the face,
    // a dirt layer part-way faded, a pimple and a brow hair over it, a hit dot waiting hidden far
    // away, a shower head waiting shown, the transparent mask, and a towel cursor parked.
    const Case cases[] = {
        {"background", "bg_makeover.png", {384, 512}, 0, true, 255},
        {"eyeBorder", "uptated_makeover_border_eye_ipad.png", {372, 513}, 10, true, 255},
        {"dirtLayers[4]", "dirty_mask4_ipad.png", {379, 490}, 0, true, 50},
        {"pimples[10]", "dirty_pimple0_ipad.png", {442, 658}, 15, true, 255},
        {"browHairsLeft[9]", "eyebrow_ipad.png", {331, 604}, 15, true, 255},
        {"cutterHitDot", "dot1.png", {100000, 100000}, 30, false, 255},
        {"greenShowerHead", "shower.png", {100000, 100000}, 30, true, 255},
        {"maskOverlay", "blue_mask.png", {372, 491}, 20, true, 0},
        {"towelCursors[3]", "towel_move_ipad.png", {20000, 20000}, 50, false, 255},
    };
    for (const Case& c : cases) {
        ve::Node* n = node(c.field);
        ASSERT_NE(n, nullptr) << c.field;
        EXPECT_EQ(picture(c.field), c.picture) << c.field;
        EXPECT_EQ(n->getPosition(), c.at) << c.field;
        EXPECT_EQ(n->getZOrder(), c.z) << c.field;
        EXPECT_EQ(n->isVisible(), c.visible) << c.field;
        EXPECT_EQ(n->getOpacity(), c.opacity) << c.field;
    }
    // Every sprite the scene names and shows lies in the window unless it is declared parked (the
    // hidden hit dots wait far away without being seen).
    std::set<std::string> parked;
    for (const auto& p : facial()->parkedNodes()) parked.insert(p.field);
    for (const auto& f : layer()->fields().entries()) {
        auto* slot = std::get_if<ve::Node**>(&f.ptr);
        auto* s = slot ? dynamic_cast<ve::Sprite*>(**slot) : nullptr;
        if (!s || s->getParent() != layer()) continue;
        EXPECT_TRUE(inWindow(s) || parked.count(f.name) || !s->isVisible()) << f.name;
    }
    // Drawing order: the dirt and the wrinkles over the face, pimples and brow hairs over them,
    // the mask over those, the towel over the mask, the drops over all of the face.
    const std::pair<const char*, const char*> over[] = {
        {"dirtLayers[3]", "girlFace"},      {"wrinkleRight", "dirtLayers[2]"}, {"pimples[10]", "wrinkleRight"},
        {"browHairsRight[0]", "girlFace"},  {"maskOverlay", "pimples[10]"},    {"headTowel", "maskOverlay"},
        {"waterDrops[4]", "headTowel"},
    };
    for (auto [a, b] : over) EXPECT_TRUE(drawnOver(a, b)) << a << " over " << b;
    EXPECT_EQ(sprite("eyeColour")->getColor(), (ve::Rgb{198, 226, 255}));
    EXPECT_EQ(sprite("browHairsRight[8]")->getColor(), (ve::Rgb{193, 133, 77}));
    EXPECT_FLOAT_EQ(node("pimpleHitDot")->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(node("pimpleHitDot")->getScaleY(), 2.5f);

    auto* spray = dynamic_cast<ve::ParticleSystem*>(node("showerSpray"));
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->getTotalParticles(), 3500u);
    EXPECT_EQ(spray->getTexture()->name(), "waterdrop11_ipad.png");
    EXPECT_FLOAT_EQ(spray->getScale(), 0.5f);
    EXPECT_EQ(spray->getPosition(), (ve::Vec2{384, 50000}));
    EXPECT_EQ(spray->getZOrder(), 50);
    EXPECT_TRUE(spray->isActive());

    // Drops and towels are created after the spray, so among equal z they draw above it.
    auto& kids = facial()->getChildren();
    EXPECT_LT(std::find(kids.begin(), kids.end(), spray), std::find(kids.begin(), kids.end(), node("waterDrops[0]")));
}

TEST_F(FacialSceneTest, TheFaceFollowsTheGirlAndAnyOtherGirlShowsTheFirstPicture) {
    // The girl's number is not the number in the picture's name: girl 2 gets Character4, girl 3
    // Character2 and girl 4 Character3. The values 0, 5 and -3 try both sides of the valid range.
    const std::pair<int, const char*> cases[] = {{1, "character.png"},           {2, "Character4_makeover.png"},
                                                 {3, "Character2_makeover.png"}, {4, "Character3_makeover.png"},
                                                 {0, "character.png"},           {5, "character.png"},
                                                 {-3, "character.png"}};
    for (auto [girl, face] : cases) {
        open(girl);
        EXPECT_EQ(picture("girlFace"), face) << girl;
    }
}

TEST_F(FacialSceneTest, TheBackKeyLeadsToTheGirlSelection) {
    ve::headless::backKey();
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "girl1_selection");
}

TEST_F(FacialSceneTest, TheSoundButtonShowsTheSoundStateAtCreation) {
    // The flag has to be set before open(), since the picture is chosen while the scene is being
    // built. That is why the second state needs a second visit.
    Sound_int = 0;
    open(1);
    EXPECT_EQ(dynamic_cast<ve::ImageItem*>(node("soundItem"))->pictureName(), "menu_soundof.png");
    Sound_int = 1;
    open(1);
    EXPECT_EQ(dynamic_cast<ve::ImageItem*>(node("soundItem"))->pictureName(), "menu_soundon.png");
}

TEST_F(FacialSceneTest, ThePanelHoldsTheNineToolsInARowWithTheirGaps) {
    const char* pictures[] = {"blue_cream_box.png", "foundation.png",     "red_cream.png",
                              "green_cream_box.png", "eyebrow_cutter.png", "pimple_remover.png",
                              "cucumber2_dish.png", "steam.png",          "wrinkle_cleaner.png"};
    ve::Node* panel = node("toolPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), (ve::Vec2{1300, 100}));
    EXPECT_EQ(panel->getZOrder(), 50);
    const ve::Size first = node("toolPanel[0]")->getContentSize();
    // The content size is nine times the first button's width and leaves out the eight gaps of 85,
    // 680 in all, so it is not the true extent of the row.
    EXPECT_EQ(panel->getContentSize(), (ve::Size{9 * first.width, first.height}));
    for (int i = 0; i < W::kButtons; ++i) {
        auto* item = dynamic_cast<ve::ImageItem*>(node(indexed("toolPanel", i)));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->pictureName(), pictures[i]) << i;
        EXPECT_EQ(item->getParent(), panel);
        if (i == 0) continue;
        // Both boxes are in the panel's own space, so the gap doesn't depend on where the panel
        // has slid to.
        ve::Rect left = node(indexed("toolPanel", i - 1))->boundingBox(), right = item->boundingBox();
        EXPECT_FLOAT_EQ(right.minX() - left.maxX(), 85) << i;
    }
    // The row is centred on the panel.
    const float l = node("toolPanel[0]")->boundingBox().minX(), r = node("toolPanel[8]")->boundingBox().maxX();
    // Edges mirrored about the panel's origin cancel out, as -900 and 900 would.
    EXPECT_FLOAT_EQ(l + r, 0);
}

TEST_F(FacialSceneTest, EveryPanelButtonCanBePagedIntoTheWindow) {
    for (int b = 0; b < W::kButtons; ++b) {
        // Reopening puts the panel back on page 0, so each button is sought from the start. The
        // range 40 to 728 is the one press() uses, which relies on every button being reachable.
        open(1);
        ve::Node* item = facial()->toolButtons[b];
        bool seen = false;
        for (int page = 0; page <= 7 && !seen; ++page) {
            const float x = centre(item).x;
            seen = x > 40 && x < 728;
            if (!seen) {
                tap(at("nextArrowItem"));
                wait(1.1);
            }
        }
        EXPECT_TRUE(seen) << "button " << b;
    }
}

TEST_F(FacialSceneTest, TheSnapshotHoldsTheFaceLayersAsTheyWereAtTheLastReset) {
    auto* snap = dynamic_cast<ve::RenderTexture*>(node("faceSnapshot"));
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->getZOrder(), 2);
    EXPECT_EQ(snap->getPosition(), (ve::Vec2{384, 512}));
    EXPECT_EQ(snap->clearColor().a, 1.0f);
    // This is the order of drawing into the snapshot, not the scene's z order: headTowel has z 21
    // yet comes before blackEyeBorder with z 0.
    const char* order[] = {"background",    "girlFace", "dirtLayers[4]", "dirtLayers[3]", "dirtLayers[2]",
                           "dirtLayers[1]", "headTowel", "lips",         "eyeBack",       "eyeColour",
                           "blackEyeBorder", "eyebrows", "shelf"};
    std::vector<const ve::Node*> captured;
    for (const auto& c : snap->captured())
        if (std::find(captured.begin(), captured.end(), c.node) == captured.end()) captured.push_back(c.node);
    std::vector<const ve::Node*> expected;
    for (const char* f : order) expected.push_back(node(f));
    EXPECT_EQ(captured, expected);

    // A dirt layer made transparent still shows in the snapshot until the next reset.
    auto dirtInSnapshot = [&] {
        for (const auto& c : snap->captured())
            if (c.node == node("dirtLayers[3]")) return int(c.opacity);
        // -1 matches neither expected opacity, so a layer missing from the snapshot fails the
        // test.
        return -1;
    };
    sprite("dirtLayers[3]")->setOpacity(0);
    // An ordinary frame is drawn first to show that it leaves the snapshot alone: the layer is at
    // 0 in the scene but stays 255 in the snapshot until reset() retakes it.
    ve::headless::frame();
    EXPECT_EQ(dirtInSnapshot(), 255);
    facial()->reset();
    EXPECT_EQ(dirtInSnapshot(), 0);
}

}  // namespace
