/*
 * Plays a seeded stream of random taps, drags, back presses and menu presses against the running
 * game, and checks after an event that the game's state still obeys a set of rules. An event is
 * built from script commands that go through one Player, so the same commands can be recorded and
 * played again as a script. Random choices come from one generator, which makes the order of draws
 * part of what a seed means: adding, dropping or moving a draw changes the run from there on.
 * Percentages must be resolved before a run starts. Seed, event number and record path are also
 * kept in globals, where the crash handlers can read them.
 */
#include "monkey.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/output_file.h"
#include "game/shell/GameLayer.h"
#include "game/shell/globals.h"
#include "game/shell/navigation.h"
#include "state.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PLAY_SANITIZED 1
#include <sanitizer/common_interface_defs.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PLAY_SANITIZED 1
#include <sanitizer/common_interface_defs.h>
#endif
#endif

namespace play {
namespace {

// splitmix64: tiny, fast and the same on every platform and standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    // The state moves by a fixed step and the result is a mix of it, so seed 0 works like any
    // other. The arithmetic is meant to wrap at 64 bits.
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing, so such a call does not
    // shift the stream.
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    // Both ends are included: between(7, 12) is 7 + below(6), so 7 to 12.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // chance(30) holds for draws 0 to 29 of 0 to 99, so 0 never holds and 100 always does.
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t s_;
};

constexpr float kWinW = 768, kWinH = 1024;

// Values a scene can write, per global (the item ranges of the makeup and dress-up rows).
struct GlobalRange {
    // Must be a name findGlobal knows: checkInvariants dereferences the result without a test.
    const char* name;
    int lo, hi;
    // With it set, dressupflag may be 100 or 1000, but 500 breaks the invariant.
    bool onlyEnds;  // only lo or hi
};
// A scene that starts writing a value outside its range here makes the monkey report a broken
// invariant, so the table has to change along with the scenes.
const GlobalRange kRanges[] = {
    {"girlid", 0, 4, false},        {"Sound_int", 0, 1, false},     {"temp", 1, 2, false},
    {"dressupflag", 100, 1000, true}, {"lips_id", 0, 29, false},    {"eyeshadow_id", 0, 29, false},
    {"eyelesh_id", 0, 30, false},   {"eyebro_id", 0, 30, false},    {"eyeborder_id", 0, 30, false},
    {"eyelance_id", -1, 29, false}, {"blush_id", -1, 29, false},    {"hair_id", 0, 20, false},
    {"dress_id", 0, 10, false},     {"nackless_id", 0, 10, false},  {"earring_id", 0, 10, false},
};

// Buttons a player uses to move on from a front screen, by field name; a name listed more than
// once is pressed more often (players mostly go forward, into the activities).
struct FrontNav {
    const char* scene;
    // The pick is uniform over the entries, so repeats are weights: playItem fills 4 of
    // HelloWorld's 5 entries and gets 80 percent of the presses when both fields are there.
    std::vector<const char*> fields;
};
const FrontNav kFrontNav[] = {
    {"HelloWorld", {"playItem", "playItem", "playItem", "playItem", "soundItem"}},
    {"girl1_selection",
     {"girlPicture", "girlPicture", "girlPicture", "girlPicture", "nextArrow", "nextArrow", "prevArrow", "backButton"}},
    {"Level_Screen",
     {"activityPicture", "activityPicture", "activityPicture", "activityPicture", "nextArrow", "nextArrow", "prevArrow",
      "backButton"}},
};
// The settings menu's buttons once it is open (sound is one of them: players press it too).
const char* const kSettingsTargets[] = {"homeItem", "moreItem", "soundItem", "makeoverviewItem", "makeupviewItem",
                                        "dressupviewItem"};

// True for a rectangle that is partly inside as well, so a parked node that merely sticks into the
// window counts.
bool insideWindow(const ve::Rect& r) { return r.intersectsRect(ve::Rect(0, 0, kWinW, kWinH)); }

// --- crash reports -------------------------------------------------------------------------
volatile uint64_t g_seed = 0;
// Volatile because a signal handler reads them in the middle of the run. Event 0 stands for the
// start-up check, before the first random event.
volatile long g_event = 0, g_events = 0;
// Where the record's lines are while the run goes on (the record is only renamed to its name at
// the end), so that a crash report can point at the events that led to it.
char g_partialRecord[PATH_MAX + 1] = "";

// Fills the buffer from its end: 507 stores 7, 0, 5 backwards and writes the last three bytes. The
// do-while makes 0 print one digit, and 24 bytes hold the 20 digits of the largest value.
void writeNumber(int fd, uint64_t v) {
    char buf[24];
    int i = sizeof buf;
    do {
        buf[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 0);
    ssize_t ignored = write(fd, buf + i, sizeof buf - i);
    (void)ignored;
}
void writeText(int fd, const char* s) {
    ssize_t ignored = write(fd, s, std::strlen(s));
    (void)ignored;
}
// Async-signal-safe: only write(2).
void reportCrash() {
    writeText(2, "\nmonkey: crashed at seed ");
    writeNumber(2, g_seed);
    writeText(2, ", event ");
    writeNumber(2, uint64_t(g_event));
    writeText(2, " of ");
    writeNumber(2, uint64_t(g_events));
    writeText(2, "\n");
    // Empty when nothing is recorded, and again once the run has ended.
    if (g_partialRecord[0]) {
        writeText(2, "monkey: the events up to the crash are in ");
        writeText(2, g_partialRecord);
        writeText(2, "\n");
    }
}
void onSignal(int sig) {
    reportCrash();
    // With the default action restored, raising the signal again ends the process by that same
    // signal, so whoever waits for it sees the real cause and not a normal exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
void installCrashReport() {
#ifdef PLAY_SANITIZED
    // The sanitizers catch faults and report them; they call this just before the process dies.
    __sanitizer_set_death_callback(reportCrash);
    std::signal(SIGABRT, onSignal);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onSignal);
#endif
}

// --- events --------------------------------------------------------------------------------
class Monkey {
public:
    Monkey(Player& p, const MonkeyConfig& c) : player_(p), cfg_(c), rng_(c.seed) {}

    // Returns 0 when the events were played and the invariants held, else 1. A record that cannot
    // be opened stops the run before its first event, and one that cannot be committed turns a
    // good run into a failed one.
    int run() {
        if (!cfg_.recordPath.empty()) {
            std::string why;
            if (!record_.open(cfg_.recordPath, why)) {
                std::fprintf(stderr, "monkey: %s\n", why.c_str());
                return 1;
            }
            // Copied into a fixed buffer because the crash handler must not depend on a
            // std::string that may be half changed when the signal arrives.
            std::snprintf(g_partialRecord, sizeof g_partialRecord, "%s", record_.writtenTo().c_str());
            // A # line is a comment to the script parser, so the record still plays. The
            // percentages written are the resolved ones, so the line gives the same event mix even
            // if the defaults change.
            record_.write("# velvet-play --monkey " + std::to_string(cfg_.seed) + " --events " +
                          std::to_string(cfg_.events) + " --pct-touch " + std::to_string(cfg_.pctTouch) +
                          " --pct-motion " + std::to_string(cfg_.pctMotion) + " --pct-back " +
                          std::to_string(cfg_.pctBack) + " --pct-nav " + std::to_string(cfg_.pctNav) + "\n");
        }
        int rc = play();
        if (record_.isOpen()) {
            // Cleared before the commit renames the file, so that a later crash does not point at
            // a name that is gone.
            g_partialRecord[0] = 0;
            record_.write(recordLines_);  // the lines of an event that stopped the run
            // The reason was already printed in play(), and rc is 1 by then.
            if (recordFailureShown_) return rc;
            std::string why;
            // A run that found a broken invariant still leaves its record: it is the bug report.
            if (!record_.commit(why)) {
                std::fprintf(stderr, "monkey: %s\n", why.c_str());
                return 1;
            }
        }
        return rc;
    }

private:
    int play() {
        std::fprintf(stderr, "monkey: seed %llu, %ld events\n", (unsigned long long)cfg_.seed, cfg_.events);
        // Checked before any event, so a state that is bad from the start is not blamed on event
        // 1.
        if (std::string broken = checkInvariants(); !broken.empty()) return fail(0, "start-up", broken);
        // Long runs report progress ten times: 5000 events give a step of 500. Below 5000 the step
        // is 0, which also keeps the modulo below from dividing by zero.
        long step = cfg_.events >= 5000 ? cfg_.events / 10 : 0;
        for (long e = 1; e <= cfg_.events; ++e) {
            // Set before the event is played, so a crash inside it reports its own number.
            g_event = e;
            std::string what = event();
            if (!error_.empty()) return fail(e, what, error_);
            if (cfg_.verbose) std::fprintf(stderr, "monkey: event %ld: %s\n", e, what.c_str());
            // Each event reaches the file before the next: a crash must not lose the ones before it.
            if (record_.isOpen()) {
                // An event's lines gather in memory while it plays and are written after it. After
                // a crash the file therefore ends with the event before the one the report names.
                record_.write(recordLines_);
                record_.flush();
                recordLines_.clear();
            }
            if (record_.failed()) {
                std::fprintf(stderr, "monkey: %s\n", record_.error().c_str());
                recordFailureShown_ = true;
                return 1;
            }
            if (std::string broken = checkInvariants(); !broken.empty()) return fail(e, what, broken);
            if (step && e % step == 0) std::fprintf(stderr, "monkey: %ld/%ld events\n", e, cfg_.events);
        }
        std::fprintf(stderr, "monkey: seed %llu, %ld events, every invariant held\n", (unsigned long long)cfg_.seed,
                     cfg_.events);
        return 0;
    }

    int fail(long e, const std::string& what, const std::string& broken) {
        std::fprintf(stderr, "monkey: seed %llu, event %ld of %ld (%s): %s\n", (unsigned long long)cfg_.seed, e,
                     cfg_.events, what.c_str(), broken.c_str());
        return 1;
    }

    // After the first failure this does nothing, so the rest of a several-command event is skipped
    // and error_ keeps the first reason. The failing command is still recorded, which makes it the
    // last line of the record.
    void exec(Command c) {
        if (!error_.empty()) return;
        std::string why;
        if (!player_.run(c, why)) error_ = "cannot play \"" + formatCommand(c) + "\": " + why;
        if (record_.isOpen()) recordLines_ += formatCommand(c) + "\n";
    }
    void tapAt(ve::Vec2 p) {
        Command c;
        c.kind = Command::Kind::Tap;
        c.a.x = p.x;
        c.a.y = p.y;
        exec(c);
    }
    void frames(int n) {
        // Zero is a normal draw for the pause after an event; it adds no command to the record.
        if (n <= 0) return;
        Command c;
        c.kind = Command::Kind::Frames;
        c.count = n;
        exec(c);
    }

    // The braces matter: they guarantee that x is drawn before y, while function arguments could
    // be evaluated in either order and give another stream.
    ve::Vec2 randomPoint() { return {float(rng_.below(int(kWinW))), float(rng_.below(int(kWinH)))}; }

    // The centres of the running layer's nodes that lie in the window, in field order.
    std::vector<std::pair<std::string, ve::Vec2>> targets() const {
        std::vector<std::pair<std::string, ve::Vec2>> out;
        ve::Layer* layer = ve::Director::instance().runningLayer();
        if (!layer) return out;
        forEachField(*layer, [&](const std::string& name, const ve::FieldTable::Entry* e, ve::Node* item) {
            // A field entry is turned into its node by nodeOf, and may have none; without an entry
            // the item passed in is the node itself.
            ve::Node* n = e ? nodeOf(*e) : item;
            if (!n) return;
            ve::Rect r = n->worldBoundingBox();
            ve::Vec2 c{r.midX(), r.midY()};
            // The centre decides, because that is where the touch will land: a node half outside
            // still counts if its centre is inside. Nothing here tests whether the node is visible
            // or takes touches.
            if (c.x >= 0 && c.x < kWinW && c.y >= 0 && c.y < kWinH) out.emplace_back(name, c);
        });
        return out;
    }
    // Picks a node's centre with the given chance, else any point of the window. When no node
    // qualifies it falls through to the random point, so the caller gets a usable point in every
    // case. The label names the choice for messages.
    ve::Vec2 somewhere(int percentOnNode, std::string& label) {
        if (rng_.chance(percentOnNode)) {
            auto t = targets();
            if (!t.empty()) {
                auto& pick = t[size_t(rng_.below(int(t.size())))];
                label = pick.first;
                return pick.second;
            }
        }
        ve::Vec2 p = randomPoint();
        label = std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        return p;
    }
    // Leaves `out` as it was when the field is not found. Unlike targets(), it does not ask
    // whether the centre lies in the window.
    bool fieldCentre(const char* name, ve::Vec2& out) const {
        std::string why;
        ve::Node* n = findNodeField(name, why);
        if (!n) return false;
        ve::Rect r = n->worldBoundingBox();
        out = {r.midX(), r.midY()};
        return true;
    }
    // Returns the fallback when there is no layer, no such field, or the field is not an int.
    int intField(const char* name, int fallback) const {
        ve::Layer* layer = ve::Director::instance().runningLayer();
        const auto* e = layer ? layer->fields().find(name) : nullptr;
        const auto* p = e ? std::get_if<int*>(&e->ptr) : nullptr;
        return p ? **p : fallback;
    }

    std::string touchEvent() {
        std::string label;
        ve::Vec2 p = somewhere(60, label);
        tapAt(p);
        return "tap " + label;
    }

    std::string motionEvent() {
        std::string from, to;
        ve::Vec2 a = somewhere(60, from);
        ve::Vec2 b = somewhere(30, to);
        int steps = rng_.between(1, 15);
        // Most drags are one Drag command; the others are spelled out as Down, Moves and Up so
        // that pauses can fall between the moves.
        if (rng_.chance(70)) {
            Command c;
            c.kind = Command::Kind::Drag;
            c.a.x = a.x, c.a.y = a.y, c.b.x = b.x, c.b.y = b.y;
            c.count = steps;
            exec(c);
            return "drag " + from + " to " + to;
        }
        // A slow drag: the finger rests now and then, as it does over a drop zone.
        Command down;
        down.kind = Command::Kind::Down;
        down.a.x = a.x, down.a.y = a.y;
        exec(down);
        for (int i = 1; i <= steps; ++i) {
            Command mv;
            mv.kind = Command::Kind::Move;
            // Starts at i = 1 because Down is already at a. From x 100 to 300 in 4 steps the moves
            // go to 150, 200, 250 and 300.
            ve::Vec2 p = a + (b - a) * (float(i) / float(steps));
            mv.a.x = p.x, mv.a.y = p.y;
            exec(mv);
            if (rng_.chance(30)) frames(rng_.between(1, 20));
        }
        Command up;
        up.kind = Command::Kind::Up;
        up.a.x = b.x, up.a.y = b.y;
        exec(up);
        return "slow drag " + from + " to " + to;
    }

    std::string backEvent() {
        Command c;
        c.kind = Command::Kind::Back;
        exec(c);
        return "back";
    }

    // Tries three ways in turn: the settings menu where the scene has one, then the scene's
    // weighted buttons, then back. The text returned says what was attempted, even if the chosen
    // menu button was not found and nothing was tapped.
    std::string navEvent() {
        ve::Layer* layer = ve::Director::instance().runningLayer();
        std::string scene = layer ? layer->sceneClassName() : "";
        ve::Vec2 p;
        if (fieldCentre("settingsItem", p)) {
            // Open the settings menu if it is closed, let the buttons slide out, press one.
            if (intField("menuState", 1) != 2) {
                // A menuState of 2 is taken as open; a layer without that field gets the fallback
                // 1 and is treated as closed. Tapping an open menu's button is avoided, and the
                // target's position is read after the wait because the buttons move.
                tapAt(p);
                frames(rng_.between(7, 12));
            }
            const char* target = kSettingsTargets[rng_.below(int(std::size(kSettingsTargets)))];
            if (fieldCentre(target, p)) tapAt(p);
            return std::string("settings menu ") + target;
        }
        for (const auto& nav : kFrontNav) {
            if (scene != nav.scene) continue;
            // Repeats survive the filter, so the weights hold among the buttons that exist.
            std::vector<const char*> present;
            for (const char* f : nav.fields)
                if (fieldCentre(f, p)) present.push_back(f);
            if (present.empty()) break;
            const char* f = present[size_t(rng_.below(int(present.size())))];
            // Looked up again because p still holds the centre of the last button found by the
            // loop, not of the one picked.
            fieldCentre(f, p);
            tapAt(p);
            return std::string("press ") + f;
        }
        // A screen without known buttons: the way out a player always has.
        backEvent();
        return "back (no buttons known on " + (scene.empty() ? std::string("this scene") : scene) + ")";
    }

    std::string event() {
        // One draw is walked through the percentages by subtraction. With 50, 35, 5 and 10, a draw
        // of 87 becomes 37, then 2, then -3, which is a back press. What the four leave over is
        // idle time.
        int r = rng_.below(100);
        std::string what;
        if ((r -= cfg_.pctTouch) < 0) what = touchEvent();
        else if ((r -= cfg_.pctMotion) < 0) what = motionEvent();
        else if ((r -= cfg_.pctBack) < 0) what = backEvent();
        else if ((r -= cfg_.pctNav) < 0) what = navEvent();
        else {
            int n = rng_.between(1, 60);
            frames(n);
            what = "idle " + std::to_string(n) + " frames";
        }
        // Players rarely act on consecutive frames.
        frames(rng_.between(0, 8));
        return what;
    }

    // Held by reference: the player has to outlive the run.
    Player& player_;
    MonkeyConfig cfg_;
    Rng rng_;
    ve::OutputFile record_;
    std::string recordLines_;  // the lines of the event being played
    bool recordFailureShown_ = false;
    // Reason the first failed command gave; once set, exec() plays nothing more and play() ends
    // the run.
    std::string error_;
};

}  // namespace

// Replaces percentages of -1, meaning not given, by their share of what is left. The values are
// checked first, so on false the configuration is unchanged and `why` holds the reason.
bool resolvePercentages(MonkeyConfig& c, std::string& why) {
    struct Slot {
        int* pct;
        int def;
        const char* flag;
    } slots[] = {{&c.pctTouch, 50, "--pct-touch"}, {&c.pctMotion, 35, "--pct-motion"}, {&c.pctBack, 5, "--pct-back"},
                 {&c.pctNav, 10, "--pct-nav"}};
    int given = 0, defaultsOfOpen = 0;
    for (auto& s : slots) {
        if (*s.pct == -1) {
            defaultsOfOpen += s.def;
            continue;
        }
        if (*s.pct < 0 || *s.pct > 100) {
            why = std::string(s.flag) + " must be 0 to 100";
            return false;
        }
        given += *s.pct;
    }
    if (given > 100) {
        why = "the event percentages add up to more than 100";
        return false;
    }
    // The open ones share what is left in proportion to their defaults; rounding leftovers
    // become idle time.
    int left = 100 - given;
    // With touch given as 75, 25 is left for defaults adding up to 50: motion gets 17, back 2 and
    // nav 5. That makes 99, and the missing 1 percent is idle.
    for (auto& s : slots)
        if (*s.pct == -1) *s.pct = defaultsOfOpen ? left * s.def / defaultsOfOpen : 0;
    return true;
}

// Returns the first broken rule as text, or an empty string when all hold. It looks at the running
// layer, then the globals, then the nodes a GameLayer has parked.
std::string checkInvariants() {
    ve::Director& d = ve::Director::instance();
    ve::Layer* layer = d.runningLayer();
    if (!layer) return "the running scene has no layer";
    SceneId id;
    if (!sceneIdByName(layer->sceneClassName(), id))
        return std::string("the running layer \"") + layer->sceneClassName() + "\" is not one of the game's scenes";
    for (const auto& r : kRanges) {
        int v = *findGlobal(r.name);
        bool ok = r.onlyEnds ? (v == r.lo || v == r.hi) : (v >= r.lo && v <= r.hi);
        if (!ok) {
            return std::string(r.name) + " = " + std::to_string(v) + ", which no scene writes (" +
                   (r.onlyEnds ? std::to_string(r.lo) + " or " + std::to_string(r.hi)
                               : std::to_string(r.lo) + " to " + std::to_string(r.hi)) +
                   ")";
        }
    }
    if (auto* game = dynamic_cast<GameLayer*>(layer)) {
        for (const auto& p : game->parkedNodes()) {
            std::string why;
            const auto* e = layer->fields().find(p.field);
            // A parked name that matches no field is itself a failure, so a renamed field cannot
            // silently drop out of this check.
            if (!e) return std::string(layer->sceneClassName()) + " parks \"" + p.field + "\", which is not a field";
            ve::Node* n = nodeOf(*e);
            if (!n || !n->getParent()) continue;  // not built, or not in the scene
            // A node without an inUse test counts as not in use, so it must stay outside the
            // window whenever it is in the scene.
            if (p.inUse && p.inUse()) continue;
            ve::Rect r = n->worldBoundingBox();
            if (insideWindow(r)) {
                char buf[160];
                std::snprintf(buf, sizeof buf, " is inside the window at (%.1f, %.1f) while not in use", r.midX(),
                              r.midY());
                return std::string(layer->sceneClassName()) + "." + p.field + buf;
            }
        }
    }
    return "";
}

// The globals are filled before the handlers are installed, so a crash report never shows unset
// numbers. The player must already be started, since the first thing played is a check of the
// running scene.
int runMonkey(Player& player, const MonkeyConfig& c) {
    g_seed = c.seed;
    g_events = c.events;
    g_event = 0;
    installCrashReport();
    return Monkey(player, c).run();
}

}  // namespace play
