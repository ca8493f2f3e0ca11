// The makeup table as it is built (the face layers, the shelf, the parked rows and tools, the
// snapshot) and the shelf at work: opening and closing categories, paging, the drag guard on the
// bar, and taps that reach stacked rows.
#include <climits>
#include <set>

#include "game/makeup/weddingmakeup_tables.h"
#include "makeup_fixture.h"

namespace {

struct Placement {
    const char* field;
    const char* picture;
    float x, y;
    int z;
    bool visible;
    int opacity;
    std::array<int, 3> rgb;
};

TEST_F(MakeupTest, FaceIsBuiltInOrderWithItsStartLook) {
    resetLook();
    const size_t hostBefore = hostCalls().size();
    open();

    // One row of each kind, as the design places it: a base, a tinted base, the iris over the
    // eye, a lash piece parked far away, a hidden layer, the transparent blush, a full-screen
    // piece, the close mark waiting outside and the shelf over all.
    constexpr std::array<int, 3> white{255, 255, 255}, black{0, 0, 0};
    const Placement pinned[] = {
        {"background", "Makeupbg.png", 384, 512, 0, true, 255, white},
        {"browBase", "makeup_eyebrow_ipad.png", 373, 605, 0, true, 255, {193, 133, 10}},
        {"irisSprite", "eyeball_half0_ipad.png", 370, 550, 10, true, 255, white},
        {"lashPiecesLeft[3]", "eyelash4_L.png", 228, 536 + 100000, 5, false, 255, black},
        {"lashPiecesRight[5]", "eyelash5_R.png", 530, 619 + 10000, 5, false, 255, black},
        {"lipShineLayer", "lips_white.png", 375, 363, 0, false, 255, white},
        {"blushLayer", "whitemakeupglow.png", 377, 455, 5, true, 0, white},
        {"necklaceSprite", "makup_nackless_1.png", 384, 512, 7, true, 255, white},
        {"closeMark", "makeoverclose.png", 100000, 100000, 30, true, 255, white},
        {"shelfSprite", "shelf.png", 383, 51, 100, true, 255, white},
    };
    for (const Placement& p : pinned) {
        ve::Node* n = node(p.field);
        ASSERT_NE(n, nullptr) << p.field;
        EXPECT_EQ(picture(p.field), p.picture) << p.field;
        EXPECT_EQ(pos(p.field), ve::Vec2(p.x, p.y)) << p.field;
        EXPECT_EQ(n->getZOrder(), p.z) << p.field;
        EXPECT_EQ(n->isVisible(), p.visible) << p.field;
        EXPECT_EQ(n->getOpacity(), p.opacity) << p.field;
        EXPECT_EQ(colour(p.field), p.rgb) << p.field;
    }

    // Every row of the layout names a sprite of the scene, built in row order, that lies in the
    // window unless it is declared parked.
    std::set<std::string> parked;
    for (const auto& p : makeup()->parkedNodes()) parked.insert(p.field);
    const ve::Node* before = nullptr;
    for (const auto& row : makeup::kFace) {
        ve::Node* n = node(row.field);
        ASSERT_NE(n, nullptr) << row.field;
        EXPECT_EQ(n->getParent(), layer()) << row.field;
        EXPECT_TRUE(inWindow(row.field) || parked.count(row.field)) << row.field;
        if (before) { EXPECT_GT(n->arrivalOrder(), before->arrivalOrder()) << row.field; }
        before = n;
    }
    // Drawing order: every working layer over the base it colours, the iris over the eye, the
    // jewellery over the dress, the hair over the necklace, the close mark and the shelf over all.
    const std::pair<const char*, const char*> over[] = {
        {"lipstickLayer", "lipsBase"},    {"lipShineLayer", "lipsBase"},     {"browLayer", "browBase"},
        {"shadowLayer", "shadowBase"},    {"shadowLayer2", "shadowLayer"},   {"linerLayer", "linerBase"},
        {"irisSprite", "eyeBack"},        {"lashPiecesLeft[0]", "eyeBack"},  {"blushLayer", "bodySprite"},
        {"necklaceSprite", "dressSprite"}, {"earringSprite", "necklaceSprite"}, {"hairSprite", "necklaceSprite"},
        {"closeMark", "hairSprite"},      {"shelfSprite", "closeMark"},
    };
    for (auto [a, b] : over) EXPECT_TRUE(drawnOver(a, b)) << a << " over " << b;

    weddingmakeup* m = makeup();
    EXPECT_EQ(m->openCategory, 0);
    EXPECT_EQ(m->activeTool, 0);
    EXPECT_EQ(m->menuState, 1);
    for (int p : m->rowPages) EXPECT_EQ(p, 0);
    EXPECT_EQ(m->lastDragPoint, ve::Vec2(0, 0));
    ASSERT_GT(hostCalls().size(), hostBefore);
    EXPECT_EQ(hostCalls()[hostBefore], "mainScreenFalse");
    const auto& sent = ve::HttpClient::instance().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().url.find("&cd=Wedding_makeup"), std::string::npos) << sent.back().url;
    // Building the scene leaves the look alone.
    EXPECT_EQ(dressupflag, 1000);
    EXPECT_EQ(blush_id, -1);
}

