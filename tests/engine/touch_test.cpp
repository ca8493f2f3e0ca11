// Touch dispatch order, claiming, swallowing and menu tracking.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "fixture.h"

using namespace ve;

namespace {

// Handlers built by the static create functions hold no reference to the fixture, so they write
// through this pointer. SetUp aims it at the current fixture's events vector before a test body
// builds its scene, and the expectations then compare that one ordered log.
std::vector<std::string>* g_events;

// A layer that records its all-touches phases.
class RecordingLayer : public Layer {
public:
    // Keeps the registration it inherits, unlike TargetedNode, and so is called with whole touch
    // sets. The callbacks ignore the set and log the phase alone; WhereLayer is the one to use
    // when the contents matter.
    static RecordingLayer* create(std::string name) {
        auto* l = createLayer<RecordingLayer>();
        l->name = std::move(name);
        l->setTouchInput(true);
        return l;
    }
    void onTouchesBegan(const TouchSet&) override { g_events->push_back(name + ":began"); }
    void onTouchesMoved(const TouchSet&) override { g_events->push_back(name + ":moved"); }
    void onTouchesEnded(const TouchSet&) override { g_events->push_back(name + ":ended"); }
    std::string name;
};

// A targeted handler with a chosen priority and swallow flag; claims touches inside `area`.
class TargetedNode : public Layer {
public:
    static TargetedNode* create(std::string name, int priority, bool swallows, Rect area) {
        auto* t = createLayer<TargetedNode>();
        t->name = std::move(name);
        t->priority = priority;
        t->swallows = swallows;
        t->area = area;
        // Touch input is switched on last because registerForTouches reads priority and swallows,
        // which must hold their final values by the time it is called.
        t->setTouchInput(true);
        return t;
    }
    // Replaces the inherited registration so that the test picks priority and swallowing. Since it
    // stands in for the base method, it also has to set registered_ itself.
    void registerForTouches() override {
        Director::instance().touchRouter().addHandler(this, priority, swallows);
        registered_ = true;
    }
    // Logs a refusal as well as a claim, so a test can tell a handler that was asked and declined
    // (":began-") from one that was not asked at all. The returned value decides whether this
    // handler gets the later phases of the touch.
    bool onTouchBegan(Touch* t) override {
        bool claim = area.containsPoint(t->getLocation());
        g_events->push_back(name + (claim ? ":began+" : ":began-"));
        return claim;
    }
    void onTouchMoved(Touch*) override { g_events->push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { g_events->push_back(name + ":ended"); }
    std::string name;
    int priority = 0;
    bool swallows = false;
    Rect area;
};

// A menu registered like the game's panels: priority 0, not swallowing.
class PanelMenu : public Menu {
public:
    static PanelMenu* create(std::initializer_list<MenuItem*> items) {
        auto* m = new PanelMenu();
        m->initItems(std::vector<MenuItem*>(items));
        m->autorelease();
        return m;
    }
    // Passing false for swallowing lets a touch claimed by this menu go on to the layer behind it,
    // which a menu from plain Menu::create does not allow in these tests.
    void registerForTouches() override {
        Director::instance().touchRouter().addHandler(this, 0, false);
        registered_ = true;
    }
};

// The callback copies the name, since callers pass literals whose temporary string is gone after
// the call, but it refers to the log, so the vector passed as ev must outlive the item. The
// position is relative to the menu that will hold the item.
MenuItem* itemAt(const std::string& name, Vec2 p, std::vector<std::string>& ev) {
    auto* item = ImageItem::create("btn.png", "btn.png", [&ev, name](Ref*) { ev.push_back(name + ":activated"); });
    item->setPosition(p);
    return item;
}

class TouchTest : public EngineTest {
protected:
    // Runs before each test body. The test framework builds a new fixture object for each test, so
    // the pointer has to be aimed again every time, and the log starts empty.
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
    }
    std::vector<std::string> events;
};

// With priorities 0, 0 and -128, "m" runs first although it was added third, then "b" before "a"
// because it registered later. The all-touches layer follows the targeted handlers. None of them
// swallows, so all four see the touch, and the end repeats the order of the begin.
TEST_F(TouchTest, EqualPrioritiesRunLaterRegisteredFirstAndLowerPriorityBeforeAll) {
    Scene* s = Scene::create();
    Rect all(0, 0, 768, 1024);
    s->addChild(TargetedNode::create("a", 0, false, all));
    s->addChild(TargetedNode::create("b", 0, false, all));
    s->addChild(TargetedNode::create("m", -128, false, all));
    s->addChild(RecordingLayer::create("layer"));
    run(s);
    headless::tap({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"m:began+", "b:began+", "a:began+", "layer:began", "m:ended", "b:ended",
                                               "a:ended", "layer:ended"}));
}

