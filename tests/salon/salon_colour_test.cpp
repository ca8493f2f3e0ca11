// Hair colour: the panel, choosing a colour, tinting the regions under the finger, and the tint
// lasting through styling, cutting and the falling tufts.
#include "game/shell/globals.h"
#include "salon_fixture.h"

namespace {

// Drives the hair colour panel through simulated taps and reads the result back from node colours,
// integer fields and the global tag, which holds the chosen swatch's number, or 0 for none. A test
// opens the panel from the shelf, chooses a swatch and taps the hair where a region's marker sits;
// the tint then lands on that region's piece and on the hair tied to it. Order matters: the shelf
// is hidden while the panel is open, so a test closes the panel before it picks another tool.
class SalonColourTest : public SalonTest {
protected:
    // The markers' spots while the panel is open.
    static constexpr ve::Vec2 kTintAt[8] = {{248, 800}, {200, 579}, {200, 325}, {300, 386},
                                            {433, 837}, {593, 635}, {545, 312}, {465, 390}};
    // Needs the shelf showing, since pick pages it to item 11 and taps it; with the panel already
    // open there is no shelf to tap.
    void openPanel() {
        pick(11);
        ASSERT_NE(node("colourPanel"), nullptr);
    }
    // Pages the panel until swatch n is in the window, then taps it.
    void choose(int n) {
        // Pages forward and never back, so a swatch already left behind is not brought back. Five
        // presses reach the last page, and six tries are enough for that. The 1.1 second wait lets
        // a page's one-second move finish, because a press during a move starts from wherever the
        // panel has got to.
        for (int guard = 0; guard < 6 && at(swatch(n)).x > 700; ++guard) {
            tapNode("nextPageItem");
            wait(1.1);
        }
        // Stops the helper before it taps a swatch that paging failed to bring into the window.
        ASSERT_LE(at(swatch(n)).x, 700) << n;
        tapNode(swatch(n));
    }
    static ve::Rgb rgb(int r, int g, int b) { return {uint8_t(r), uint8_t(g), uint8_t(b)}; }
};

TEST_F(SalonColourTest, TheColourButtonSwapsTheShelfForThePanelAndSetsTheMarkersForTinting) {
    openPanel();
    ve::Node* panel = node("colourPanel");
    EXPECT_EQ(panel->getTag(), 200);
    EXPECT_EQ(panel->getZOrder(), 20);
    EXPECT_EQ(panel->getPosition(), (ve::Vec2{1000, 30}));
    for (int n = 1; n <= 23; ++n) {
        ASSERT_NE(node(swatch(n)), nullptr) << n;
        EXPECT_EQ(dynamic_cast<ve::MenuItem*>(node(swatch(n)))->pictureName(), "hairspa_color" + std::to_string(n) + ".png");
    }
    // A pagingMode of 100 hands the next and previous buttons to the panel; 0 gives them to the
    // shelf.
    EXPECT_EQ(intField("colourMode"), 1);
    EXPECT_EQ(intField("pagingMode"), 100);
    EXPECT_FALSE(visible("toolShelf"));
    EXPECT_TRUE(visible("nextPageMenu"));
    EXPECT_EQ(pos("closeButton"), (ve::Vec2{662, 380}));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(pos(marker(r)), kTintAt[r]) << r;
    EXPECT_FLOAT_EQ(node(marker(0))->getRotation(), 20);
    EXPECT_FLOAT_EQ(node(marker(4))->getRotation(), 300);
    EXPECT_FLOAT_EQ(node(marker(3))->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node(marker(7))->getScaleY(), 4);
    // All 23 come into reach over the six pages.
    choose(23);
    // colourPage counts from 0, so 5 is the sixth page, five presses from the start.
    EXPECT_EQ(intField("colourPage"), 5);
    EXPECT_EQ(tag, 23);
}

TEST_F(SalonColourTest, TheChosenColourPulsesAndThePreviousChoiceStops) {
    openPanel();
    choose(3);
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(node(swatch(3))->runningActionCount(), 1u);
    // Long enough to catch the pulse part-way, with the swatch larger than its rest size.
    wait(0.45);
    EXPECT_GT(node(swatch(3))->getScaleX(), 1.0f);
    choose(7);
    choose(7);  // a second tap restarts the pulse, it does not stack another one
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(node(swatch(7))->runningActionCount(), 1u);
    EXPECT_EQ(node(swatch(3))->runningActionCount(), 0u);
    // The old swatch must also return to its rest size, not freeze at whatever scale the pulse had
    // reached.
    EXPECT_FLOAT_EQ(node(swatch(3))->getScaleX(), 1.0f);
}

TEST_F(SalonColourTest, WithoutAColourChosenATapOnTheHairTintsNothingAndClosingForgetsTheChoice) {
    openPanel();
    // With tag at 0 the tap lands on region 0's marker and still leaves the start tint alone.
    tap(kTintAt[0]);
    EXPECT_EQ(colour(piece(0)), kBrown);
    choose(9);
    tap(kTintAt[0]);
    EXPECT_EQ(colour(piece(0)), rgb(227, 34, 34));
    tapNode("closeButton");
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(node("colourPanel"), nullptr);
    EXPECT_EQ(intField("colourMode"), 1);  // stays set, but with no colour chosen a tap does nothing
    openPanel();
    EXPECT_EQ(intField("colourPage"), 0);  // a new panel starts on its first page
    tap(kTintAt[1]);
    EXPECT_EQ(colour(piece(1)), kBrown);
}

TEST_F(SalonColourTest, AColourChosenOnAnEarlierVisitIsNotChosenOnTheNextOne) {
    // Left through the settings menu with the panel open, the choice is never closed away.
    openPanel();
    choose(9);
    // Leaves without the close button, which is what would have set tag back to 0.
    go(SceneId::GirlSelection);
    open(1);
    // Proves the stale choice really survives the new scene, so that the 0 after openPanel comes
    // from opening the panel.
    ASSERT_EQ(tag, 9);
    openPanel();
    EXPECT_EQ(tag, 0);
    tap(kTintAt[0]);
    EXPECT_EQ(colour(piece(0)), kBrown);
    for (int n = 1; n <= 23; ++n) EXPECT_EQ(node(swatch(n))->runningActionCount(), 0u) << n;
}

TEST_F(SalonColourTest, EachRegionTintsItsPieceWithItsBraidAndBackHairAndOverlappingMarkersTintBoth) {
    struct Case {
        int region;
        std::vector<std::string> extras;
    };
    // Regions 3 and 7, the back hair, have no extras: a tint there stays on the one piece.
    const Case cases[] = {
        {0, {"upRightBackHair", "rightBraid"}}, {1, {"rightRollerPiece", "rightBraid"}}, {2, {"rightBraid"}},
        {4, {"upLeftBackHair", "leftBraid"}},   {5, {"leftRollerPiece", "leftBraid"}},   {6, {"leftBraid"}},
        {3, {}},                                {7, {}},
    };
    const std::vector<std::string> all = {"upRightBackHair", "rightBraid", "rightRollerPiece", "upLeftBackHair",
                                          "leftBraid", "leftRollerPiece"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // A fresh scene for each case, so tints from the case before cannot count as this one's.
        open(1);
        openPanel();
        choose(20);
        // A spot on this marker that no other marker covers.
        const ve::Vec2 spot = kTintAt[c.region] + ve::Vec2(c.region == 2 ? -30.f : c.region == 6 ? 30.f : 0.f,
                                                            c.region == 3 || c.region == 7 ? 80.f : 0.f);
        // Region 2 is tapped 30 units to the left, at (170, 325), and region 3 is tapped 80 units
        // higher, at (300, 466).
        tap(spot);
        for (int r = 0; r < 8; ++r) EXPECT_EQ(colour(piece(r)), r == c.region ? rgb(64, 223, 159) : kBrown) << r;
        for (const std::string& f : all) {
            const bool tinted = std::find(c.extras.begin(), c.extras.end(), f) != c.extras.end();
            // The left back hair starts white while the other extras start brown, so its untouched
            // colour differs.
            const ve::Rgb untouched = f == "upLeftBackHair" ? rgb(255, 255, 255) : kBrown;
            EXPECT_EQ(colour(f), tinted ? rgb(64, 223, 159) : untouched) << f;
        }
    }
    // Where the right tip's marker and the enlarged back marker overlap, one tap tints both.
    open(1);
    openPanel();
    choose(2);
    // This point is 46 right of and 25 above marker 2's spot, and 54 left of and 36 below marker
    // 3's.
    tap({246, 350});
    EXPECT_EQ(colour(piece(2)), rgb(57, 32, 26));
    EXPECT_EQ(colour(piece(3)), rgb(57, 32, 26));
    EXPECT_EQ(colour(piece(1)), kBrown);
}

TEST_F(SalonColourTest, AHiddenBraidTakesTheColourAndShowsItWhenBraidedLater) {
    openPanel();
    choose(18);
    tap(kTintAt[0]);
    // The tint has to reach the braid while it is hidden, as braiding later shows it without
    // colouring it again.
    ASSERT_FALSE(visible("rightBraid"));
    EXPECT_EQ(colour("rightBraid"), rgb(248, 158, 168));
    tapNode("closeButton");
    pick(9);
    drag(kOffHair, {222, 751}, 1);
    EXPECT_TRUE(visible("rightBraid"));
    EXPECT_EQ(colour("rightBraid"), rgb(248, 158, 168));
    EXPECT_EQ(colour("leftBraid"), kBrown);
}

TEST_F(SalonColourTest, WhiteRemovesTheTintAndTintsLastThroughStylingCuttingAndIntoTheTufts) {
    openPanel();
    choose(14);
    tap(kTintAt[4]);
    // White replaces the brown start tint as well, so the piece does not fall back to kBrown.
    EXPECT_EQ(colour(piece(4)), rgb(255, 255, 255));
    EXPECT_EQ(colour("upLeftBackHair"), rgb(255, 255, 255));
    choose(11);
    tap(kTintAt[1]);
    tapNode("closeButton");
    pick(6);
    drag(kOffHair, {205, 539}, 1);
    // Makes sure the curler really changed the picture, or the colour check after it would prove
    // nothing about styling.
    ASSERT_EQ(picture(piece(1)), "curlyhair7_ipad.png");
    EXPECT_EQ(colour(piece(1)), rgb(153, 55, 80));
    cutWithScissors(1, 1);
    EXPECT_EQ(picture(piece(1)), "curlyhair6_ipad.png");
    EXPECT_EQ(colour(piece(1)), rgb(153, 55, 80));
    ASSERT_EQ(intField("fallingHairCount"), 2);
    EXPECT_EQ(node("fallingHair[0]")->getColor(), rgb(153, 55, 80));
    EXPECT_EQ(node("fallingHair[1]")->getColor(), rgb(153, 55, 80));
}

TEST_F(SalonColourTest, AfterADragOnAStripTheColourButtonAndTheSwatchesDoNothing) {
    // With temp at 2 the shelf still pages, so pick gets to the button, but the tap on it is
    // ignored.
    temp = 2;
    pick(11);
    EXPECT_EQ(node("colourPanel"), nullptr);
    EXPECT_EQ(intField("colourMode"), 0);
    EXPECT_TRUE(visible("toolShelf"));
    temp = 1;
    // The item is still in the window from the refused pick, so it is tapped directly without
    // paging.
    tapNode(shelf(11));
    ASSERT_NE(node("colourPanel"), nullptr);
    // Set again after the panel has opened, to show that the swatches check temp for themselves.
    temp = 2;
    tapNode(swatch(4));
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(node(swatch(4))->runningActionCount(), 0u);
    tap(kTintAt[0]);
    EXPECT_EQ(colour(piece(0)), kBrown);
}

}  // namespace
