// The kit's building blocks that carry a rule of their own: the start scale a row or a group is
// built with, a group of one picture at a list of points, and a held tool that follows the finger
// with its hit dot while the shelf it came from is locked. The layer stands in a 384 x 768
// window (0.5 across, 0.75 up), where every rule gives a different number.
#include <algorithm>

#include "engine/menu.h"
#include "game/kit/kit.h"
#include "support/game_fixture.h"

namespace {

class SmallWindowLayer : public GameLayer {
public:
    SmallWindowLayer() : GameLayer("SmallWindowLayer") { kit::nameGroups(*this, groups()); }
    bool init() override {
        if (!GameLayer::init()) return false;
        winSize = {384, 768};
        scaleX = 0.5f;
        scaleY = 0.75f;
        return true;
    }
    ve::Sprite* tool = nullptr;
    ve::Sprite* tip = nullptr;
    ve::Sprite* dots[3] = {};
    ve::Sprite* pair[2] = {};

    static std::span<const kit::SpriteGroup<SmallWindowLayer>> groups();
};

constexpr ve::Vec2 kDotSpots[] = {{100, 200}, {300, 400}, {500, 600}};
// One point more than the array has slots.
constexpr ve::Vec2 kPairSpots[] = {{10, 20}, {30, 40}, {50, 60}};
constexpr kit::Look kFaint{true, 40, {10, 20, 30}};

const kit::SpriteGroup<SmallWindowLayer> kGroups[] = {
    {"dots", kit::sprites<&SmallWindowLayer::dots>, "dot.png", kDotSpots, 7, kFaint, kit::itemScale()},
    {"pair", kit::sprites<&SmallWindowLayer::pair>, "pair.png", kPairSpots, 2},
};
std::span<const kit::SpriteGroup<SmallWindowLayer>> SmallWindowLayer::groups() { return kGroups; }

class KitBuildTest : public GameTest {
protected:
    SmallWindowLayer* make() { return ve::createLayer<SmallWindowLayer>(); }
};

TEST_F(KitBuildTest, EachScaleRuleGivesItsScaleInAHalfByThreeQuartersWindow) {
    struct Case {
        const char* rule;
        kit::Scale scale;
        float across, up;
    };
    const Case cases[] = {
        {"window (the default)", kit::kWindowScale, 0.5f, 0.75f},
        {"item: the mean across, scaleX up", kit::itemScale(), 0.625f, 0.5f},
        {"item times 2.5 (the facial's hit dots)", kit::itemScale(2.5f), 1.5625f, 1.25f},
        {"even: the mean both ways, times 0.6", kit::evenScale(0.6f), 0.375f, 0.375f},
        {"the mean times 0.6 across only", {kit::Measure::Mean, kit::Measure::Y, 0.6f}, 0.375f, 0.75f},
        {"window with 0.8 more up", {.upPlus = 0.8f}, 0.5f, 1.55f},
        {"window with 1 more across and 3 more up", {.acrossPlus = 1, .upPlus = 3}, 1.5f, 3.75f},
    };
    SmallWindowLayer* l = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_FLOAT_EQ(kit::scaleFor(*l, c.scale).x, c.across);
        EXPECT_FLOAT_EQ(kit::scaleFor(*l, c.scale).y, c.up);
    }
    // A row is built with its scale column.
    const kit::SpriteRow<SmallWindowLayer> rows[] = {
        {"tool", kit::member<&SmallWindowLayer::tool>, "tool.png", 100, 100, 0, {}, kit::itemScale(2.5f)},
        {"tip", kit::member<&SmallWindowLayer::tip>, "tip.png", 100, 100},
    };
    kit::addRows(*l, rows, 1);
    EXPECT_FLOAT_EQ(l->tool->getScaleX(), 1.5625f);
    EXPECT_FLOAT_EQ(l->tool->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(l->tip->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(l->tip->getScaleY(), 0.75f);
}

TEST_F(KitBuildTest, AGroupIsNamedBeforeItIsBuiltThenBuiltOneSpritePerPointInOrder) {
    SmallWindowLayer* l = make();
    // Named from the constructor: every element of the array, in order, before any sprite exists.
    std::vector<std::string> names;
    for (const auto& e : l->fields().entries()) names.push_back(e.name);
    const std::vector<std::string> expected = {"dots[0]", "dots[1]", "dots[2]", "pair[0]", "pair[1]"};
    EXPECT_TRUE(std::search(names.begin(), names.end(), expected.begin(), expected.end()) != names.end());
    EXPECT_EQ(*std::get<ve::Node**>(l->fields().find("dots[1]")->ptr), nullptr);

    kit::addGroups(*l, SmallWindowLayer::groups());
    const auto& kids = l->getChildren();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ve::Sprite* s = l->dots[i];
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(*std::get<ve::Node**>(l->fields().find(kit::indexed("dots", int(i)))->ptr), s);
        EXPECT_EQ(s->pictureName(), "dot.png");
        EXPECT_EQ(s->getPosition(), l->at(kDotSpots[i].x, kDotSpots[i].y));
        EXPECT_EQ(s->getZOrder(), 7);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->getOpacity(), 40);
        EXPECT_EQ(s->getColor(), kFaint.tint);
        EXPECT_FLOAT_EQ(s->getScaleX(), 0.625f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 0.5f);
        // Point order is creation order, so it is the drawing order among equal z.
        if (i > 0) {
            EXPECT_LT(std::find(kids.begin(), kids.end(), l->dots[i - 1]), std::find(kids.begin(), kids.end(), s));
        }
    }
    // The start look of a group without one is a fresh sprite's; a point past the array's end is
    // not built.
    EXPECT_EQ(l->pair[1]->getOpacity(), 255);
    EXPECT_EQ(l->pair[1]->getColor(), (ve::Rgb{255, 255, 255}));
    EXPECT_EQ(l->pair[1]->getPosition(), l->at(30, 40));
    EXPECT_EQ(std::count_if(kids.begin(), kids.end(),
                            [](ve::Node* n) {
                                auto* s = dynamic_cast<ve::Sprite*>(n);
                                return s && s->pictureName() == "pair.png";
                            }),
              2);
}

