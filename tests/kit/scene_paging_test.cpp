// The paging arrows of the four paged scenes against one table: each scene's row says which field
// counts the page, which pages can be reached, which buttons turn it, which node moves and by how
// much a page, when the button pulses, and what a press logs.
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "support/scene_fixture.h"

namespace {

enum class Pulse { Always, OnTurn, Never };

struct Paging {
    const char* scene;  // the test's name
    SceneId id;
    const char* className;
    const char* page;  // the int field that counts the page
    int first, last;
    const char* next;
    const char* prev;
    const char* moved;  // the node the arrows slide
    ve::Vec2 start;     // where it stands on the first page
    ve::Vec2 step;      // how far one press of next takes it
    Pulse pulse;
    const char* lastInReach;        // shows in the window on the last page
    const char* nextLog = nullptr;  // logged by every press of next, even at the last page (%d: the page asked for)
    const char* prevLog = nullptr;  // logged by a press of previous that turns the page
};

const Paging kScenes[] = {
    {"salon", SceneId::Salon, "new_hair_sallon", "toolPage", 1, 13, "nextPageItem", "prevPageItem", "toolShelf",
     {2200, 75}, {-300, 0}, Pulse::OnTurn, "toolShelf[11]"},
    {"facial", SceneId::Facial, "wedding_makeover", "shelfPage", 0, 7, "nextArrowItem", "prevArrowItem",
     "toolPanel", {1300, 100}, {-300, 0}, Pulse::OnTurn, "toolPanel[8]", "next %d", "next %d"},
    {"makeup", SceneId::Makeup, "weddingmakeup", "rowPages[0]", 0, 8, "nextPageItem", "prevPageItem",
     "categoryBar", {1500, 48.58f}, {-300, 0}, Pulse::Always, "hairButton"},
    {"dressup", SceneId::Dressup, "dressup_girl1", "pageCounters[0]", 0, 6, "upArrowItem", "downArrowItem",
     "mainColumn", {690, 0}, {0, 300}, Pulse::Never, "mainColumn[207]"},
};

void PrintTo(const Paging& p, std::ostream* os) { *os << p.scene; }

class ScenePagingTest : public SceneTest, public ::testing::WithParamInterface<Paging> {
protected:
    ScenePagingTest() : SceneTest(GetParam().id, GetParam().className) {}
    const Paging& p() const { return GetParam(); }
    int page() const { return intField(p().page); }
    ve::Vec2 moved() const { return node(p().moved)->getPosition(); }
    ve::Vec2 onPage(int n) const { return p().start + p().step * float(n - p().first); }
    // A press, then long enough for its move (and pulse) to end.
    void press(const char* button) {
        tapNode(button);
        wait(1.1);
    }
    static std::string logged(const char* format, int page) {
        char line[64];
        std::snprintf(line, sizeof line, format, page);
        return line;
    }
    // How many pages of the row's step the node has travelled from its start.
    float pagesFromStart(ve::Vec2 at) const {
        const ve::Vec2 d = at - p().start, s = p().step;
        return (d.x * s.x + d.y * s.y) / (s.x * s.x + s.y * s.y);
    }
    void expectAt(ve::Vec2 want) const {
        EXPECT_NEAR(moved().x, want.x, 0.01f);
        EXPECT_NEAR(moved().y, want.y, 0.01f);
    }
};

TEST_P(ScenePagingTest, NextTurnsPageByPageUpToTheLastAndStopsThere) {
    ve::LogRecorder::instance().clear();
    ASSERT_EQ(page(), p().first);
    expectAt(p().start);
    ve::Node* next = node(p().next);
    for (int n = p().first + 1; n <= p().last; ++n) {
        SCOPED_TRACE(n);
        tapNode(p().next);
        EXPECT_EQ(page(), n);
        EXPECT_EQ(node(p().moved)->runningActionCount(), 1u);
        EXPECT_EQ(next->runningActionCount(), p().pulse == Pulse::Never ? 0u : 1u);  // the pulse
        if (p().nextLog) {
            EXPECT_EQ(logLines().back(), logged(p().nextLog, n));
        }
        wait(1.1);
        expectAt(onPage(n));
    }
    ASSERT_NE(node(p().lastInReach), nullptr) << p().lastInReach;
    const ve::Vec2 c = centre(node(p().lastInReach));
    EXPECT_TRUE(c.x > 0 && c.x < 768 && c.y > 0 && c.y < 1024) << p().lastInReach << " at " << c.x << ", " << c.y;

    // At the last page a press turns nothing and moves nothing; only a scene whose button always
    // pulses still pulses, and a scene that logs every press still logs it.
    tapNode(p().next);
    EXPECT_EQ(page(), p().last);
    EXPECT_EQ(node(p().moved)->runningActionCount(), 0u);
    EXPECT_EQ(next->runningActionCount(), p().pulse == Pulse::Always ? 1u : 0u);
    if (p().nextLog) {
        EXPECT_EQ(logLines().back(), logged(p().nextLog, p().last + 1));
    }
    wait(1.1);
    expectAt(onPage(p().last));
    EXPECT_FLOAT_EQ(next->getScaleX(), 1.0f);  // a pulse ends at the button's own scale

    // Previous goes back the same way, all the way to the first page.
    for (int n = p().last - 1; n >= p().first; --n) {
        SCOPED_TRACE(n);
        press(p().prev);
        EXPECT_EQ(page(), n);
        if (p().prevLog) {
            EXPECT_EQ(logLines().back(), logged(p().prevLog, n));
        }
        expectAt(onPage(n));
    }
    EXPECT_EQ(node(p().moved)->runningActionCount(), 0u);
}

TEST_P(ScenePagingTest, PreviousOnTheFirstPageTurnsNothingAndLogsNothing) {
    const size_t lines = logLines().size();
    tapNode(p().prev);
    EXPECT_EQ(page(), p().first);
    EXPECT_EQ(node(p().moved)->runningActionCount(), 0u);
    EXPECT_EQ(node(p().prev)->runningActionCount(), p().pulse == Pulse::Always ? 1u : 0u);
    EXPECT_EQ(logLines().size(), lines);
    wait(1.1);
    expectAt(p().start);
}

// A press during a move aims one page on from where the node is at that moment; the earlier move
// is not stopped, so the two end short of two full pages.
TEST_P(ScenePagingTest, APressDuringAMoveStartsWhereTheNodeIs) {
    tapNode(p().next);
    wait(0.5);
    const ve::Vec2 midway = moved();
    const float done = pagesFromStart(midway);
    ASSERT_GT(done, 0.f);
    ASSERT_LT(done, 1.f);
    tapNode(p().next);
    EXPECT_EQ(page(), p().first + 2);
    EXPECT_EQ(node(p().moved)->runningActionCount(), 2u);
    wait(1.5);
    const ve::Vec2 end = midway + p().step;
    EXPECT_NEAR(moved().x, end.x, 6);  // the frame of the press moves on a little
    EXPECT_NEAR(moved().y, end.y, 6);
    EXPECT_LT(pagesFromStart(moved()), 2.f - 1.f / 3);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenePagingTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Paging>& info) { return std::string(info.param.scene); });

}  // namespace