TEST_F(TouchTest, ClaimedTouchMovesAndEndReachOnlyClaimers) {
    Scene* s = Scene::create();
    s->addChild(TargetedNode::create("left", 0, false, Rect(0, 0, 100, 1024)));
    s->addChild(TargetedNode::create("right", 0, false, Rect(500, 0, 268, 1024)));
    run(s);
    // The finger starts inside "left" (x from 0 to 100) and finishes at x = 600, inside "right"
    // (500 to 768). The two steps give the two moved events. "right" is asked first because it was
    // added later.
    headless::drag({50, 50}, {600, 50}, 2);
    // "right" declined the begin, so it never sees the moves or the end, even when the finger
    // crosses into its area.
    EXPECT_EQ(events, (std::vector<std::string>{"right:began-", "left:began+", "left:moved", "left:moved", "left:ended"}));
}

// Both menus have an item at the same point, so only swallowing separates them. The log holding
// nothing but the activation shows that neither the panel's item nor the layer, though it is the
// parent of both menus, received the touch.
TEST_F(TouchTest, SwallowingMenuHidesTheTouchFromPanelAndLayer) {
    Scene* s = Scene::create();
    auto* layer = RecordingLayer::create("layer");
    s->addChild(layer);
    auto* panel = PanelMenu::create({itemAt("panelItem", {0, 0}, events)});
    panel->setPosition(200, 200);
    layer->addChild(panel);
    auto* menu = Menu::create({itemAt("menuItem", {0, 0}, events)});
    menu->setPosition(200, 200);
    layer->addChild(menu);
    run(s);
    headless::tap({200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"menuItem:activated"}));
}

// The panel claims the begin without logging anything, so "layer:began" comes first in the log. At
// the end the panel again runs ahead of the layer, which puts the activation before "layer:ended".
// Game code in a layer can therefore rely on the button's action having already run.
TEST_F(TouchTest, PanelItemActionRunsBeforeTheLayerSeesTheSameEnd) {
    Scene* s = Scene::create();
    auto* layer = RecordingLayer::create("layer");
    s->addChild(layer);
    auto* panel = PanelMenu::create({itemAt("panelItem", {0, 0}, events)});
    panel->setPosition(200, 200);
    layer->addChild(panel);
    run(s);
    headless::tap({200, 200});
    EXPECT_EQ(events, (std::vector<std::string>{"layer:began", "panelItem:activated", "layer:ended"}));
}

TEST_F(TouchTest, MenuActivatesOnlyTheItemStillUnderTheFinger) {
    Scene* s = Scene::create();
    auto* a = itemAt("a", {-200, 0}, events);
    auto* b = itemAt("b", {200, 0}, events);
    auto* menu = Menu::create({a, b});
    // Item positions are offsets from the menu, so the items stand at x = 384 - 200 = 184 and 384
    // + 200 = 584, both at y = 512. The points in the table below depend on these sums.
    menu->setPosition(384, 512);
    s->addChild(menu);
    run(s);

    struct Case { Vec2 from, to; std::vector<std::string> expect; };
    const Case cases[] = {
        {{184, 512}, {184, 512}, {"a:activated"}},
        {{184, 512}, {384, 900}, {}},             // moved off, ended elsewhere
        {{184, 512}, {584, 512}, {"b:activated"}},  // slid onto the other item
        {{384, 900}, {184, 512}, {}},             // began off every item: not claimed
    };
    for (const auto& c : cases) {
        events.clear();
        headless::drag(c.from, c.to, 3);
        EXPECT_EQ(events, c.expect) << "from " << c.from.x << "," << c.from.y;
    }
    // While tracking, the item under the finger shows as selected.
    headless::touchAt(TouchPhase::Began, {184, 512});
    headless::frame();
    EXPECT_TRUE(a->isSelected());
    headless::touchAt(TouchPhase::Moved, {584, 512});
    headless::frame();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // A cancel must clear the highlight just as an end would, or the item would stay drawn as
    // pressed with no finger on it.
    headless::touchAt(TouchPhase::Cancelled, {584, 512});
    headless::frame();
    EXPECT_FALSE(b->isSelected());
}

