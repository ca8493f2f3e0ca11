// The treatments, played through the panel and the face the way a player does: the cutter, the
// pimple remover, the wrinkle cleaner, the steamer and the cucumbers.
#include <map>

#include "facial_fixture.h"

namespace {

class FacialTreatmentsTest : public FacialTest {
protected:
    ve::Vec2 hair(const char* side, int i) const { return pos(indexed(side, i)); }
    bool removed(const std::string& name) const { return pos(name) == ve::Vec2(20000, 20000); }
    int removedCount(const char* array, int n) const {
        int gone = 0;
        for (int i = 0; i < n; ++i) gone += removed(indexed(array, i));
        return gone;
    }
};

TEST_F(FacialTreatmentsTest, TheCutterTakesAtMostOneHairASidePerMoveTheLowestNumberedFirst) {
    press(W::Cutter);
    EXPECT_EQ(intField("cutterOn"), 1);  // the picking tap keeps it in hand
    EXPECT_EQ(picture("cutterCursor"), "eyebrow_cutter.png");

    // Between hairs 0 and 1 the dot touches both: the first move takes hair 0, the second hair 1.
    const ve::Vec2 between = (hair("browHairsLeft", 0) + hair("browHairsLeft", 1)) * 0.5f;
    down(between - kCutterDot);
    move(between - kCutterDot);
    EXPECT_TRUE(removed("browHairsLeft[0]"));
    EXPECT_FALSE(removed("browHairsLeft[1]"));
    EXPECT_EQ(picture("cutterCursor"), "eyebrow_cutter_ani2.png");
    move(between - kCutterDot);
    EXPECT_TRUE(removed("browHairsLeft[1]"));
    EXPECT_EQ(removedCount("browHairsLeft", W::kLeftHairs), 2);
    // Centred on one hair, only that one goes, even where hairs stand 7 units apart.
    move(hair("browHairsLeft", 8) - kCutterDot);
    EXPECT_TRUE(removed("browHairsLeft[8]"));
    EXPECT_FALSE(removed("browHairsLeft[7]"));
    EXPECT_FALSE(removed("browHairsLeft[9]"));
    // The right brow has its own turn.
    move(hair("browHairsRight", 4) - kCutterDot);
    EXPECT_TRUE(removed("browHairsRight[4]"));
    EXPECT_EQ(removedCount("browHairsRight", W::kRightHairs), 1);
    // Away from the brows nothing goes, and the cutter keeps its cutting picture.
    move(ve::Vec2{600, 300});
    EXPECT_EQ(picture("cutterCursor"), "eyebrow_cutter_ani2.png");
    EXPECT_EQ(removedCount("browHairsLeft", W::kLeftHairs) + removedCount("browHairsRight", W::kRightHairs), 4);
    // While it is in hand its button is hidden and every button is off.
    EXPECT_FALSE(node("toolPanel[4]")->isVisible());
    for (int b = 0; b < W::kButtons; ++b)
        EXPECT_FALSE(facial()->toolButtons[b]->isEnabled()) << b;

    up(ve::Vec2{600, 300});
    EXPECT_EQ(intField("cutterOn"), 0);
    EXPECT_TRUE(node("toolPanel[4]")->isVisible());
    for (int b = 0; b < W::kButtons; ++b)
        EXPECT_TRUE(facial()->toolButtons[b]->isEnabled()) << b;
    EXPECT_EQ(pos("cutterCursor"), (ve::Vec2{20000, 20000}));
    EXPECT_EQ(pos("cutterHitDot"), (ve::Vec2{20000, 20000}));
}

TEST_F(FacialTreatmentsTest, ACutterDragThatTouchesNoHairKeepsItsPicture) {
    press(W::Cutter);
    down({600, 300});
    for (int i = 0; i < 5; ++i) move({600.f - float(i) * 10, 300});
    up({560, 300});
    EXPECT_EQ(picture("cutterCursor"), "eyebrow_cutter.png");
    EXPECT_EQ(removedCount("browHairsLeft", W::kLeftHairs) + removedCount("browHairsRight", W::kRightHairs), 0);
}

TEST_F(FacialTreatmentsTest, ThePimpleRemoverTakesOnePimplePerMoveAndItsDotStaysBehind) {
    press(W::Pimple);
    EXPECT_EQ(intField("pimpleOn"), 1);
    dragDot(kPimpleDot, {pos("pimples[3]"), pos("pimples[7]"), pos("pimples[7]")});
    EXPECT_TRUE(removed("pimples[3]"));
    EXPECT_TRUE(removed("pimples[7]"));
    EXPECT_EQ(removedCount("pimples", W::kPimples), 2);
    EXPECT_EQ(intField("pimpleOn"), 0);
    EXPECT_EQ(pos("pimpleCursor"), (ve::Vec2{10000, 100000}));
    EXPECT_EQ(pos("pimpleHitDot"), (ve::Vec2{379, 490}));  // where pimple 7 was
    // Removed pimples never come back: a second pass over the same spot takes nothing.
    press(W::Pimple);
    dragDot(kPimpleDot, {{379, 490}});
    EXPECT_EQ(removedCount("pimples", W::kPimples), 2);
}

TEST_F(FacialTreatmentsTest, TheWrinkleCleanerFadesTheLeftWrinkleInFiftyContactsAndTheRightInOneHundredTwentyFour) {
    press(W::Wrinkle);
    // Over the nose the two wrinkles' boxes meet, so one dot covers both.
    const ve::Vec2 both{374, 500};
    down(both - kWrinkleDot);
    for (int event = 1; event <= 124; ++event) {
        move(both - kWrinkleDot);
        if (event == 49) {
            EXPECT_EQ(opacity("wrinkleLeft"), 10);
            EXPECT_EQ(opacity("wrinkleRight"), 255 - 2 * 49);
        }
        if (event == 50) {
            EXPECT_EQ(opacity("wrinkleLeft"), 0);
        }
        if (event == 123) {
            EXPECT_EQ(opacity("wrinkleRight"), 9);
        }
    }
    EXPECT_EQ(opacity("wrinkleLeft"), 0);
    EXPECT_EQ(opacity("wrinkleRight"), 0);
    up(both - kWrinkleDot);
    EXPECT_EQ(intField("wrinkleOn"), 0);
    EXPECT_EQ(pos("wrinkleCursor"), (ve::Vec2{200000, 200000}));
}

// Every node's state that a player could see or touch.
std::map<std::string, std::string> looks(const ve::Layer* l) {
    std::map<std::string, std::string> out;
    for (const auto& e : l->fields().entries()) {
        auto* p = std::get_if<ve::Node**>(&e.ptr);
        if (!p || !**p) continue;
        const ve::Node* n = **p;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%.1f,%.1f v%d o%d r%.1f", n->getPosition().x, n->getPosition().y,
                      n->isVisible(), n->getOpacity(), n->getRotation());
        std::string s = buf;
        if (auto* sp = dynamic_cast<const ve::Sprite*>(n)) s += " " + sp->pictureName();
        if (auto* it = dynamic_cast<const ve::MenuItem*>(n)) s += it->isEnabled() ? " on" : " off";
        out[e.name] = s;
    }
    return out;
}

