// `velvet-play --inspect DIR`: while a script plays, keeps a stop at every `shot` and `dump`
// line, at the end, and (optionally) every N frames: the screenshot, the scene as the inspector
// sees it (apps/common/inspect.h), the log and requests so far, and the script line that led
// there. At the end writes DIR/index.html, one page with everything inside it (no request
// leaves the page), which shows the tree, outlines nodes on the screenshot, answers what a
// touch at a point would reach, and compares two stops.
#pragma once
#include <string>
#include <vector>

#include "player.h"
#include "script.h"

namespace play {

class Inspector {
public:
    // `everyFrames` > 0 adds a stop after every that many frames.
    Inspector(Player& player, std::string scriptName, std::string scriptText, int everyFrames);

    // The line about to run (stops taken while it runs name it).
    void beginLine(const Command& c);
    // A stop now, `why` being what led to it ("shot a.png", "end of the script").
    void stop(const std::string& why);
    // After every frame of the run.
    void frameDone();
    // Writes DIR/index.html (creating DIR); false with the reason.
    bool write(const std::string& dir, std::string& why) const;

    // The page itself, for tests.
    std::string page() const;
    size_t stopCount() const { return stops_.size(); }

private:
    struct Stop {
        std::string why, snapshot, jpeg;
        int line = 0;
    };
    Player& player_;
    std::string scriptName_;
    std::vector<std::string> lines_;
    int every_ = 0, line_ = 0, sinceStop_ = 0;
    std::string noPictures_;  // why the stops have no screenshots ("" when they have)
    std::vector<Stop> stops_;
};

}  // namespace play
