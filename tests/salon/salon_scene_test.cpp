// Building the salon, paging its shelf, the tool buttons, the close button and the order in which
// the touch phases reach the tools.
#include <random>

#include "engine/http.h"
#include "game/shell/globals.h"
#include "salon_fixture.h"

namespace {

// Checks the salon as a whole: what a fresh scene contains, how its shelf and colour panel page,
// which selected tool gets a drag, and that parked nodes stay out of the window. The tests act
// through taps, drags and waits, then compare nodes and integer fields looked up by name. Two
// things run through them: a page move takes a second and must finish before exact positions hold,
// and pagingMode decides whether the page buttons move the shelf or the panel. The last two tests
// share one rule, that a node listed by parkedNodes is either in use or outside the window.
class SalonSceneTest : public SalonTest {};

TEST_F(SalonSceneTest, TheGirlStartsWithLongPlainBrownHairInEightRegions) {
    // Two regions pinned to the design: the right crown and the left back.
    EXPECT_EQ(picture(piece(0)), "hairstyle3_ipad.png");
    EXPECT_EQ(pos(piece(0)), (ve::Vec2{208, 678}));
    EXPECT_EQ(pos(marker(0)), (ve::Vec2{222, 751}));
    EXPECT_EQ(picture(piece(7)), "left_hairstyleback1_ipad.png");
    EXPECT_EQ(pos(piece(7)), (ve::Vec2{494, 400}));
    EXPECT_EQ(pos(marker(7)), (ve::Vec2{459, 390}));
    for (int side = 0; side < 2; ++side) {
        for (int r = side * 4; r < side * 4 + 4; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(colour(piece(r)), kBrown);
            EXPECT_EQ(stage(r), 3);
            EXPECT_EQ(style(r), 0);
            // Regions 0..3 are the girl's right side (the left of the window), 4..7 her left.
            EXPECT_EQ(pos(piece(r)).x > 384, side == 1);
            // Crown over middle over tip, the back hair under them all.
            const int z = node(piece(r))->getZOrder();
            EXPECT_EQ(z, (r % 4 == 3) ? 0 : 10 - r % 4);
            EXPECT_FALSE(visible(marker(r)));
            EXPECT_EQ(node(marker(r))->getZOrder(), 11);
            EXPECT_FLOAT_EQ(node(marker(r))->getScaleY(), 1.8f);
            // Every piece covers its marker, so a snip on a marker lands inside its piece.
            EXPECT_TRUE(node(piece(r))->boundingBox().containsPoint(pos(marker(r))));
        }
    }
    // The hair around the pieces takes the same start tint, except the left back hair.
    for (const char* f : {"upRightBackHair", "rightBraid", "leftBraid", "rightRollerPiece", "leftRollerPiece"})
        EXPECT_EQ(colour(f), kBrown) << f;
    EXPECT_EQ(colour("upLeftBackHair"), (ve::Rgb{255, 255, 255}));
    for (const char* f : {"rightBraid", "leftBraid", "rightRollerPiece", "leftRollerPiece", "closedEyes"})
        EXPECT_FALSE(visible(f)) << f;
    // Drawing order among the other parts.
    EXPECT_EQ(node("headOverlay")->getZOrder(), 20);
    EXPECT_EQ(node("showerSprite")->getZOrder(), 13);
    EXPECT_EQ(node("airPoint")->getZOrder(), 500);
    EXPECT_EQ(node("toolShelf")->getZOrder(), 20);
    EXPECT_EQ(node("tooShortLabel")->getZOrder(), 25);
    EXPECT_EQ(dynamic_cast<ve::Label*>(node("tooShortLabel"))->getString(), "sorry your hair is too short");
    EXPECT_FALSE(inWindow("tooShortLabel"));
    EXPECT_EQ(opacity("foamTop"), 0);
    EXPECT_FLOAT_EQ(node("waterSplash[1]")->getRotation(), 38);
    EXPECT_FLOAT_EQ(node("waterSplash[3]")->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(node("waterSplash[3]")->getScaleY(), 1.0f);
    EXPECT_EQ(node("towelSprite")->getAnchorPoint(), (ve::Vec2{1, 1}));
    EXPECT_FLOAT_EQ(node("pourTarget")->getRotation(), 90);
    // State.
    EXPECT_EQ(intField("toolPage"), 1);
    EXPECT_EQ(intField("colourPage"), 0);
    EXPECT_EQ(intField("pagingMode"), 0);
    EXPECT_EQ(intField("menuState"), 1);
}

TEST_F(SalonSceneTest, EveryPictureTheSalonCanShowHasAStandInAndARegionsPicturesShareOneSize) {
    // A picture missing from the manifest would fall back to a small box and silently change what
    // the tools can reach; a region picture of another size would be cut to the piece's size.
    const auto& manifest = ve::StandInManifest::instance();
    // Takes the long plain picture as each region's reference size and holds all 15 combinations
    // of five styles and three stages to it, 120 lookups over the eight regions.
    for (int r = 0; r < 8; ++r) {
        const ve::StandInEntry* first = manifest.find(new_hair_sallon::hairPicture(r, 0, 3));
        ASSERT_NE(first, nullptr) << r;
        for (int style = 0; style < 5; ++style)
            for (int stage = 1; stage <= 3; ++stage) {
                const char* name = new_hair_sallon::hairPicture(r, style, stage);
                ASSERT_NE(name, nullptr) << r << " " << style << " " << stage;
                const ve::StandInEntry* e = manifest.find(name);
                ASSERT_NE(e, nullptr) << name;
                EXPECT_EQ(e->width, first->width) << name;
                EXPECT_EQ(e->height, first->height) << name;
            }
    }
    // One past the last region, one past the last style and a stage below the first each give
    // null, not a neighbour's picture.
    EXPECT_EQ(new_hair_sallon::hairPicture(8, 0, 3), nullptr);
    EXPECT_EQ(new_hair_sallon::hairPicture(0, 5, 3), nullptr);
    EXPECT_EQ(new_hair_sallon::hairPicture(0, 0, 0), nullptr);
    // Walks the layer's registered fields, so a sprite added there later is checked without
    // touching this test. Fields of another kind, null nodes and nodes that are not sprites drop
    // out, and labels are skipped because they show text.
    for (const auto& f : layer()->fields().entries()) {
        auto* n = std::get_if<ve::Node**>(&f.ptr);
        auto* s = n && **n ? dynamic_cast<ve::Sprite*>(**n) : nullptr;
        if (!s || dynamic_cast<ve::Label*>(s)) continue;
        EXPECT_NE(manifest.find(s->pictureName()), nullptr) << f.name << " " << s->pictureName();
    }
    for (int i = 1; i <= 11; ++i) {
        const std::string name = dynamic_cast<ve::MenuItem*>(node(shelf(i)))->pictureName();
        EXPECT_NE(manifest.find(name), nullptr) << name;
    }
    // These pictures appear once a tool has been used, so the walk over the starting scene's
    // fields cannot find them and they are listed by name.
    std::vector<std::string> more = {"up_right_back_carlhair.png", "up_left_back_carlhair.png", "choti_right_2.png",
                                     "choti_left2_ipad.png", "single_choti_right.png", "single_choti_left.png",
                                     "cuthair1_ipad.png", "Hairwash_waterdrop.png"};
    for (int n = 1; n <= 23; ++n) more.push_back("hairspa_color" + std::to_string(n) + ".png");
    for (int n = 1; n <= 5; ++n) more.push_back("scissor" + std::to_string(n) + "_ipad.png");
    for (int n = 1; n <= 10; ++n) more.push_back("shampoo_ani" + std::to_string(n) + "_ipad.png");
    for (const std::string& name : more) EXPECT_NE(manifest.find(name), nullptr) << name;
    // The snip frames keep the scissors' size, so snipping does not change what they overlap.
    EXPECT_EQ(manifest.find("scissor3_ipad.png")->width, manifest.find("Hairwash_sciccer.png")->width);
}

TEST_F(SalonSceneTest, EachGirlHasHerOwnBodyAndEyes) {
    const char* const expected[4][3] = {
        {"body_hairspa_ipad.png", "eye0_hairspa_ipad.png", "closeeye_hairspa_ipad.png"},
        {"hairspa_char_2.png", "heirspa_eye2.png", "hair_spa_eye_2.png"},
        {"hairspa_char_3.png", "heirspa_eye3.png", "hair_spa_eye_3.png"},
        {"hairspa_char_4.png", "heirspa_eye4.png", "hair_spa_eye_4.png"},
    };
    for (int girl = 1; girl <= 4; ++girl) {
        // Each girl gets her own scene, as the body and eye pictures are read from a newly opened
        // one.
        open(girl);
        EXPECT_EQ(picture("girlBody"), expected[girl - 1][0]) << girl;
        EXPECT_EQ(picture("openEyes"), expected[girl - 1][1]) << girl;
        EXPECT_EQ(picture("closedEyes"), expected[girl - 1][2]) << girl;
    }
}

TEST_F(SalonSceneTest, StartsAfreshWithTheLookClearedTheShowerInTheGlobalAndReportsTheScreen) {
    // Both globals get values a fresh salon would not leave, so the checks below show that opening
    // it resets them.
    lips_id = 7;
    dressupflag = 100;
    // Opening the fixture's first scene may already have made host calls; counting from here picks
    // out the first call made by this opening.
    const size_t hostBefore = hostCalls().size();
    open(3);
    EXPECT_EQ(lips_id, 0);
    EXPECT_EQ(dressupflag, 1000);
    ASSERT_GT(hostCalls().size(), hostBefore);
    EXPECT_EQ(hostCalls()[hostBefore], "mainScreenFalse");
    const auto& sent = ve::HttpClient::instance().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().url.find("&cd=New_Hair_Salon"), std::string::npos) << sent.back().url;
    auto* water = dynamic_cast<ve::ParticleSystem*>(node("showerParticles"));
    ASSERT_NE(water, nullptr);
    // The global has to point at this scene's own node, not at a shower left from the scene opened
    // before.
    EXPECT_EQ(shower_partical_1, water);
    EXPECT_EQ(water->getTotalParticles(), 3000u);
    EXPECT_EQ(water->getTexture()->name(), "Hairwash_waterdrop.png");
    EXPECT_FLOAT_EQ(water->getScale(), 0.5f);
    // Parked far above the 1024-unit window, at 50 times its height, and centred across its 768
    // units.
    EXPECT_EQ(water->getPosition(), (ve::Vec2{384, 51200}));
}

TEST_F(SalonSceneTest, BackKeyLeadsToTheGirlSelection) {
    ve::headless::backKey();
    // The scene change is looked for after a further frame, not straight after the key.
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "girl1_selection");
}

