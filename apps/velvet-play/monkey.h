// The monkey: a seeded, repeatable stream of taps, drags, back keys and settings-menu jumps
// across all scenes, played as a player would (taps land on the scene's nodes as often as on
// empty space; scenes are left through the settings menu and the back key). After every event
// it checks the invariants below and stops at the first one that breaks, naming the seed and
// the event. The same seed and options always give the same events and the same final state.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

namespace play {

struct MonkeyConfig {
    uint64_t seed = 0;
    long events = 500;
    // Percentages of the event mix; -1 = a share of what the given ones leave, in proportion
    // to the defaults. What the four leave below 100 is idle time (frames without input).
    int pctTouch = -1, pctMotion = -1, pctBack = -1, pctNav = -1;
    std::string recordPath;  // non-empty: write the events as a script that replays the run
    bool verbose = false;    // print every event
};

// Fills in the unspecified percentages; false when the given ones are out of range.
bool resolvePercentages(MonkeyConfig& c, std::string& why);

// Every invariant of the running game; "" when all hold, else what is broken.
//  - the running scene has a layer, and it is one of the game's eight scenes;
//  - girlid, Sound_int, temp and the look globals hold values some scene can write;
//  - every node the running scene parks (GameLayer::parkedNodes) is outside the window unless
//    its in-use test says the game put it there.
std::string checkInvariants();

// Runs the events on a started player. 0 when every invariant held; 1 with the report printed.
int runMonkey(Player& player, const MonkeyConfig& c);

}  // namespace play