TEST_F(TouchTest, DisabledOrHiddenItemsAndHiddenMenusAreNeverHit) {
    // Each row changes one thing through a plain function pointer, so the lambdas in the table
    // cannot capture anything; whatever a row needs must arrive as a parameter.
    struct Case { const char* what; void (*setup)(Node* parent, Menu* m, MenuItem* i); };
    const Case cases[] = {
        {"disabled item", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"hidden item", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }},
        {"hidden menu", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }},
        {"disabled menu", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"hidden ancestor", [](Node* p, Menu*, MenuItem*) { p->setVisible(false); }},
    };
    for (const auto& c : cases) {
        // Every row builds its own scene after a reset, so a menu from the row before cannot
        // answer this row's tap.
        headless::resetEngine();
        g_events = &events;
        events.clear();
        Scene* s = Scene::create();
        Node* parent = Node::create();
        s->addChild(parent);
        auto* item = itemAt("item", {0, 0}, events);
        auto* menu = Menu::create({item});
        menu->setPosition(300, 300);
        parent->addChild(menu);
        s->addChild(RecordingLayer::create("layer"));
        // Applied after the tree is complete but before the scene runs, so the item or menu is
        // already hidden or disabled when the first touch comes.
        c.setup(parent, menu, item);
        run(s);
        headless::tap({300, 300});
        // The menu swallows what it claims, so the layer seeing both phases proves that the menu
        // did not claim the touch, and the absence of an activation proves that the item did not
        // fire.
        EXPECT_EQ(events, (std::vector<std::string>{"layer:began", "layer:ended"})) << c.what;
    }
}

// The item's action adds a handler while the end of the first tap is still being dispatched. At
// priority -10 the new handler would sort ahead of the panel and the layer, yet it must not appear
// in that tap's log; from the second tap on it comes first.
TEST_F(TouchTest, RegistrationChangesDuringADispatchWaitUntilItEnds) {
    Scene* s = Scene::create();
    auto* layer = RecordingLayer::create("layer");
    s->addChild(layer);
    auto* late = TargetedNode::create("late", -10, false, Rect(0, 0, 768, 1024));
    // Until the callback adds it, this node has no parent to keep it alive, so the test holds a
    // reference of its own and gives it back on the last line.
    late->retain();
    auto* item = ImageItem::create("btn.png", "btn.png", [&](Ref*) { layer->addChild(late); });
    auto* menu = PanelMenu::create({item});
    menu->setPosition(100, 100);
    layer->addChild(menu);
    run(s);
    headless::tap({100, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"layer:began", "layer:ended"}));
    events.clear();
    // This point is away from the item at (100, 100), so the action does not run again and try to
    // add the same node twice.
    headless::tap({500, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"late:began+", "layer:began", "late:ended", "layer:ended"}));
    late->release();
}

TEST_F(TouchTest, ViewCoordinatesConvertToDesignUnitsUnderExactFit) {
    auto& d = Director::instance();
    // The frame is half the design width and twice its height, so each axis has its own scale.
    // View x 96 becomes 96 * 2 = 192. View y 512 becomes 512 / 2 = 256 from the top, and as design
    // y grows upward that is 1024 - 256 = 768. The design size itself must not change.
    d.setFrameSize({384, 2048});
    Vec2 p = d.viewToScene({96, 512});
    EXPECT_FLOAT_EQ(p.x, 192);
    EXPECT_FLOAT_EQ(p.y, 768);
    EXPECT_EQ(d.windowSize(), Size(768, 1024));
    Vec2 back = d.sceneToView(p);
    EXPECT_FLOAT_EQ(back.x, 96);
    EXPECT_FLOAT_EQ(back.y, 512);
}

// ---- what hosts may send ------------------------------------------------------------------------

// A layer that notes each phase with the size of its set and where each touch is, so a touch
// freed under the dispatch shows up (under the address sanitizer) when it is read.
class WhereLayer : public Layer {
public:
    static WhereLayer* create() {
        auto* l = createLayer<WhereLayer>();
        l->setTouchInput(true);
        return l;
    }
    // Writes one line for each callback, such as "began:2 1@50,50 2@60,60": the phase, the set's
    // size, then id and position in the set's own order. Coordinates are cut to whole numbers, so
    // the table's expected values are whole too.
    void note(const char* phase, const TouchSet& set) {
        std::string e = std::string(phase) + ":" + std::to_string(set.size());
        for (Touch* t : set) {
            Vec2 p = t->getLocation();
            e += " " + std::to_string(t->getID()) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        }
        g_events->push_back(e);
    }
    void onTouchesBegan(const TouchSet& s) override { note("began", s); }
    void onTouchesMoved(const TouchSet& s) override { note("moved", s); }
    void onTouchesEnded(const TouchSet& s) override { note("ended", s); }
    // Overridden here, unlike in RecordingLayer, because a begin for an id that is still down has
    // to show up as a cancel of the old touch.
    void onTouchesCancelled(const TouchSet& s) override { note("cancelled", s); }
};