TEST_F(MakeupTest, AtStartOnlyTheBarShelfPagingSettingsAndFaceAreInTheWindow) {
    open();
    weddingmakeup* m = makeup();
    // The bar is one row of ten 300-unit buttons from the left window edge.
    ASSERT_NE(m->categoryBar, nullptr);
    EXPECT_FLOAT_EQ(m->categoryBar->getPositionX(), 1500);
    EXPECT_NEAR(m->categoryBar->getPositionY(), 1024.f / 1054.f * 50.f, 1e-3);
    EXPECT_EQ(m->categoryBar->getZOrder(), 100);
    EXPECT_NEAR(m->blushButton->worldBoundingBox().minX(), 0, 1);
    const char* bar[] = {"blushButton",   "eyebrowButton",  "eyeshadowButton", "eyelashButton", "eyeColourButton",
                         "eyelinerButton", "lipstickButton", "earringButton",   "necklaceButton", "hairButton"};
    for (size_t i = 1; i < std::size(bar); ++i)
        EXPECT_LT(centre(node(bar[i - 1])).x, centre(node(bar[i])).x) << bar[i];
    for (const char* f : {"blushButton", "eyebrowButton", "shelfSprite", "nextPageMenu", "prevPageMenu", "settingsMenu", "bodySprite",
                          "lipsBase", "irisSprite", "faceSnapshot"})
        EXPECT_TRUE(inWindow(f)) << f;
    EXPECT_EQ(picture("nextPageItem"), "sliding_nextp.png");
    EXPECT_EQ(picture("prevPageItem"), "sliding_Prep.png");
    EXPECT_EQ(pos("nextPageMenu"), ve::Vec2(710, 260));
    EXPECT_EQ(pos("prevPageMenu"), ve::Vec2(60, 260));

    // Rows, tools, the hit box, the strips and the close mark all wait outside.
    const char* outside[] = {"closeMark",    "lipstickBody",   "lipstickTip",  "browPencilTip",  "browPencilBody",
                             "shadowBrushTip", "shadowBrushStick", "linerBottom", "linerTop",      "linerMiddle",
                             "blushBrush",   "lashStick",      "lashBrush",    "lashHitBox",     "dragStrips[0]",
                             "dragStrips[1]", "hairRow",       "eyeBoxRow",    "lipstickTopRow", "shadowBrushRow"};
    for (const char* f : outside) EXPECT_FALSE(inWindow(f)) << f;
    for (int r = 0; r < weddingmakeup::kRows; ++r) {
        ASSERT_NE(m->itemRows[r], nullptr) << r;
        EXPECT_EQ(m->itemRows[r]->getPosition(), ve::Vec2(0, 4000)) << r;
        EXPECT_EQ(m->itemRows[r]->getZOrder(), 130) << r;
    }
    // Every one of them is declared parked, so the monkey checks it stays out while unused.
    std::set<std::string> parked;
    for (const auto& p : m->parkedNodes()) {
        parked.insert(p.field);
        EXPECT_NE(node(p.field), nullptr) << p.field;
        EXPECT_FALSE(p.inUse()) << p.field;
        EXPECT_FALSE(inWindow(p.field)) << p.field;
    }
    for (const char* f : outside) EXPECT_TRUE(parked.count(f)) << f;
    EXPECT_TRUE(parked.count("lashPiecesLeft[3]"));
    EXPECT_TRUE(parked.count("lashPiecesRight[5]"));
    EXPECT_FALSE(m->lashHitBox->isVisible());
    EXPECT_EQ(m->lashHitBox->pictureName(), "Icon.png");
    EXPECT_FLOAT_EQ(m->lashHitBox->getScaleX(), 0.4f);
}