// ---- paging -------------------------------------------------------------------------------------

// One shelf item a page: the first at the right of the first page, the last at the left of the
// last. (How the arrows page is tested for every paged scene in tests/kit.)
TEST_F(SalonSceneTest, TheShelfShowsOneItemAPageFromTheFirstToTheLast) {
    EXPECT_FLOAT_EQ(at(shelf(1)).x, 700);
    for (int press = 1; press <= 12; ++press) {
        tapNode("nextPageItem");
        wait(1.0);
    }
    EXPECT_EQ(intField("toolPage"), 13);
    EXPECT_FLOAT_EQ(at(shelf(11)).x, 100);
}

TEST_F(SalonSceneTest, TheColourPanelTakesThePageButtonsUntilClosedThenTheShelfPagesOnFromWhereItWasLeft) {
    pick(11);  // pages to the colour button (page 11) and opens the panel
    // Page and position are read, not written as numbers, because pick decides how far it has to
    // page.
    const int shelfPage = intField("toolPage");
    const float shelfX = node("toolShelf")->getPositionX();
    EXPECT_EQ(intField("pagingMode"), 100);
    ASSERT_NE(node("colourPanel"), nullptr);
    const float panelX = node("colourPanel")->getPositionX();
    // One press more than the panel has pages to move: five presses shift it 1500 units and the
    // sixth must leave it there.
    for (int press = 1; press <= 6; ++press) {
        tapNode("nextPageItem");
        wait(1.1);
    }
    EXPECT_EQ(intField("colourPage"), 5);
    EXPECT_FLOAT_EQ(node("colourPanel")->getPositionX(), panelX - 1500);
    EXPECT_EQ(intField("toolPage"), shelfPage);
    EXPECT_FLOAT_EQ(node("toolShelf")->getPositionX(), shelfX);

    tapNode("closeButton");
    // Closing has to give the page buttons back, or the press below would have no effect on the
    // shelf.
    EXPECT_EQ(intField("pagingMode"), 0);
    EXPECT_EQ(node("colourPanel"), nullptr);
    EXPECT_TRUE(visible("toolShelf"));
    tapNode("prevPageItem");
    wait(1.1);
    EXPECT_EQ(intField("toolPage"), shelfPage - 1);
    EXPECT_FLOAT_EQ(node("toolShelf")->getPositionX(), shelfX + 300);
}