TEST_F(KitBuildTest, AHeldToolsDotFollowsAtItsOffsetScaledByTheWindowWhileItsShelfIsLocked) {
    SmallWindowLayer* l = make();
    const kit::SpriteRow<SmallWindowLayer> rows[] = {
        {"tool", kit::member<&SmallWindowLayer::tool>, "tool.png", 2000, 2000},
        {"tip", kit::member<&SmallWindowLayer::tip>, "tip.png", 2000, 2000, 0, kit::kHidden},
    };
    kit::addRows(*l, rows, 1);
    ve::ImageItem* items[3] = {ve::ImageItem::create("a.png", "a.png"), nullptr, ve::ImageItem::create("b.png", "b.png")};
    ve::Menu* panel = ve::Menu::create({items[0], items[2]});
    panel->setEnabled(false);
    const kit::ToolShelf shelf{panel, items};
    const kit::HeldToolRow<SmallWindowLayer> row{kit::member<&SmallWindowLayer::tool>,
                                                 kit::member<&SmallWindowLayer::tip>, {-100, 20}, {600, 800},
                                                 kit::AtHome::Shown};
    const kit::HeldTool held = row.in(*l, items[2]);

    shelf.hold(held, {200, 300});
    EXPECT_EQ(l->tool->getPosition(), (ve::Vec2{200, 300}));
    EXPECT_EQ(l->tip->getPosition(), (ve::Vec2{200 - 100 * 0.5f, 300 + 20 * 0.75f}));
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[2]->isVisible());

    shelf.putBack(held, row.homeIn(*l));
    EXPECT_EQ(l->tool->getPosition(), (ve::Vec2{300, 600}));
    EXPECT_TRUE(l->tool->isVisible());  // waits in sight at its home
    EXPECT_EQ(l->tip->getPosition(), (ve::Vec2{150, 315}));  // the dot stays where it was used
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_TRUE(items[2]->isVisible());
    EXPECT_TRUE(panel->isEnabled());
}

}  // namespace
