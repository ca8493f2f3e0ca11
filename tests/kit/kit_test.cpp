// The scene kit: layout tables, the per-girl picture rule, paging, rubbing steps, the tool
// dispatch order with the picking tap, and the face snapshot.
#include "game/kit/kit.h"

#include "engine/director.h"
#include "game/kit/palettes.h"
#include "support/game_fixture.h"

namespace {

class TableLayer : public GameLayer {
public:
    TableLayer() : GameLayer("TableLayer") {}
    bool init() override {
        if (!GameLayer::init()) return false;
        readWinSize();
        return true;
    }
    ve::Sprite* body = nullptr;
    ve::Sprite* spots[2] = {nullptr, nullptr};
    int brush = 0, comb = 0;
    int holding = 0;  // one field naming the tool in hand by its code
    int lookId = 0;
    std::vector<std::string> seen;
    void brushBegan(ve::Vec2) { seen.push_back("brush began"); }
    void brushEnded(ve::Vec2) { seen.push_back("brush ended"); }
    void combBegan(ve::Vec2) { seen.push_back("comb began"); }
    void combEnded(ve::Vec2) { seen.push_back("comb ended"); }
};

// Indexed by girlid - 1: girl 3 reads entry 2, girl3_body.png.
const kit::ByGirl kBodies{"girl1_body.png", "girl2_body.png", "girl3_body.png", "girl4_body.png"};

const kit::SpriteRow<TableLayer> kRows[] = {
    {"body", kit::member<&TableLayer::body>, nullptr, 384, 512, 1, {}, {}, &kBodies},
    {"spot1", kit::element<&TableLayer::spots, 0>, "spot.png", 100, 200, 3, {false, 255, {}}},
    {"spot2", kit::element<&TableLayer::spots, 1>, "spot.png", 300, 400, 3, {true, 40, {10, 20, 30}}},
};

// Table order is priority: with both flags up the brush wins. The null step is the move phase,
// which the tool still claims.
const kit::DragTool<TableLayer> kTools[] = {
    {"brush", &TableLayer::brush, &TableLayer::brushBegan, nullptr, &TableLayer::brushEnded},
    {"comb", &TableLayer::comb, &TableLayer::combBegan, nullptr, &TableLayer::combEnded},
};

class KitTest : public GameTest {
protected:
    // The name of the tool that took a phase, or "(none)": a wrong answer fails, never crashes.
    template <class Tool>
    static std::string takerName(const Tool* t) {
        return t ? t->name : "(none)";
    }
    TableLayer* make() {
        TableLayer* l = ve::createLayer<TableLayer>();
        held_ = l;
        return l;
    }
    ve::Ref* held_ = nullptr;
};

TEST_F(KitTest, RowsAreBuiltInOrderPlacedScaledAndNamedOnce) {
    girlid = 3;
    TableLayer* l = make();
    kit::addRows(*l, kRows, girlid);
    ASSERT_NE(l->body, nullptr);
    ASSERT_NE(l->spots[1], nullptr);
    EXPECT_EQ(l->body->pictureName(), "girl3_body.png");
    EXPECT_EQ(l->body->getZOrder(), 1);
    EXPECT_FLOAT_EQ(l->spots[0]->getPosition().x, l->at(100, 200).x);
    EXPECT_FLOAT_EQ(l->spots[0]->getPosition().y, l->at(100, 200).y);
    EXPECT_FLOAT_EQ(l->spots[0]->getScaleX(), l->scaleX);
    EXPECT_FALSE(l->spots[0]->isVisible());
    EXPECT_EQ(l->spots[1]->getOpacity(), 40);
    EXPECT_EQ(l->spots[1]->getColor(), (ve::Rgb{10, 20, 30}));
    // Each row's field names its own slot.
    for (auto [name, sprite] : {std::pair{"body", (ve::Node*)l->body}, {"spot1", l->spots[0]}, {"spot2", l->spots[1]}}) {
        auto* e = l->fields().find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(*std::get<ve::Node**>(e->ptr), sprite) << name;
    }
    // Equal z: the row order is the drawing order.
    auto& kids = l->getChildren();
    EXPECT_LT(std::find(kids.begin(), kids.end(), l->spots[0]), std::find(kids.begin(), kids.end(), l->spots[1]));
}

// A scene that shows nothing of an unknown girl: the row is skipped, its slot stays empty and it
// names no field; the rows after it are built.
TEST_F(KitTest, ARowWithNoPictureForAnUnknownGirlIsNotBuilt) {
    const kit::SpriteRow<TableLayer> rows[] = {
        {"body", kit::member<&TableLayer::body>, kit::kNoPicture, 384, 512, 1, {}, {}, &kBodies},
        {"spot1", kit::element<&TableLayer::spots, 0>, "spot.png", 100, 200, 3},
    };
    for (int girl : {2, 0, 9}) {
        girlid = girl;
        TableLayer* l = make();
        kit::addRows(*l, rows, girlid);
        const bool known = girl == 2;
        EXPECT_EQ(l->body != nullptr, known) << girl;
        EXPECT_EQ(l->fields().find("body") != nullptr, known) << girl;
        if (known) {
            EXPECT_EQ(l->body->pictureName(), "girl2_body.png");
        }
        EXPECT_NE(l->spots[0], nullptr) << girl;
    }
}

TEST_F(KitTest, GirlOutOfRangeFallsBackInsteadOfReadingPastTheTable) {
    struct Case {
        int girl;
        const char* otherwise;
        const char* expected;
        int index;
    };
    for (const Case& c : {Case{1, nullptr, "girl1_body.png", 0}, Case{4, "x.png", "girl4_body.png", 3},
                          Case{0, nullptr, "girl1_body.png", 0}, Case{5, "x.png", "x.png", 0},
                          Case{-7, "x.png", "x.png", 0}}) {
        EXPECT_STREQ(kit::girlPicture(kBodies, c.girl, c.otherwise), c.expected) << c.girl;
        EXPECT_EQ(kit::girlIndex(c.girl), c.index) << c.girl;
    }
}

TEST_F(KitTest, PagingClampsAndRefusesTheTurnPastEitherEnd) {
    int page = 1;
    EXPECT_TRUE(kit::turnPage(page, 1, 1, 3));
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(kit::turnPage(page, 1, 1, 3));
    EXPECT_FALSE(kit::turnPage(page, 1, 1, 3));
    EXPECT_EQ(page, 3);
    page = 1;
    EXPECT_FALSE(kit::turnPage(page, -1, 1, 3));
    EXPECT_EQ(page, 1);
}

// A press at the last page and one that turns, under each pulse and log rule the scenes use.
TEST_F(KitTest, PagePressesPulseAndLogWhenTheirRuleSays) {
    struct Case {
        const char* what;
        kit::PageRule rule;
        bool pulsesAtTheEnd, pulsesOnTurn, logsAtTheEnd, logsOnTurn;
    };
    const Case cases[] = {
        {"pulse on turn, no log", {0, 2, kit::When::OnTurn}, false, true, false, false},
        {"pulse always", {0, 2, kit::When::Always}, true, true, false, false},
        {"never pulse", {0, 2, kit::When::Never}, false, false, false, false},
        {"log before the bound", {0, 2, kit::When::OnTurn, "page %d", kit::When::Always}, false, true, true, true},
        {"log on turn", {0, 2, kit::When::OnTurn, "page %d", kit::When::OnTurn}, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ve::Sprite* button = ve::Sprite::create("spot.png");
        const ve::RefPtr<ve::Sprite> keepButton(button);  // in no scene: the frames would free it
        ve::Sprite* panel = ve::Sprite::create("spot.png");
        panel->setPosition(100, 0);
        ve::Scene* scene = ve::Scene::create();  // actions run on nodes of the running scene
        scene->addChild(panel);
        ve::Director::instance().run(scene);
        ve::headless::frame();
        int page = 2;
        const size_t lines = logLines().size();
        EXPECT_FALSE(kit::pressPage(page, +1, c.rule, button, 1, {panel}, {-300, 0}));
        EXPECT_EQ(page, 2);
        EXPECT_EQ(button->runningActionCount() > 0, c.pulsesAtTheEnd);
        EXPECT_EQ(panel->runningActionCount(), 0u);
        EXPECT_EQ(logLines().size() > lines, c.logsAtTheEnd);
        if (c.logsAtTheEnd) {  // the page asked for
            EXPECT_EQ(logLines().back(), "page 3");
        }
        button->stopAllActions();

        const size_t before = logLines().size();
        EXPECT_TRUE(kit::pressPage(page, -1, c.rule, button, 1, {panel}, {-300, 0}));
        EXPECT_EQ(page, 1);
        EXPECT_EQ(button->runningActionCount() > 0, c.pulsesOnTurn);
        EXPECT_EQ(panel->runningActionCount(), 1u);
        EXPECT_EQ(logLines().size() > before, c.logsOnTurn);
        if (c.logsOnTurn) {
            EXPECT_EQ(logLines().back(), "page 1");
        }
        ve::headless::advance(1.1);
        EXPECT_NEAR(panel->getPositionX(), 400, 1e-3);  // previous: the panel moves back right
    }
}

TEST_F(KitTest, OpacityStepsStopAtTheirBounds) {
    ve::Sprite* s = ve::Sprite::create("spot.png");
    s->setOpacity(240);
    EXPECT_EQ(kit::stepOpacity(s, 10, 0, 250), 250);
    // 240 + 10 lands exactly on 250; the next step would be 260 and stays at the bound.
    EXPECT_EQ(kit::stepOpacity(s, 10, 0, 250), 250);
    s->setOpacity(5);
    // 5 - 10 is held at 0, where a wrapped byte would become 251.
    EXPECT_EQ(kit::stepOpacity(s, -10, 0, 255), 0);
    EXPECT_EQ(s->getOpacity(), 0);
}

// A fade steps until it reaches its snap point, then finishes in one go; the step is clamped.
TEST_F(KitTest, FadesStepUntilTheirSnapPointThenFinish) {
    struct Case { const char* what; kit::OpacityStep rule; int before, after; };
    const Case cases[] = {
        {"rising, below the snap", kit::fadeIn(3, 240), 236, 239},
        {"rising, one below the snap", kit::fadeIn(3, 240), 239, 242},
        {"rising, at the snap", kit::fadeIn(3, 240), 240, 255},
        {"rising, a big step is clamped", kit::fadeIn(31, 240), 239, 255},
        {"falling, above the floor", kit::fadeOut(3, 15), 16, 13},
        {"falling, at the floor", kit::fadeOut(3, 15), 15, 0},
        {"falling, a big step is clamped", kit::fadeOut(40, 10), 30, 0},
    };
    ve::Sprite* s = ve::Sprite::create("spot.png");
    for (const Case& c : cases) {
        s->setOpacity(uint8_t(c.before));
        EXPECT_EQ(kit::stepOpacity(s, c.rule), c.after) << c.what;
        EXPECT_EQ(s->getOpacity(), c.after) << c.what;
    }
    // A layer that follows another snaps when the other does, whatever its own opacity.
    ve::Sprite* lead = ve::Sprite::create("spot.png");
    lead->setOpacity(245);
    s->setOpacity(100);
    EXPECT_EQ(kit::stepOpacity(s, kit::fadeIn(3, 240), lead), 255);
    lead->setOpacity(100);
    s->setOpacity(245);
    EXPECT_EQ(kit::stepOpacity(s, kit::fadeIn(3, 240), lead), 248);
}

TEST_F(KitTest, FirstActiveToolTakesThePhaseAndAPickingTapKeepsItInHand) {
    TableLayer* l = make();
    PickingTap picking;
    EXPECT_EQ(kit::dispatchTools(*l, kTools, ve::TouchPhase::Began, {}), nullptr);
    l->brush = 1;
    l->comb = 1;
    auto* t = kit::dispatchTools(*l, kTools, ve::TouchPhase::Began, {});
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "brush");
    // A phase the tool has no step for still belongs to it: the comb does not see the move.
    EXPECT_EQ(takerName(kit::dispatchTools(*l, kTools, ve::TouchPhase::Moved, {})), "brush");
    picking.pick();
    EXPECT_EQ(kit::endTools(*l, kTools, {}, picking), kit::TouchEnd::PickingTap);
    EXPECT_EQ(kit::endTools(*l, kTools, {}, picking), kit::TouchEnd::Tool);
    l->brush = 0;
    kit::dispatchTools(*l, kTools, ve::TouchPhase::Began, {});
    EXPECT_EQ(l->seen, (std::vector<std::string>{"brush began", "brush ended", "comb began"}));
    l->comb = 0;
    EXPECT_EQ(kit::endTools(*l, kTools, {}, picking), kit::TouchEnd::NoTool);
}

// A tool without a flag takes a touch that is on its sprite, hidden or not, in table order.
TEST_F(KitTest, AToolWithoutAFlagTakesATouchOnItsSprite) {
    TableLayer* l = make();
    kit::addRows(*l, kRows, 2);
    using Tool = kit::DragTool<TableLayer>;
    const Tool tools[] = {
        {"brush", &TableLayer::brush, &TableLayer::brushBegan},
        {"spot", nullptr, &TableLayer::combBegan, nullptr, nullptr, kit::element<&TableLayer::spots, 0>},
    };
    const ve::Rect box = l->spots[0]->boundingBox();
    ASSERT_FALSE(l->spots[0]->isVisible());
    EXPECT_EQ(kit::dispatchTools(*l, tools, ve::TouchPhase::Began, {box.maxX() + 1, box.midY()}), nullptr);
    EXPECT_EQ(takerName(kit::dispatchTools(*l, tools, ve::TouchPhase::Began, {box.maxX(), box.midY()})), "spot");
    l->brush = 1;  // a raised flag comes first in its table
    EXPECT_EQ(takerName(kit::dispatchTools(*l, tools, ve::TouchPhase::Began, {box.midX(), box.midY()})), "brush");
    EXPECT_EQ(l->seen, (std::vector<std::string>{"comb began", "brush began"}));
}

// Tools kept as codes of one field: only the tool whose code the field holds takes the phase, and
// a code no tool has (or none) leaves the touch to nobody.
TEST_F(KitTest, AToolWithACodeTakesThePhaseOnlyWhileItsFieldHoldsThatCode) {
    TableLayer* l = make();
    using Tool = kit::DragTool<TableLayer>;
    const Tool tools[] = {
        {"brush", &TableLayer::holding, &TableLayer::brushBegan, nullptr, &TableLayer::brushEnded, nullptr, 10},
        {"comb", &TableLayer::holding, &TableLayer::combBegan, nullptr, &TableLayer::combEnded, nullptr, 20},
    };
    const struct {
        int holding;
        const char* taker;  // null: no tool
    } cases[] = {{0, nullptr}, {10, "brush"}, {20, "comb"}, {30, nullptr}, {-10, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        l->holding = c.holding;
        const Tool* t = kit::dispatchTools(*l, tools, ve::TouchPhase::Began, {});
        EXPECT_EQ(t ? std::string(t->name) : "", c.taker ? c.taker : "");
    }
    EXPECT_EQ(l->seen, (std::vector<std::string>{"brush began", "comb began"}));
}

// The look table: what an id shows, hides, swaps and tints, for ids in and out of a row's ranges.
constexpr ve::Rgb kLookColours[] = {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}};
const kit::Palette kLookPalette{1, kLookColours};  // entries 1..3
constexpr ve::Rgb kOddColour{7, 8, 9};
using TableSlots = const kit::Slot<TableLayer>[];
constexpr TableSlots kFirstSpot{kit::element<&TableLayer::spots, 0>}, kSecondSpot{kit::element<&TableLayer::spots, 1>},
    kBody{kit::member<&TableLayer::body>};

kit::LookRow<TableLayer> lookRowFor(const int* id) {
    return {.id = id, .active = kit::kAnyButZero, .shows = kFirstSpot, .hides = kSecondSpot, .swapped = kFirstSpot[0],
            .numberedPicture = "spot_%d.png", .tinted = kit::ids(1, 3), .tints = kBody, .palette = &kLookPalette,
            .shift = 1, .oddId = 3, .oddColour = &kOddColour, .derived = kSecondSpot[0],
            .derive = [](ve::Rgb c, int n) { return ve::Rgb{c.r, c.g, uint8_t(c.b + n)}; }};
}

TEST_F(KitTest, LookRowsShowSwapAndTintOnlyForTheirIds) {
    const ve::Rgb white{255, 255, 255}, black{0, 0, 0};
    const struct {
        int id;
        bool chosen;  // spots[0] shows with the numbered picture, spots[1] hides
        ve::Rgb body, shade;
    } cases[] = {
        {0, false, white, black},                // none chosen: nothing changes
        {-2, true, white, black},                // chosen, but not a tinted id
        {1, true, white, black},                 // entry 0 is not in the palette: colours stay
        {2, true, {10, 10, 10}, {10, 10, 12}},   // entry id - 1, and the shade made from it
        {3, true, kOddColour, {7, 8, 12}},       // the odd id takes its own colour
        {4, true, white, black},                 // past the tinted ids
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        TableLayer* l = make();
        kit::addRows(*l, kRows, 1);
        l->spots[1]->setColor(black);
        l->lookId = c.id;
        const kit::LookRow<TableLayer> rows[] = {lookRowFor(&l->lookId)};
        kit::applyLook(*l, rows);
        EXPECT_EQ(l->spots[0]->isVisible(), c.chosen);
        EXPECT_EQ(l->spots[1]->isVisible(), !c.chosen);
        EXPECT_EQ(l->spots[0]->pictureName(), c.chosen ? "spot_" + std::to_string(c.id) + ".png" : "spot.png");
        EXPECT_EQ(l->body->getColor(), c.body);
        EXPECT_EQ(l->spots[1]->getColor(), c.shade);
    }
}

TEST_F(KitTest, HeldToolSwapsWithItsButtonAndWaitsAtHome) {
    ve::Sprite* tool = ve::Sprite::create("tool.png");
    ve::Sprite* button = ve::Sprite::create("button.png");
    tool->setVisible(false);
    kit::HeldTool held{tool, button};
    held.take({10, 20});
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(button->isVisible());
    held.follow({30, 40});
    EXPECT_EQ(tool->getPosition(), (ve::Vec2{30, 40}));
    held.putBack({-500, -500});
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(tool->getPosition(), (ve::Vec2{-500, -500}));
}

TEST_F(KitTest, NumberedNamesAndPalettes) {
    EXPECT_EQ(kit::numbered("makup_hair_%d.png", 3), "makup_hair_3.png");
    const kit::Palette& lips = kit::lipstickPalette;
    EXPECT_EQ(lips.first, 0);
    EXPECT_EQ(*lips.entry(0), (ve::Rgb{255, 160, 160}));
    // Index 23 means different colours in the two eyebrow palettes, so an id cannot be looked up
    // in either one at will.
    EXPECT_EQ(*kit::eyebrowPalette.entry(23), (ve::Rgb{39, 102, 155}));
    EXPECT_EQ(*kit::dressupEyebrowPalette.entry(23), (ve::Rgb{0, 64, 82}));
    EXPECT_EQ(*kit::dressupBlushPalette.entry(30), (ve::Rgb{218, 231, 190}));
    // entry() returns null for an index the palette lacks: 0 exists in lipstickPalette but not
    // here, and 30 exists in dressupBlushPalette but not in blushPalette.
    EXPECT_EQ(kit::dressupLipstickPalette.entry(0), nullptr);
    EXPECT_EQ(kit::blushPalette.entry(30), nullptr);
}

TEST_F(KitTest, FaceSnapshotIsRegisteredAndRedrawnFromTheGivenNodes) {
    TableLayer* l = make();
    ve::RenderTexture* slot = nullptr;
    ve::RenderTexture* rt = kit::addFaceSnapshot(*l, slot, 2);
    ASSERT_EQ(slot, rt);
    EXPECT_EQ(rt->getZOrder(), 2);
    ASSERT_NE(l->fields().find("faceSnapshot"), nullptr);
    ve::Sprite* face = ve::Sprite::create("face.png");
    ve::Sprite* eyes = ve::Sprite::create("face.png");
    face->setPosition(100, 200);
    face->setOpacity(90);
    const unsigned before = rt->contentVersion();
    kit::redrawSnapshot(rt, {face, nullptr, eyes});
    EXPECT_GT(rt->contentVersion(), before);
    // Cleared to opaque black, then the given nodes in order at their state now; null is skipped.
    ASSERT_TRUE(rt->hasClearColor());
    EXPECT_EQ(rt->clearColor().a, 1.f);
    EXPECT_EQ(rt->clearColor().r + rt->clearColor().g + rt->clearColor().b, 0.f);
    ASSERT_EQ(rt->captured().size(), 2u);
    EXPECT_EQ(rt->captured()[0].node, face);
    EXPECT_EQ(rt->captured()[0].position, ve::Vec2(100, 200));
    EXPECT_EQ(rt->captured()[0].opacity, 90);
    EXPECT_EQ(rt->captured()[1].node, eyes);

    // A redraw replaces the capture: what changed since shows, what was left out is gone.
    face->setOpacity(255);
    kit::redrawSnapshot(rt, {face});
    ASSERT_EQ(rt->captured().size(), 1u);
    EXPECT_EQ(rt->captured()[0].opacity, 255);
    EXPECT_FALSE(rt->isCaptured(eyes));

    kit::redrawSnapshot(nullptr, {face});  // a scene without a snapshot: nothing happens
}

}  // namespace
