// A long seeded session of random taps and drags on the facial, on its nodes and anywhere: the
// scene never lets a parked piece into the window unless the game brought it there, and its
// state stays within the values the game writes.
#include <random>

#include "facial_fixture.h"

namespace {

class FacialPlayTest : public FacialTest {
protected:
    std::string brokenParking() const {
        auto* game = dynamic_cast<GameLayer*>(layer());
        for (const auto& p : game->parkedNodes()) {
            ve::Node* n = node(p.field);
            if (!n) return p.field + " is declared parked but is not a node field";
            if (!n->getParent() || p.inUse()) continue;
            if (inWindow(n)) return p.field + " is in the window while not in use";
        }
        return "";
    }
};

TEST_F(FacialPlayTest, RandomPlayKeepsParkedPiecesOutOfTheWindowAndTheStateInRange) {
    std::mt19937 rng(20261224);
    auto coin = [&](int n) { return int(rng() % unsigned(n)); };
    auto anywhere = [&] { return ve::Vec2(float(coin(768)), float(coin(1024))); };
    std::vector<std::string> names;
    for (const auto& e : layer()->fields().entries())
        if (std::holds_alternative<ve::Node**>(e.ptr)) names.push_back(e.name);
    // Players go for the panel and its arrows more than for anything else.
    std::vector<std::string> panel = {"nextArrowItem", "prevArrowItem", "maskCloseMark"};
    for (int i = 0; i < W::kButtons; ++i) panel.push_back(indexed("toolPanel", i));
    // Where a player's finger goes: a node that shows in the window, or anywhere.
    auto target = [&] {
        for (int tries = 0; tries < 8; ++tries) {
            const auto& from = coin(3) == 0 ? panel : names;
            ve::Node* n = node(from[size_t(coin(int(from.size())))]);
            if (n && n->getParent() && inWindow(n)) {
                ve::Vec2 c = centre(n);
                if (c.x >= 0 && c.x <= 768 && c.y >= 0 && c.y <= 1024) return c;
            }
        }
        return anywhere();
    };

    for (int event = 0; event < 1000; ++event) {
        SCOPED_TRACE("event " + std::to_string(event));
        if (sceneName() != "wedding_makeover") open(1 + coin(4));  // the settings menu led away
        if (coin(10) == 0) temp = 1 + coin(2);
        const int kind = coin(10);
        if (kind < 5) {
            tap(target());
        } else if (kind < 9) {
            const ve::Vec2 from = target(), to = coin(2) ? target() : anywhere();
            const int moves = 1 + coin(40);
            down(from);
            for (int i = 1; i <= moves; ++i) move(from + (to - from) * (float(i) / float(moves)));
            up(to);
        } else {
            wait(coin(60) / 60.0);
        }
        ve::headless::frames(coin(8));
        if (sceneName() != "wedding_makeover") continue;
        ASSERT_EQ(brokenParking(), "");
        EXPECT_GE(intField("shelfPage"), 0);
        EXPECT_LE(intField("shelfPage"), 7);
        for (const char* kind : {"brushKind", "maskKind", "showerKind", "lastShowerKind", "towelKind", "kitOut"}) {
            const int v = intField(kind);
            ASSERT_TRUE(v == 0 || v == 10 || v == 20 || v == 30 || v == 40) << kind << " = " << v;
        }
        ASSERT_EQ(intField("showerKind"), 0) << "a shower is held after the touch ended";
        ASSERT_EQ(intField("towelKind"), 0);
        ASSERT_EQ(intField("brushKind"), 0);
    }
}

}  // namespace