TEST_F(MakeupTest, RowsCarryTheirPicturesTagsTintsAndNoneItems) {
    open();
    struct RowCase {
        const char* item;
        const char* picture;
        std::array<int, 3> rgb;
    };
    const RowCase cases[] = {
        {"hairRow[1]", "dressup_hair_boxsize_1.png", {255, 255, 255}},
        {"hairRow[20]", "dressup_hair_boxsize_20.png", {255, 255, 255}},
        {"earringRow[0]", "dressup_earring_boxsize_0.png", {255, 255, 255}},
        {"necklaceRow[10]", "dressup_nackles_boxsize_10.png", {255, 255, 255}},
        {"eyeColourRow[0]", "eyeball_btn.png", {255, 241, 98}},
        {"eyeColourRow[29]", "eyeball_btn.png", {224, 0, 55}},
        {"lipstickBottomRow[4]", "lipsstick_bottom.png", {255, 255, 255}},
        {"lipstickTopRow[0]", "lipsstik_top.png", {255, 160, 160}},
        {"linerBottomRow[0]", "wedding_side_nacklaces_ipad (0).png", {255, 255, 255}},
        {"linerBottomRow[1]", "eyeliner_bottm.png", {255, 241, 98}},  // eye entry t - 1
        {"linerMiddleRow[30]", "eyeliner_middle.png", {255, 255, 255}},
        {"linerTopRow[30]", "eyeliner_top.png", {224, 0, 55}},
        {"blushRow[3]", "blush_btn_gray3.png", {224, 193, 193}},
        {"blushPlainRow[3]", "blush_btn_gray.png", {255, 255, 255}},
        {"blushTintRow[29]", "blush_btn_gray2.png", {165, 191, 163}},
        {"blushBrushRow[0]", "wedding_side_nacklaces_ipad (0).png", {255, 255, 255}},
        {"lashStickRow[2]", "eyelash_stick.png", {255, 255, 255}},
        {"lashBrushRow[2]", "eyelash_brush.png", {137, 190, 72}},
        {"browBottomRow[1]", "eyebrow_bottom.png", {255, 255, 255}},
        {"browTopRow[23]", "eyebrow_top.png", {39, 102, 155}},
        {"shadowBackRow[18]", "eyeshade_back.png", {105, 79, 81}},
        {"shadowBoxRow[18]", "eyeshade_box.png", {255, 255, 255}},
        {"shadowFrontRow[1]", "eyeshade_frnt.png", {230, 221, 204}},
        {"shadowStickRow[1]", "eyeshade_brush_stick.png", {255, 255, 255}},
        {"shadowBrushRow[29]", "eyeshade_brush_grey.png", {208, 202, 255}},
    };
    for (const RowCase& c : cases) {
        ASSERT_NE(node(c.item), nullptr) << c.item;
        EXPECT_EQ(picture(c.item), c.picture) << c.item;
        // The item's pictures carry the tint (a tint does not pass to children by itself).
        auto* it = dynamic_cast<ve::ImageItem*>(node(c.item));
        ASSERT_NE(it, nullptr) << c.item;
        EXPECT_EQ(rgb(it->getNormalImage()->getColor()), c.rgb) << c.item;
    }
    // Item ranges: no hair 0, no eyebrow 0, no lipstick 30.
    for (const char* absent : {"hairRow[0]", "browBottomRow[0]", "browTopRow[0]", "lipstickBottomRow[30]"})
        EXPECT_EQ(node(absent), nullptr) << absent;
    // The eye boxes carry no tags; both eye rows hold thirty items.
    EXPECT_EQ(makeup()->itemRows[weddingmakeup::EyeBoxRow]->items().size(), 30u);
    EXPECT_EQ(makeup()->itemRows[weddingmakeup::EyeColourRow]->items().size(), 30u);
    for (ve::MenuItem* i : makeup()->itemRows[weddingmakeup::EyeBoxRow]->items()) EXPECT_EQ(i->getTag(), -1);
    // Rows of one category lie exactly on top of one another.
    EXPECT_EQ(node("lipstickTopRow[7]")->getPosition(), node("lipstickBottomRow[7]")->getPosition());
    EXPECT_EQ(node("shadowBrushRow[7]")->getPosition(), node("shadowBackRow[7]")->getPosition());
}

