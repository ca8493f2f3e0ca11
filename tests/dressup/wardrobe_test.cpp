// The wardrobe: the category buttons that swap the main column for a category column, the items
// that dress the girl and record dress, hair, earrings and necklace, the drag guard that makes
// all of them inert, the arrows with their page limits, and the close mark.
#include "dressup_fixture.h"

namespace {

struct Category {
    int button;  // main-column tag
    int code;
    const char* column;
    const char* picture;  // item picture pattern
    int first, last;      // picture numbers
    int tagBase;
    float gap;            // design units on the 768 x 1024 window
    int heightFactor;
    int measured;         // index of the item the content size is measured on
    float openY;
    int limit;            // -1: no paging
    int z;
    ve::Vec2 parked;
};

const Category kCategories[] = {
    {201, 100, "braceletColumn", "dressup_bracelate_boxsize_%d.png", 0, 10, 1000, 5 * 1024 / 768.f, 10, 1, -225, 6, 13,
     {10000, 10000}},
    {202, 200, "dressColumn", "dressup_dressup_boxsize_%d.png", 1, 10, 2000, 4, 10, 0, -225, 5, 13, {10000, 10000}},
    {203, 300, "earringColumn", "dressup_earring_boxsize_%d.png", 0, 10, 3000, 4, 10, 1, -450, 5, 130,
     {10000, 10000}},
    {204, 400, "hairColumn", "dressup_hair_boxsize_%d.png", 1, 20, 4000, 4, 21, 0, -1125, 12, 13, {10000, 10000}},
    {205, 500, "necklaceColumn", "dressup_nackles_boxsize_%d.png", 0, 10, 5000, 4, 10, 1, -150, 5, 13,
     {10000, 1000}},
    {206, 600, "shoeColumn", "dressup_shoose_boxsize_%d.png", 0, 10, 6000, 4, 15, 1, 112.5f, 5, 13, {10000, 10000}},
    {207, 700, "gogglesColumn", "dressup_google_boxsize_%d.png", 0, 10, 7000, 5 * 1024 / 768.f, 13, 1, 450, -1, 13,
     {10000, 10000}},
};

std::string numbered(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

const ve::Vec2 kParked{10000, 10000};

TEST_F(DressupTest, ColumnsAreBuiltAsMenuPanelsOfTheirItems) {
    open();
    struct Built {
        const char* column;
        const char* picture;
        int first, last, tagBase;
        float gap;
        int factor, measured, z;
    };
    std::vector<Built> all = {{"mainColumn", "mainpanel_%d.png", 1, 7, 200, 4, 6, 0, 13}};
    for (const Category& c : kCategories)
        all.push_back({c.column, c.picture, c.first, c.last, c.tagBase, c.gap, c.heightFactor, c.measured, c.z});
    for (const Built& b : all) {
        SCOPED_TRACE(b.column);
        auto* panel = dynamic_cast<MenuPanel*>(node(b.column));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getZOrder(), b.z);
        auto items = panel->items();
        ASSERT_EQ(items.size(), size_t(b.last - b.first + 1));
        for (int n = b.first; n <= b.last; ++n) {
            const std::string name = item(b.column, b.tagBase + n);
            auto* it = dynamic_cast<ve::ImageItem*>(node(name));
            ASSERT_NE(it, nullptr) << name;
            EXPECT_EQ(it, items[size_t(n - b.first)]) << name;
            EXPECT_EQ(it->getTag(), b.tagBase + n);
            EXPECT_EQ(it->pictureName(), numbered(b.picture, n));
            EXPECT_EQ(it->getScaleX(), 1.f);
            if (n > b.first) {
                // Stacked top to bottom, the gap apart.
                ve::MenuItem* above = items[size_t(n - b.first - 1)];
                float pitch = above->getContentSize().height / 2 + it->getContentSize().height / 2 + b.gap;
                EXPECT_NEAR(above->getPositionY() - it->getPositionY(), pitch, 1e-3) << name;
                EXPECT_EQ(it->getPositionX(), 0.f);
            }
        }
        ve::Size m = items[size_t(b.measured)]->getContentSize();
        EXPECT_EQ(panel->getContentSize(), ve::Size(m.width, (m.height + 40) * float(b.factor)));
    }
    for (const Category& c : kCategories) EXPECT_EQ(pos(c.column), c.parked) << c.column;
}

TEST_F(DressupTest, CategoryButtonsSwapTheMainColumnForTheirColumn) {
    open();
    for (const Category& c : kCategories) {
        SCOPED_TRACE(c.column);
        openCategory(c.button);
        EXPECT_EQ(intField("wardrobeCategory"), c.code);
        EXPECT_EQ(pos("wardrobeCloseMark"), ve::Vec2(590, 538));
        EXPECT_EQ(pos("mainColumn"), c.code == 100 ? kParked : ve::Vec2(10000, 1000));
        EXPECT_EQ(pos(c.column), ve::Vec2(690, c.openY));
        // The first item shows on the opening page, the way the player starts to browse.
        EXPECT_TRUE(onScreen(item(c.column, c.tagBase + c.first)));
        // The other category columns stay away.
        for (const Category& other : kCategories)
            if (other.code != c.code) { EXPECT_GT(pos(other.column).x, 5000.f) << other.column; }
        tapNode("wardrobeCloseMark");
    }
}

TEST_F(DressupTest, CategoryButtonWithAnUnknownTagDoesNothing) {
    open();
    auto* stray = ve::MenuItem::create(nullptr);
    stray->setTag(208);
    dressup()->mainPanelAction(stray);
    stray->setTag(200);
    dressup()->mainPanelAction(stray);
    EXPECT_EQ(intField("wardrobeCategory"), 0);
    EXPECT_EQ(pos("mainColumn"), ve::Vec2(690, 0));
    EXPECT_EQ(pos("wardrobeCloseMark"), kParked);
}

TEST_F(DressupTest, ItemsDressTheGirlAndRecordDressHairEarringsAndNecklace) {
    resetLook();
    open();
    struct Choice {
        int button;
        const char* column;
        int tag;
        const char* sprite;
        const char* picture;  // "" when the piece is taken off
        ve::Vec2 at;
        int* global;
        int value;
    };
    const Choice choices[] = {
        {201, "braceletColumn", 1003, "braceletSprite", "dressup_char_bracelate_3.png", {384, 512}, nullptr, 0},
        {201, "braceletColumn", 1000, "braceletSprite", "", kParked, nullptr, 0},
        {202, "dressColumn", 2007, "dressSprite", "dressup_char_dress_7.png", {384, 512}, &dress_id, 7},
        {203, "earringColumn", 3004, "earringSprite", "dressup_char_earrings_4.png", {384, 512}, &earring_id, 4},
        {203, "earringColumn", 3000, "earringSprite", "", kParked, &earring_id, 4},
        // Hair chosen here stands at (384, 512), not at the spot it was built on.
        {204, "hairColumn", 4018, "hairSprite", "dressup_char_hair_18.png", {384, 512}, &hair_id, 18},
        {205, "necklaceColumn", 5002, "necklaceSprite", "dressup_char_nackless_2.png", {384, 512}, &nackless_id, 2},
        {206, "shoeColumn", 6010, "shoesSprite", "dressup_char_shoose_10.png", {384, 512}, nullptr, 0},
        {206, "shoeColumn", 6000, "shoesSprite", "", kParked, nullptr, 0},
        {207, "gogglesColumn", 7005, "gogglesSprite", "dressup_char_google_5.png", {386, 503}, nullptr, 0},
        {207, "gogglesColumn", 7000, "gogglesSprite", "", kParked, nullptr, 0},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(item(c.column, c.tag));
        if (intField("wardrobeCategory") != (c.button - 200) * 100) {
            if (intField("wardrobeCategory") != 0) tapNode("wardrobeCloseMark");
            openCategory(c.button);
        }
        const std::string before = picture(c.sprite);
        tapItem(item(c.column, c.tag));
        EXPECT_EQ(pos(c.sprite), c.at);
        EXPECT_EQ(picture(c.sprite), *c.picture ? std::string(c.picture) : before);
        if (c.global) { EXPECT_EQ(*c.global, c.value); }
        EXPECT_EQ(node(c.sprite)->getContentSize(), ve::Size(768, 1024));
    }
    // Bracelets, shoes and goggles are never recorded.
    EXPECT_EQ(dress_id, 7);
    EXPECT_EQ(hair_id, 18);
    EXPECT_EQ(lips_id, 0);
    EXPECT_EQ(blush_id, -1);
}

TEST_F(DressupTest, NecklaceNoneTakesItOffButKeepsTheRecordedNecklace) {
    resetLook();
    open();
    openCategory(205);
    tapItem(item("necklaceColumn", 5004));
    ASSERT_EQ(nackless_id, 4);
    ASSERT_EQ(pos("necklaceSprite"), ve::Vec2(384, 512));
    tapItem(item("necklaceColumn", 5000));
    EXPECT_EQ(pos("necklaceSprite"), kParked);
    EXPECT_EQ(nackless_id, 4);

    // So the next dress-up scene puts it back on.
    open();
    EXPECT_EQ(picture("necklaceSprite"), "dressup_char_nackless_4.png");
    EXPECT_EQ(pos("necklaceSprite"), ve::Vec2(384, 512));
}

TEST_F(DressupTest, DragGuardTwoMakesEveryWardrobeButtonInert) {
    resetLook();
    open();
    // Category buttons: none opens its column, even once paged into view.
    temp = 2;
    for (const Category& c : kCategories) {
        openCategory(c.button);
        EXPECT_EQ(intField("wardrobeCategory"), 0) << c.column;
        EXPECT_EQ(pos("wardrobeCloseMark"), kParked) << c.column;
        EXPECT_GT(pos(c.column).x, 5000.f) << c.column;
    }
    // Items of every category: the tap lands on the item but changes nothing until the guard is 1.
    struct Probe {
        int button;
        const char* column;
        int tag;
        const char* sprite;
    };
    const Probe probes[] = {
        {201, "braceletColumn", 1002, "braceletSprite"}, {202, "dressColumn", 2002, "dressSprite"},
        {203, "earringColumn", 3002, "earringSprite"},   {204, "hairColumn", 4002, "hairSprite"},
        {205, "necklaceColumn", 5002, "necklaceSprite"}, {206, "shoeColumn", 6002, "shoesSprite"},
        {207, "gogglesColumn", 7002, "gogglesSprite"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.column);
        temp = 1;
        openCategory(p.button);
        ASSERT_EQ(intField("wardrobeCategory"), (p.button - 200) * 100);
        temp = 2;
        const std::string picBefore = picture(p.sprite);
        const ve::Vec2 posBefore = pos(p.sprite);
        const int ids[] = {dress_id, hair_id, earring_id, nackless_id};
        tapItem(item(p.column, p.tag));
        EXPECT_EQ(picture(p.sprite), picBefore);
        EXPECT_EQ(pos(p.sprite), posBefore);
        EXPECT_EQ(dress_id, ids[0]);
        EXPECT_EQ(hair_id, ids[1]);
        EXPECT_EQ(earring_id, ids[2]);
        EXPECT_EQ(nackless_id, ids[3]);
        // The same tap with the guard at 1 acts.
        temp = 1;
        tapNode(item(p.column, p.tag));
        EXPECT_NE(pos(p.sprite), kParked);
        EXPECT_NE(picture(p.sprite).find("_2.png"), std::string::npos) << picture(p.sprite);
        tapNode("wardrobeCloseMark");
    }
}

TEST_F(DressupTest, CategoryColumnsPageUpToTheirLimitAndKeepTheLastItemInReach) {
    open();
    for (const Category& c : kCategories) {
        if (c.limit < 0) continue;
        SCOPED_TRACE(c.column);
        openCategory(c.button);
        const int slot = c.code / 100;
        for (int i = 0; i <= c.limit; ++i) pressUp();  // one more than the limit
        EXPECT_EQ(counter(slot), c.limit);
        EXPECT_EQ(pos(c.column), ve::Vec2(690, c.openY + 300 * float(c.limit)));
        EXPECT_TRUE(onScreen(item(c.column, c.tagBase + c.last)));
        pressDown();
        EXPECT_EQ(counter(slot), c.limit - 1);
        EXPECT_EQ(pos(c.column), ve::Vec2(690, c.openY + 300 * float(c.limit - 1)));
        tapNode("wardrobeCloseMark");
    }
}

TEST_F(DressupTest, GogglesColumnArrowsAreInert) {
    open();
    openCategory(207);
    ASSERT_EQ(intField("wardrobeCategory"), 700);
    int before[dressup_girl1::kColumns];
    for (int s = 0; s < dressup_girl1::kColumns; ++s) before[s] = counter(s);
    for (int i = 0; i < 3; ++i) {
        tapNode("upArrowItem");
        tapNode("downArrowItem");
    }
    EXPECT_EQ(node("gogglesColumn")->runningActionCount(), 0u);
    settle();
    EXPECT_EQ(pos("gogglesColumn"), ve::Vec2(690, 450));
    for (int s = 0; s < dressup_girl1::kColumns; ++s) EXPECT_EQ(counter(s), before[s]) << s;
    // It never pages, so every goggles item is in reach as it opens.
    for (int t = 7000; t <= 7010; ++t) EXPECT_TRUE(onScreen(item("gogglesColumn", t))) << t;
}

TEST_F(DressupTest, CloseMarkBringsBackTheMainColumnAndClearsOnlyItsAndTheDressCounters) {
    open();
    pressUp();  // main column one page up
    openCategory(202);
    pressUp();
    pressUp();
    ASSERT_EQ(counter(2), 2);
    tapNode("wardrobeCloseMark");
    openCategory(204);
    pressUp();
    ASSERT_EQ(counter(4), 1);
    const int mainBefore = counter(0);
    ASSERT_GT(mainBefore, 0);

    // A touch elsewhere does nothing.
    tap({300, 300});
    EXPECT_EQ(intField("wardrobeCategory"), 400);

    tapNode("wardrobeCloseMark");
    EXPECT_EQ(intField("wardrobeCategory"), 0);
    EXPECT_EQ(counter(0), 0);
    EXPECT_EQ(counter(2), 0);
    EXPECT_EQ(counter(4), 1);
    EXPECT_EQ(pos("mainColumn"), ve::Vec2(690, 0));
    EXPECT_EQ(pos("wardrobeCloseMark"), kParked);
    for (const Category& c : kCategories) EXPECT_EQ(pos(c.column), kParked) << c.column;

    // Reopened, the hair column starts at its opening y with the page it had: its range is shifted.
    openCategory(204);
    EXPECT_EQ(pos("hairColumn"), ve::Vec2(690, -1125));
    EXPECT_EQ(counter(4), 1);
    for (int i = 0; i < 20; ++i) pressUp();
    EXPECT_EQ(counter(4), 12);
    EXPECT_EQ(pos("hairColumn"), ve::Vec2(690, -1125 + 11 * 300));
}

TEST_F(DressupTest, ParkedColumnsStayParkedWhenTheirPageMoveWasStillRunning) {
    open();
    // A category opened while the main column is still paging.
    tapNode("upArrowItem");
    ve::headless::frame();
    openCategory(202);
    settle();
    EXPECT_EQ(pos("mainColumn"), ve::Vec2(10000, 1000));
    // The close mark pressed while the category column is still paging.
    tapNode("upArrowItem");
    tapNode("wardrobeCloseMark");
    settle();
    EXPECT_EQ(pos("dressColumn"), kParked);
    EXPECT_EQ(pos("mainColumn"), ve::Vec2(690, 0));
    // Nothing but the main column's buttons are left on the wardrobe.
    EXPECT_FALSE(onScreen(item("dressColumn", 2001)));
}

}  // namespace
