// MenuPanel: a menu that shares its touches with the scene, its creation forms, and the
// picking tap that keeps a tool picked from a panel in hand through the end of that touch.
#include <cstdarg>

#include "game/shell/MenuPanel.h"
#include "widget_fixture.h"

using namespace widgets;

namespace {

using Events = std::vector<std::string>;

class MenuPanelTest : public WidgetTest {
protected:
    MenuPanel* addPanel(std::vector<ve::MenuItem*> items, int z = 0) {
        MenuPanel* p = MenuPanel::createWithItems(&items);
        p->setPosition(0, 0);
        root->addChild(p, z);
        return p;
    }
    ve::Menu* addMenu(std::vector<ve::MenuItem*> items, int z = 0) {
        ve::Menu* m = ve::Menu::createWithItems(items);
        m->setPosition(0, 0);
        root->addChild(m, z);
        return m;
    }
};

MenuPanel* createFromVaList(ve::MenuItem* first, ...) {
    va_list args;
    va_start(args, first);
    MenuPanel* p = MenuPanel::createWithItems(first, args);
    va_end(args);
    return p;
}

TEST_F(MenuPanelTest, CreationFormsHoldTheirItemsInOrder) {
    auto* a = item("a", {100, 100});
    auto* b = item("b", {200, 100});
    auto* c = item("c", {300, 100});
    const std::vector<ve::MenuItem*> abc{a, b, c};
    struct Case {
        const char* form;
        MenuPanel* panel;
        std::vector<ve::MenuItem*> want;
    };
    // Each item can belong to one menu only, so every form gets its own items.
    auto* d = item("d", {100, 100});
    auto* e = item("e", {200, 100});
    auto* f = item("f", {100, 100});
    auto* g = item("g", {200, 100});
    const std::vector<ve::MenuItem*> fg{f, g};
    const Case cases[] = {
        {"create()", MenuPanel::create(), {}},
        {"create(items, null)", MenuPanel::create(a, b, c, nullptr), abc},
        {"createWithItems", createFromVaList(d, e, nullptr), {d, e}},
        {"createWithItems(null)", createFromVaList(nullptr), {}},
        {"createWithItems(null)", MenuPanel::createWithItems(nullptr), {}},
        {"createWithItems", MenuPanel::createWithItems(&fg), fg},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.form);
        ASSERT_NE(k.panel, nullptr);
        EXPECT_EQ(k.panel->items(), k.want);
        EXPECT_TRUE(k.panel->hasTouchInput());
    }
}

TEST_F(MenuPanelTest, AStandardMenuOverAPanelTakesTheTouchAndSwallowsIt) {
    // Either order of adding: the menu's priority, not its arrival, decides.
    for (bool menuFirst : {true, false}) {
        SCOPED_TRACE(menuFirst ? "menu added first" : "panel added first");
        SetUp();
        if (menuFirst) addMenu({item("menu", {300, 300})});
        addPanel({item("panel", {300, 300})});
        if (!menuFirst) addMenu({item("menu", {300, 300})});
        start();
        ve::headless::tap({300, 300});
        EXPECT_EQ(events(), Events{"menu"});
    }
}

TEST_F(MenuPanelTest, APanelItemActsBeforeTheLayerSeesTheSameTouchEnd) {
    addPanel({item("tool", {300, 300})});
    start();
    down({300, 300});
    move({310, 305});
    up({305, 302});
    EXPECT_EQ(events(), (Events{"layer:began", "layer:moved", "tool", "layer:ended"}));
}

TEST_F(MenuPanelTest, ATouchDraggedOffTheItemReachesTheLayerButDoesNotAct) {
    addPanel({item("tool", {300, 300})});
    start();
    ve::headless::drag({300, 300}, {500, 300}, 4);
    EXPECT_EQ(events(), (Events{"layer:began", "layer:moved", "layer:moved", "layer:moved", "layer:moved",
                                "layer:ended"}));
}

TEST_F(MenuPanelTest, AnEmptyPanelClaimsNothing) {
    MenuPanel* empty = addPanel({});
    start();
    ve::Touch probe(0, ve::Director::instance().sceneToView({300, 300}));
    EXPECT_FALSE(empty->onTouchBegan(&probe));
    ve::headless::tap({300, 300});
    EXPECT_EQ(events(), (Events{"layer:began", "layer:ended"}));
}

TEST_F(MenuPanelTest, RegistersAtPriorityZeroWithoutSwallowing) {
    // A panel that entered later is served first among priority-0 handlers, and both panels
    // and the layer still get the touch.
    addPanel({item("first", {300, 300})});
    addPanel({item("second", {300, 300})});
    start();
    ve::headless::tap({300, 300});
    EXPECT_EQ(events(), (Events{"layer:began", "second", "first", "layer:ended"}));
}

// A scene in the way the activities use the picking tap: a panel item puts a tool in hand, and
// the end of any touch puts it back, except the end of the touch that picked it.
class ToolScene : public SceneLayer {
public:
    static ToolScene* create() {
        auto* l = ve::createLayer<ToolScene>();
        l->setTouchInput(true);
        return l;
    }
    void onTouchesBegan(const ve::TouchSet&) override { picking.touchBegan(); }
    void onTouchesMoved(const ve::TouchSet&) override {
        if (inHand) ++strokes;
    }
    void onTouchesEnded(const ve::TouchSet&) override {
        ++ends;
        if (!picking.consume()) inHand = false;
    }
    PickingTap picking;
    bool inHand = false;
    int strokes = 0, ends = 0;
};

TEST_F(MenuPanelTest, ThePickingTapKeepsTheToolForTheNextDrag) {
    auto* tools = ToolScene::create();
    scene->removeChild(root);
    scene->addChild(tools);
    auto* pickItem = ve::ImageItem::create("widget_test_item.png", "widget_test_item.png", [tools](ve::Ref*) {
        tools->inHand = true;
        tools->picking.pick();
    });
    pickItem->setPosition(100, 100);
    MenuPanel* shelf = MenuPanel::create(pickItem, nullptr);
    shelf->setPosition(0, 0);
    tools->addChild(shelf);
    start();

    ve::headless::tap({100, 100});
    EXPECT_TRUE(tools->inHand) << "the picking touch put the tool back";
    EXPECT_EQ(tools->ends, 1);
    ve::headless::drag({400, 500}, {420, 520}, 3);
    EXPECT_EQ(tools->strokes, 3);
    EXPECT_FALSE(tools->inHand) << "the drag's end keeps the tool";
    EXPECT_FALSE(tools->picking.pending());
}

TEST(PickingTap, APickTheSceneNeverSawEndDoesNotLeakIntoTheNextTouch) {
    PickingTap p;
    EXPECT_FALSE(p.consume());
    p.pick();
    EXPECT_TRUE(p.pending());
    EXPECT_TRUE(p.consume());
    EXPECT_FALSE(p.consume()) << "a pick counts for one touch end only";
    p.pick();
    p.touchBegan();
    EXPECT_FALSE(p.consume());
}

}  // namespace