// ---- tool buttons and dispatch ------------------------------------------------------------------

TEST_F(SalonSceneTest, ATappedToolStaysSelectedThroughItsOwnTapAndTheDragThatUsesItPutsItBack) {
    pick(5);
    // Lifting the finger at the end of the selecting tap must not count as the end of a drag, or
    // the tool would go back at once.
    EXPECT_EQ(intField("straightenerActive"), 1);
    EXPECT_FALSE(inWindow("straightenerSprite"));
    // The button placed the back markers for the straightener.
    EXPECT_EQ(pos(marker(3)), (ve::Vec2{301, 411}));
    // Selecting the tool moved this marker from its home at (175, 325), so a tool works with its
    // own marker layout and not the starting one.
    EXPECT_EQ(pos(marker(2)), (ve::Vec2{200, 325}));
    down({700, 700});
    // The tool appears at the finger with the first move. From then until the finger lifts, its
    // shelf item is hidden and the girl's eyes are closed.
    move({700, 690});
    EXPECT_EQ(pos("straightenerSprite"), (ve::Vec2{700, 690}));
    EXPECT_FALSE(node(shelf(5))->isVisible());
    EXPECT_TRUE(visible("closedEyes"));
    up({700, 690});
    EXPECT_EQ(intField("straightenerActive"), 0);
    EXPECT_FALSE(inWindow("straightenerSprite"));
    EXPECT_TRUE(node(shelf(5))->isVisible());
    EXPECT_TRUE(visible("openEyes"));
}