// One call from the host: a single phase with a list of ids and points. The list is allowed to
// name an id twice or name one that never began, which is what the table exercises.
struct HostSends {
    TouchPhase phase;
    std::vector<std::pair<int, Vec2>> touches;  // view coordinates
};

// The expected lines cover the whole sequence of sends, not one line for each send: a refused send
// adds none, and a begin that replaces a live touch adds two.
struct HostCase {
    const char* what;
    std::vector<HostSends> sends;
    std::vector<std::string> layerSees;
};

// A NaN compares false with everything, so a range check alone can miss it, while an infinity
// passes a check for NaN. The table therefore tries both.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
using P = TouchPhase;

// On a 768 x 1024 surface view (x, y) is design (x, 1024 - y).
const HostCase kHostCases[] = {
    {"an id twice in one begin counts once, at its first place",
     {{P::Began, {{0, {100, 924}}, {0, {300, 724}}}}, {P::Moved, {{0, {110, 914}}, {0, {120, 904}}}},
      {P::Ended, {{0, {110, 914}}, {0, {110, 914}}}}},
     {"began:1 0@100,100", "moved:1 0@110,110", "ended:1 0@110,110"}},
    {"moves and ends of ids that never began are dropped",
     {{P::Moved, {{4, {10, 10}}}}, {P::Ended, {{4, {10, 10}}}}, {P::Cancelled, {{5, {10, 10}}}},
      {P::Began, {{1, {50, 974}}, {2, {60, 964}}}}, {P::Ended, {{2, {60, 964}}, {9, {1, 1}}}},
      {P::Moved, {{2, {70, 954}}, {1, {55, 969}}}}, {P::Ended, {{1, {55, 969}}}}},
     {"began:2 1@50,50 2@60,60", "ended:1 2@60,60", "moved:1 1@55,55", "ended:1 1@55,55"}},
    {"a begin for a live id cancels the old touch first",
     {{P::Began, {{3, {100, 924}}}}, {P::Began, {{3, {200, 824}}}}, {P::Ended, {{3, {200, 824}}}}},
     {"began:1 3@100,100", "cancelled:1 3@100,100", "began:1 3@200,200", "ended:1 3@200,200"}},
    {"a begin that is not a number is refused, with its later phases",
     {{P::Began, {{0, {kNaN, 500}}, {1, {kInf, 500}}, {2, {5, -kInf}}}}, {P::Moved, {{0, {10, 10}}}},
      {P::Ended, {{0, {10, 10}}, {1, {10, 10}}, {2, {10, 10}}}}},
     {}},
    {"a move that is not a number is dropped; such an end ends where the touch was",
     {{P::Began, {{0, {400, 974}}}}, {P::Moved, {{0, {-kInf, 974}}}}, {P::Moved, {{0, {kNaN, kNaN}}}},
      {P::Moved, {{0, {380, 974}}}}, {P::Ended, {{0, {-kInf, kNaN}}}}},
     {"began:1 0@400,50", "moved:1 0@380,50", "ended:1 0@380,50"}},
    {"a point beyond any surface is kept at a million pixels",
     {{P::Began, {{0, {3e38f, -3e38f}}}}, {P::Ended, {{0, {-3e38f, 3e38f}}}}},
     {"began:1 0@1000000,1001024", "ended:1 0@-1000000,-998976"}},
};

// The test framework finds this by argument type, so it must stay in the same namespace as
// HostCase. Failures then show the row's sentence instead of the raw bytes of the struct.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.what; }

class HostTouchTest : public TouchTest, public ::testing::WithParamInterface<HostCase> {};

// Plays one row and compares the complete log. In the far-point row the limit applies to view
// coordinates before the flip: y = -3e38 is held at -1000000 and becomes 1024 + 1000000 = 1001024,
// while y = 3e38 becomes 1024 - 1000000 = -998976.
TEST_P(HostTouchTest, EveryIdAndPointIsHandledSafely) {
    Scene* s = Scene::create();
    s->addChild(WhereLayer::create());
    run(s);
    for (const HostSends& h : GetParam().sends) {
        headless::touches(h.phase, h.touches);
        headless::frame();
    }
    EXPECT_EQ(events, GetParam().layerSees);
}

// Makes a separate test of each row, named by its index from 0, so adding a row in the middle of
// the table renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Hosts, HostTouchTest, ::testing::ValuesIn(kHostCases));