TEST_F(MakeupTest, BodyFollowsTheGirlAndAnUnknownGirlGetsTheFirst) {
    const std::pair<int, const char*> girls[] = {
        {1, "Character1_makeup.png"}, {2, "Character2_makeup.png"}, {3, "Character3_makeup.png"},
        {4, "Character4_makeup.png"}, {0, "Character1_makeup.png"}, {5, "Character1_makeup.png"},
        {-1, "Character1_makeup.png"},
    };
    for (auto [girl, body] : girls) {
        girlid = girl;
        open();
        EXPECT_EQ(picture("bodySprite"), body) << girl;
    }
}

TEST_F(MakeupTest, SnapshotHoldsTheBaseFaceAtZTwo) {
    open();
    weddingmakeup* m = makeup();
    ASSERT_NE(m->faceSnapshot, nullptr);
    EXPECT_EQ(m->faceSnapshot->getZOrder(), 2);
    EXPECT_EQ(m->faceSnapshot->getPosition(), ve::Vec2(384, 512));
    EXPECT_TRUE(m->faceSnapshot->hasClearColor());
    const ve::Node* expected[] = {m->background, m->bodySprite, m->browBase, m->eyeBack,
                                  m->irisSprite, m->linerBase, m->shadowBase, m->lipsBase};
    const auto& got = m->faceSnapshot->captured();
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].node, expected[i]) << i;
}

// ---- categories -------------------------------------------------------------------------------