TEST_F(SalonSceneTest, WithTwoToolsSelectedTheFirstInTheDispatchOrderTakesTheDragAndTheOtherStaysSelected) {
    pick(6);  // curler
    pick(5);  // straightener, which comes first in the order
    EXPECT_EQ(intField("curlerActive"), 1);
    EXPECT_EQ(intField("straightenerActive"), 1);
    // The rub starts and ends on one marker, so a single restyle shows which of the two tools took
    // the touch.
    rub(pos(marker(0)));
    EXPECT_EQ(picture(piece(0)), "statehair3_ipad.png");
    EXPECT_EQ(intField("straightenerActive"), 0);
    EXPECT_EQ(intField("curlerActive"), 1);
    // The waiting tool stays selected but off screen, since the drag was never passed on to it.
    EXPECT_FALSE(inWindow("curlerSprite"));
    // The curler's drag needs its markers: the straightener's restyle parked marker 0.
    pick(6);
    // The position is read again after pick, because selecting the curler has put the marker back
    // on the hair.
    rub(pos(marker(0)));
    EXPECT_EQ(picture(piece(0)), "curlyhair3_ipad.png");
    EXPECT_EQ(intField("curlerActive"), 0);
}

TEST_F(SalonSceneTest, TheCloseButtonCannotBeReachedOutsideTheStationNorWhileTheScissorsAreOut) {
    const ve::Vec2 closeSpot{712, 380};
    EXPECT_FALSE(inWindow("closeButton"));
    // A marker value: if the button reacted, tag would drop to 0.
    tag = 9;
    tap(closeSpot);
    EXPECT_EQ(tag, 9);  // closing would clear the colour choice

    pick(1);
    EXPECT_EQ(pos("closeButton"), closeSpot);
    EXPECT_FALSE(visible("toolShelf"));
    EXPECT_FALSE(visible("nextPageMenu"));
    // Set directly because the shelf is hidden while the station is open, so the scissors cannot
    // be picked from it.
    salon()->scissorsActive = 1;  // selected before the station was opened
    tap(closeSpot);
    EXPECT_EQ(tag, 9);
    EXPECT_EQ(pos("closeButton"), closeSpot);
    // The same tap now works, which shows that the scissors and not the position kept the button
    // from answering.
    salon()->scissorsActive = 0;
    tap(closeSpot);
    EXPECT_EQ(tag, 0);
    EXPECT_FALSE(inWindow("closeButton"));
    EXPECT_TRUE(visible("toolShelf"));
    EXPECT_TRUE(visible("nextPageMenu"));
    for (const char* f : {"shampooBottle", "brushSprite", "showerSprite", "towelSprite", "foamTop"})
        EXPECT_FALSE(inWindow(f)) << f;
}