TEST_F(TouchTest, AnIdTwiceInOneSetReachesAMenuAsOneTouch) {
    Scene* s = Scene::create();
    auto* menu = Menu::create({itemAt("item", {0, 0}, events)});
    menu->setPosition(200, 200);
    // Covers the whole window, so any copy of the touch that got past the menu would be logged
    // here.
    auto* lost = TargetedNode::create("tracker", 0, false, Rect(0, 0, 768, 1024));
    s->addChild(lost);
    s->addChild(menu);
    run(s);
    // View y 824 is design y 1024 - 824 = 200, which puts both copies of id 0 on the menu's item.
    headless::touches(TouchPhase::Began, {{0, {200, 824}}, {0, {200, 824}}});
    headless::frame();
    headless::touches(TouchPhase::Ended, {{0, {200, 824}}, {0, {200, 824}}});
    headless::frame();
    EXPECT_EQ(events, (std::vector<std::string>{"item:activated"}));
    // A touch whose end was lost ends for the handler that claimed it before the new one begins.
    events.clear();
    headless::touches(TouchPhase::Began, {{1, {600, 100}}});
    headless::frame();
    headless::touches(TouchPhase::Began, {{1, {600, 200}}});
    headless::frame();
    // The replaced touch reaches this targeted handler as an end, whereas WhereLayer logs a cancel
    // for the same sequence of sends.
    EXPECT_EQ(events, (std::vector<std::string>{"tracker:began+", "tracker:ended", "tracker:began+"}));
}

}  // namespace

// reachAt() answers what a touch at a point would reach, without touching anything: the same
// handlers, in the same order, as a real touch there.
TEST_F(TouchTest, ReachAtNamesWhatARealTouchThereReaches) {
    Scene* s = Scene::create();
    auto* layer = RecordingLayer::create("layer");
    s->addChild(layer);
    auto* panelItem = itemAt("panelItem", {0, 0}, events);
    auto* panel = PanelMenu::create({panelItem});
    panel->setPosition(200, 200);
    layer->addChild(panel);
    // A swallowing menu whose item is turned and stretched: its area is the drawn rectangle,
    // not the axis-aligned box around it.
    auto* turned = itemAt("turnedItem", {0, 0}, events);
    turned->setRotation(45);
    turned->setScale(2);
    auto* menu = Menu::create({turned});
    menu->setPosition(500, 600);
    layer->addChild(menu);
    auto* hiddenItem = itemAt("hiddenItem", {0, 0}, events);
    auto* hiddenMenu = Menu::create({hiddenItem});
    hiddenMenu->setPosition(600, 200);
    hiddenMenu->setVisible(false);
    layer->addChild(hiddenMenu);
    run(s);

    const Size btn = turned->getContentSize();
    // The corner point needs a button of some size to tell the two shapes apart. For a square of
    // side 10, doubled and turned 45 degrees about its centre, local (1, 1) lies about 11.3 from
    // the centre along one axis, past the half side of 10 that an unturned square would have. On a
    // very small button it would fall inside both.
    ASSERT_GT(btn.width, 8.f);
    // Pairs what reachAt must name with what a real tap at the same point must log, so the two
    // answers are held to each other. For a menu the node named is the item hit, not the menu.
    struct Case {
        Vec2 p;
        std::vector<const Node*> reached;
        std::vector<std::string> events;
    };
    const Node* L = layer;
    const Vec2 corner = turned->localToWorld({1, 1});  // inside the drawn rectangle, outside an unturned one
    const std::vector<Case> cases = {
        {{200, 200}, {panelItem, L}, {"layer:began", "panelItem:activated", "layer:ended"}},
        {{500, 600}, {turned}, {"turnedItem:activated"}},
        {corner, {turned}, {"turnedItem:activated"}},
        {{600, 200}, {L}, {"layer:began", "layer:ended"}},  // the hidden menu is not hit
        {{50, 50}, {L}, {"layer:began", "layer:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.p.x << ", " << c.p.y);
        std::vector<TouchReach> r = Director::instance().touchRouter().reachAt(c.p);
        std::vector<const Node*> nodes;
        for (const auto& x : r) nodes.push_back(x.node);
        EXPECT_EQ(nodes, c.reached);
        // Checked before the tap, so any entry found here could only have come from reachAt
        // itself. The clear at the end of the loop keeps this true for the next row.
        EXPECT_TRUE(events.empty()) << "asking must not deliver anything";
        headless::tap(c.p);
        EXPECT_EQ(events, c.events);
        events.clear();
    }
}