TEST_F(FacialTreatmentsTest, TheSteamerMovesOnlyItsPicture) {
    press(W::Steam);
    EXPECT_EQ(intField("steamOn"), 1);
    const auto before = looks(layer());
    down({400, 500});
    move({380, 520});
    move({360, 540});
    auto during = looks(layer());
    EXPECT_EQ(pos("steamCursor"), (ve::Vec2{360, 540}));
    // What changes while it is in hand: its picture, its hidden button and the disabled buttons.
    for (auto& [name, look] : before) {
        if (name == "steamCursor" || name.rfind("toolPanel[", 0) == 0) continue;
        EXPECT_EQ(during[name], look) << name;
    }
    up({360, 540});
    EXPECT_EQ(intField("steamOn"), 0);
    EXPECT_EQ(pos("steamCursor"), (ve::Vec2{200000, 200000}));
    // Putting it back turns every button on again (the three creams the pick turned off too).
    auto after = looks(layer());
    for (auto& [name, look] : before) {
        if (name == "steamCursor" || name.rfind("toolPanel[", 0) == 0) continue;
        EXPECT_EQ(after[name], look) << name;
    }
    for (int b = 0; b < W::kButtons; ++b) {
        EXPECT_TRUE(facial()->toolButtons[b]->isEnabled()) << b;
        EXPECT_TRUE(facial()->toolButtons[b]->isVisible()) << b;
    }
}

TEST_F(FacialTreatmentsTest, ATapOnTheFaceWithAToolPutsItBackWithoutEffect) {
    press(W::Pimple);
    tap(pos("pimples[7]") - kPimpleDot);
    EXPECT_EQ(intField("pimpleOn"), 0);
    EXPECT_EQ(removedCount("pimples", W::kPimples), 0);
}

TEST_F(FacialTreatmentsTest, ToolButtonsTurnOffThreeMaskCreamsAndTakeTheCucumbersAway) {
    press(W::Cucumber);
    EXPECT_EQ(intField("cucumbersOn"), 1);
    EXPECT_EQ(pos("cucumberLeft"), (ve::Vec2{255, 515}));
    EXPECT_EQ(pos("cucumberRight"), (ve::Vec2{492, 515}));
    EXPECT_EQ(facial()->toolButtons[W::Cucumber]->pictureName(), "dish.png");

    press(W::Cutter);
    EXPECT_EQ(pos("cucumberLeft"), (ve::Vec2{20000, 20000}));
    EXPECT_EQ(intField("cucumbersOn"), 1);  // only a tap on a slice clears it
    EXPECT_EQ(facial()->toolButtons[W::Cucumber]->pictureName(), "cucumber2_dish.png");
    EXPECT_FALSE(facial()->toolButtons[W::Blue]->isEnabled());
    EXPECT_FALSE(facial()->toolButtons[W::Foundation]->isEnabled());
    EXPECT_FALSE(facial()->toolButtons[W::Red]->isEnabled());
    EXPECT_TRUE(facial()->toolButtons[W::Green]->isEnabled());
}

TEST_F(FacialTreatmentsTest, ATapOnEitherSliceTakesBothOffTheEyes) {
    for (const char* slice : {"cucumberLeft", "cucumberRight"}) {
        press(W::Cucumber);
        tap(pos(slice));
        EXPECT_EQ(intField("cucumbersOn"), 0) << slice;
        EXPECT_EQ(pos("cucumberLeft"), (ve::Vec2{20000, 20000}));
        EXPECT_EQ(pos("cucumberRight"), (ve::Vec2{20000, 20000}));
        EXPECT_EQ(facial()->toolButtons[W::Cucumber]->pictureName(), "cucumber2_dish.png");
    }
    // With the slices on, a tap elsewhere leaves them.
    press(W::Cucumber);
    tap({600, 800});
    EXPECT_EQ(intField("cucumbersOn"), 1);
    EXPECT_EQ(pos("cucumberLeft"), (ve::Vec2{255, 515}));
}

}  // namespace