TEST_F(SalonSceneTest, ParkedNodesAreOutOfTheWindowWheneverTheSceneIsNotUsingThem) {
    // The check the monkey makes after every event, here after each step of a visit.
    auto parkedInWindow = [this] {
        // Gathers the offending names instead of failing at the first, so a comparison with the
        // empty list prints all of them. A name that does not resolve to a node is reported too,
        // otherwise a misspelt entry would pass unnoticed.
        std::vector<std::string> wrong;
        for (const auto& p : salon()->parkedNodes()) {
            ve::Node* n = node(p.field);
            if (!n) {
                wrong.push_back(p.field + " is not a node field");
                continue;
            }
            if (!p.inUse() && inWindow(p.field)) wrong.push_back(p.field);
        }
        return wrong;
    };
    const std::vector<std::string> none;
    // Pins the list's length, so an entry that gets lost cannot quietly narrow the check. A change
    // to the set of parked nodes has to change this number.
    EXPECT_EQ(salon()->parkedNodes().size(), 24u);
    EXPECT_EQ(parkedInWindow(), none);
    pick(1);
    EXPECT_EQ(parkedInWindow(), none);
    // Checked twice, with the shower in hand and after it is let go, as its use begins and ends
    // within one drag.
    down(at("showerSprite"));
    move({500, 700});
    EXPECT_EQ(parkedInWindow(), none);
    up({500, 700});
    EXPECT_EQ(parkedInWindow(), none);
    tapNode("closeButton");
    EXPECT_EQ(parkedInWindow(), none);
    // Leaves out 1, 4 and 11: the station, the scissors and the colour button need steps of their
    // own and are covered before and after this loop.
    for (int tool : {2, 3, 5, 6, 7, 8, 9, 10}) {
        pick(tool);
        down(kOffHair);
        move({300, 600});
        EXPECT_EQ(parkedInWindow(), none) << tool;
        up({300, 600});
        EXPECT_EQ(parkedInWindow(), none) << tool;
    }
    // The helper also puts the scissors back on the shelf. Left selected they would matter later,
    // since the close button ignores taps while they are out.
    cutWithScissors(6, 2);
    pick(9);
    drag(kOffHair, {222, 751}, 1);  // too short: the label shows
    EXPECT_EQ(parkedInWindow(), none);
    pick(11);
    EXPECT_EQ(parkedInWindow(), none);
    tapNode("closeButton");
    EXPECT_EQ(parkedInWindow(), none);
}