TEST_F(MakeupTest, OpeningACategoryShowsItsRowsAndTheCloseMarkClosesIt) {
    open();
    weddingmakeup* m = makeup();
    openFromBar("lipstickButton");
    EXPECT_EQ(m->openCategory, 500);
    EXPECT_FALSE(m->categoryBar->isVisible());
    EXPECT_EQ(pos("closeMark"), ve::Vec2(714, 469));
    EXPECT_EQ(pos("lipstickBottomRow"), ve::Vec2(4500, 50));
    EXPECT_EQ(pos("lipstickTopRow"), ve::Vec2(4500, 50));
    // The first lipstick starts at the left window edge.
    EXPECT_NEAR(node("lipstickBottomRow[0]")->worldBoundingBox().minX(), 0, 1);
    EXPECT_FALSE(inWindow("hairRow"));
    const int barPage = m->rowPages[0];

    tapNode("closeMark");
    EXPECT_EQ(m->openCategory, 0);
    EXPECT_TRUE(m->categoryBar->isVisible());
    EXPECT_TRUE(m->categoryBar->isEnabled());
    EXPECT_FALSE(inWindow("closeMark"));
    EXPECT_FALSE(inWindow("lipstickBottomRow"));
    EXPECT_FALSE(inWindow("lipstickTopRow"));
    // The bar keeps its scroll position and its page.
    EXPECT_EQ(m->rowPages[0], barPage);
    EXPECT_FLOAT_EQ(m->categoryBar->getPositionX(), 1500 - 300.f * float(barPage));

    // Each category's rows, where they open.
    struct Open {
        void (weddingmakeup::*method)();
        int code;
        std::vector<const char*> rows;
        ve::Vec2 at;
    };
    const Open opens[] = {
        {&weddingmakeup::hair_metohd, 100, {"hairRow"}, {2600, 40}},
        {&weddingmakeup::earring_method, 200, {"earringRow"}, {1200, 40}},
        {&weddingmakeup::nackless_method, 300, {"necklaceRow"}, {1035, 40}},
        {&weddingmakeup::eyes_metohd, 400, {"eyeBoxRow", "eyeColourRow"}, {4500, 60}},
        {&weddingmakeup::eyeliner_method, 600, {"linerMiddleRow", "linerTopRow", "linerBottomRow"}, {4000, 60}},
        {&weddingmakeup::blush_method, 700,
         {"blushRow", "blushPlainRow", "blushTintRow", "blushBrushRow"}, {4500, 65}},
        {&weddingmakeup::eyelash_metohd, 800, {"lashStickRow", "lashBrushRow"}, {4300, 50}},
        {&weddingmakeup::eyebrow_method, 900, {"browBottomRow", "browTopRow"}, {4000, 60}},
        {&weddingmakeup::eyeshadow_method, 1000,
         {"shadowBackRow", "shadowBoxRow", "shadowFrontRow", "shadowStickRow", "shadowBrushRow"}, {4000, 60}},
    };
    for (const Open& o : opens) {
        (m->*o.method)();
        EXPECT_EQ(m->openCategory, o.code);
        for (const char* r : o.rows) EXPECT_EQ(pos(r), o.at) << r;
        // Every other row is parked at least 10000 away.
        for (int r = 0; r < weddingmakeup::kRows; ++r) {
            const ve::Vec2 p = m->itemRows[r]->getPosition();
            if (p == o.at) continue;
            EXPECT_GE(std::max(std::abs(p.x), std::abs(p.y)), 10000) << o.code << " row " << r;
        }
        // The first item of the opening page is in reach.
        EXPECT_TRUE(centreOnScreen(o.rows.front() + std::string(o.code == 100 || o.code == 900 ? "[1]" : "[0]")) ||
                    o.code == 400)
            << o.code;
    }
    // Opening the blush shows the blush layer at the opacity it has.
    m->blushLayer->setVisible(false);
    m->blush_method();
    EXPECT_TRUE(m->blushLayer->isVisible());
    EXPECT_EQ(m->blushLayer->getOpacity(), 0);
}

// Each category pages up to its own limit, where the furthest item its pages reach is in the
// window and one press more only pulses. The limits are the design's, written here apart from
// the scene's table. Most rows end in reach; the 30 eye colours, lipsticks and blushes (300 wide)
// and the 31 lashes (277 wide) open with their first item at the window's left edge and their
// pages stop 300 short per page of their end, so their last items stay out of reach: the test
// pins which item is the furthest one the player can tap.
TEST_F(MakeupTest, EveryCategoryPagesUpToItsLimitAndReachesItsFurthestItem) {
    struct Limit {
        void (weddingmakeup::*method)();
        int code, limit;
        const char* furthest;  // the last item in the window at the limit
        const char* beyond;    // the next one (null: the row ends at `furthest`)
    };
    const Limit limits[] = {
        {&weddingmakeup::hair_metohd, 100, 15, "hairRow[20]", nullptr},
        {&weddingmakeup::earring_method, 200, 6, "earringRow[10]", nullptr},
        {&weddingmakeup::nackless_method, 300, 5, "necklaceRow[10]", nullptr},
        {&weddingmakeup::eyes_metohd, 400, 24, "eyeColourRow[26]", "eyeColourRow[27]"},
        {&weddingmakeup::lipstick_method, 500, 23, "lipstickBottomRow[25]", "lipstickBottomRow[26]"},
        {&weddingmakeup::eyeliner_method, 600, 24, "linerBottomRow[30]", nullptr},
        {&weddingmakeup::blush_method, 700, 24, "blushRow[26]", "blushRow[27]"},
        {&weddingmakeup::eyelash_metohd, 800, 24, "lashStickRow[28]", "lashStickRow[29]"},
        {&weddingmakeup::eyebrow_method, 900, 24, "browBottomRow[30]", nullptr},
        {&weddingmakeup::eyeshadow_method, 1000, 24, "shadowBackRow[29]", nullptr},
    };
    open();
    weddingmakeup* m = makeup();
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.furthest);
        (m->*l.method)();
        ASSERT_EQ(m->openCategory, l.code);
        for (int i = 0; i <= l.limit; ++i) pressNext();  // one press more than the limit
        EXPECT_EQ(m->rowPages[l.code / 100], l.limit);
        EXPECT_TRUE(centreOnScreen(l.furthest));
        if (l.beyond) {
            EXPECT_FALSE(centreOnScreen(l.beyond));
        }
        tapNode("closeMark");
    }
}

TEST_F(MakeupTest, PreviousOnAFreshCategoryOnlyPulses) {
    open();
    weddingmakeup* m = makeup();
    m->lipstick_method();
    tapNode("prevPageItem");
    EXPECT_GT(m->prevPageItem->runningActionCount(), 0u);
    ve::headless::advance(0.1);
    EXPECT_GT(m->prevPageItem->getScaleX(), 1.2f);
    settle();
    EXPECT_EQ(m->rowPages[5], 0);
    EXPECT_EQ(pos("lipstickBottomRow"), ve::Vec2(4500, 50));
    EXPECT_FLOAT_EQ(m->prevPageItem->getScaleX(), 1);
}

TEST_F(MakeupTest, LipstickPagesKeepTheirIndexAcrossClosingAndReopening) {
    open();
    weddingmakeup* m = makeup();
    m->lipstick_method();
    for (int i = 0; i < 5; ++i) pressNext();
    EXPECT_EQ(m->rowPages[5], 5);
    EXPECT_FLOAT_EQ(pos("lipstickBottomRow").x, 3000);
    EXPECT_FLOAT_EQ(pos("lipstickTopRow").x, 3000);
    pressPrev();
    EXPECT_FLOAT_EQ(pos("lipstickTopRow").x, 3300);
    pressNext();

    tapNode("closeMark");
    m->lipstick_method();
    EXPECT_EQ(pos("lipstickBottomRow"), ve::Vec2(4500, 50));
    EXPECT_EQ(m->rowPages[5], 5);
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        const float before = pos("lipstickBottomRow").x;
        pressNext();
        if (pos("lipstickBottomRow").x != before) ++moved;
    }
    EXPECT_EQ(moved, 18);
    EXPECT_EQ(m->rowPages[5], 23);
    EXPECT_FLOAT_EQ(pos("lipstickBottomRow").x, 4500 - 18 * 300);
    // Other categories keep their own pages.
    EXPECT_EQ(m->rowPages[0], 0);
    EXPECT_EQ(m->rowPages[6], 0);
}

TEST_F(MakeupTest, ClosingDuringAPageMoveKeepsTheRowsParked) {
    open();
    weddingmakeup* m = makeup();
    m->lipstick_method();
    tapNode("nextPageItem");
    ve::headless::advance(0.3);
    tapNode("closeMark");
    settle();
    EXPECT_FALSE(inWindow("lipstickBottomRow"));
    EXPECT_FALSE(inWindow("lipstickTopRow"));
    EXPECT_EQ(m->openCategory, 0);
}

// ---- the drag guard ---------------------------------------------------------------------------
// The two hidden strips watch the bottom 100 units: a drag that ends more than 4 units from where
// it began leaves `temp` at 2. The bar entered the scene before the strips, so by the time a bar
// button's action runs, the strips have already judged the same touch: the drag itself ends on
// a guarded button with `temp` 2, and a later tap ends with 1 again, unless it lands exactly
// where the drag's last move was (the strips then keep 2).

struct GuardCase {
    const char* button;
    int index;  // in the bar
    int code;
    bool guarded;
};
const GuardCase kGuardCases[] = {
    {"blushButton", 0, 700, true},      {"eyebrowButton", 1, 900, true},    {"eyeshadowButton", 2, 1000, false},
    {"eyelashButton", 3, 800, false},   {"eyeColourButton", 4, 400, true},  {"eyelinerButton", 5, 600, false},
    {"lipstickButton", 6, 500, false},  {"earringButton", 7, 200, true},    {"necklaceButton", 8, 300, true},
    {"hairButton", 9, 100, true},
};