TEST_F(SalonSceneTest, ASeededStreamOfTapsAndDragsReachesTheStationAndThePanelAndKeepsEveryParkedNodeOut) {
    // The salon played by a monkey: page presses, taps and drags on whatever is in the window
    // (tools, shelf items, swatches, hair, markers) or anywhere, and pauses. The shelf's first
    // item and the colour button sit pages apart, so a stream that never gets there tests little.
    std::mt19937 rng(20240611);
    // Takes the remainder of the raw generator output, which the standard fixes for a given seed,
    // while its distributions may differ between libraries. n must not be 0.
    auto below = [&rng](int n) { return int(rng() % uint32_t(n)); };
    // Six times in ten it aims at the centre of a node in the window, otherwise, or when there is
    // no such node, at a random point. Aiming at nodes is what makes useful hits common enough.
    auto somewhere = [&]() -> ve::Vec2 {
        if (below(100) < 60) {
            std::vector<ve::Vec2> targets;
            for (const auto& f : layer()->fields().entries()) {
                // The page buttons have their own share of the events below, so they are kept out
                // of the targets. Shelf items and swatches stay in, as their names have no "Item"
                // in them.
                if (f.name.find("Item") != std::string::npos) continue;  // the page and settings buttons
                ve::Node* n = node(f.name);
                if (!n || !n->getParent()) continue;
                const ve::Vec2 c = centre(n);
                if (c.x >= 0 && c.x < 768 && c.y >= 0 && c.y < 1024) targets.push_back(c);
            }
            if (!targets.empty()) return targets[size_t(below(int(targets.size())))];
        }
        // Braces evaluate from left to right, so x is drawn before y on every compiler; as
        // ordinary function arguments the two draws could swap and change the stream.
        return {float(below(768)), float(below(1024))};
    };
    bool stationSeen = false, panelSeen = false;
    for (int event = 0; event < 1000; ++event) {
        const int kind = below(100);
        if (kind < 10) {
            // Players page on to find a tool more often than they page back.
            tapNode(below(10) < 7 ? "nextPageItem" : "prevPageItem");
        } else if (kind < 50) {
            tap(somewhere());
        } else if (kind < 85) {
            // Each event's draws shift all the later ones, so adding or removing a draw anywhere
            // gives a different run from that point on.
            const ve::Vec2 a = somewhere(), b = somewhere();
            drag(a, b, 1 + below(8));
        } else {
            // Pauses run from 0.05 to 1 second, so some events fall in the middle of a page move
            // and others after it.
            wait(0.05 * (1 + below(20)));
        }
        // The settings menu leads out of the salon; a player who took it comes back.
        if (sceneName() != "new_hair_sallon") open(1);
        // Runs after every event and stops at the first breach, so the event number in the message
        // is the step that caused it.
        for (const auto& p : salon()->parkedNodes())
            ASSERT_TRUE(p.inUse() || !inWindow(p.field)) << p.field << " at event " << event;
        stationSeen = stationSeen || inWindow("shampooBottle");
        panelSeen = panelSeen || node("colourPanel") != nullptr;
    }
    // Guards the test's worth: if a change to the stream or the layout keeps the monkey from the
    // station or the panel, this fails instead of passing on an idle run.
    EXPECT_TRUE(stationSeen);
    EXPECT_TRUE(panelSeen);
}

}  // namespace