TEST_F(MakeupTest, DragGuardStopsTheGuardedCategoriesOnly) {
    for (const GuardCase& c : kGuardCases) {
        SCOPED_TRACE(c.button);
        open();
        weddingmakeup* m = makeup();
        const int pages = std::min(c.index, 8);
        for (int i = 0; i < pages; ++i) pressNext();
        const float x = 300.f * float(c.index - pages) + 150;
        const float from = x >= 300 ? x - 200 : x + 250;
        ASSERT_NEAR(centre(node(c.button)).x, x, 1);

        // A drag along the bar that ends on the button.
        temp = 1;
        ve::headless::drag({from, 50}, {x, 50}, 6);
        EXPECT_EQ(temp, 2);
        EXPECT_EQ(m->openCategory, c.guarded ? 0 : c.code);
        if (!c.guarded) continue;

        // A tap exactly where the drag's last move was: the strips keep 2 and the button ignores it.
        tap({x, 50});
        EXPECT_EQ(temp, 2);
        EXPECT_EQ(m->openCategory, 0);
        // A short tap anywhere else: back to 1, and this tap already reaches the button.
        tap({x + 10, 50});
        EXPECT_EQ(temp, 1);
        EXPECT_EQ(m->openCategory, c.code);
    }
}

TEST_F(MakeupTest, ADragAboveTheShelfLeavesTheGuardAlone) {
    open();
    temp = 1;
    ve::headless::drag({200, 300}, {500, 300}, 6);
    EXPECT_EQ(temp, 1);
}

TEST_F(MakeupTest, AGuardLeftByAShelfDragEndsWithTheVisit) {
    // Whatever scene comes next, its guarded buttons answer the first tap.
    for (SceneId next : {SceneId::Dressup, SceneId::Facial, SceneId::Salon, SceneId::Makeup, SceneId::Bath,
                         SceneId::GirlSelection}) {
        SCOPED_TRACE(sceneClassName(next));
        open();
        ve::headless::drag({400, 50}, {150, 50}, 6);
        ASSERT_EQ(temp, 2);
        go(next);
        ASSERT_EQ(sceneName(), sceneClassName(next));
        EXPECT_EQ(temp, 1);
    }
    // In the wardrobe the first tap on a category button opens it.
    open();
    ve::headless::drag({400, 50}, {150, 50}, 6);
    go(SceneId::Dressup);
    tapNode("mainColumn[201]");
    EXPECT_NE(intField("wardrobeCategory"), 0);
}

// ---- stacked rows -----------------------------------------------------------------------------

TEST_F(MakeupTest, ATapOnStackedItemsReachesTheActingRowUnderTheDecorativeOnes) {
    open();
    weddingmakeup* m = makeup();
    // The blush brush answers only after a drag above the shelf.
    m->lastDragPoint = {300, 500};
    m->blush_method();
    // The blush item on screen is four rows deep; the topmost one is a decorative brush.
    const ve::Vec2 at = centre(node("blushBrushRow[1]"));
    for (const char* r : {"blushRow[1]", "blushPlainRow[1]", "blushTintRow[1]"})
        EXPECT_TRUE(node(r)->worldBoundingBox().containsPoint(at)) << r;
    tap(at);
    EXPECT_EQ(m->activeTool, 60);
    EXPECT_EQ(blush_id, 1);
    EXPECT_EQ(m->blushChoice, 1);

    // The same with the lipstick: the tinted top over the acting bottom.
    tapNode("closeMark");
    m->lipstick_method();
    tap(centre(node("lipstickTopRow[1]")));
    EXPECT_EQ(m->activeTool, 10);
    EXPECT_EQ(lips_id, 1);
}

TEST_F(MakeupTest, BackKeyLeadsToTheGirlSelection) {
    open();
    ve::headless::backKey();
    ve::headless::frame();
    EXPECT_EQ(sceneName(), "girl1_selection");
}

}  // namespace
