// Plays commands against the real game: start-up through the host entries (library loaded,
// surface ready, frames), touches converted from design units to the surface's view
// coordinates and fed through the same entries a device uses, on the virtual 60 fps clock.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/touch.h"
#include "graphics.h"
#include "script.h"

namespace play {

struct RunConfig {
    int width = 768, height = 1024;
    std::vector<std::string> assets;  // empty: the source tree's assets folder
    std::string shotsDir = ".";       // where shot and dump FILE lines write
    bool dryRun = false;              // only checks that every line can run: no files, no network
    bool echoLog = false;             // also print the session's log lines on stderr
    bool wantGraphics = false;        // start the renderer (the script takes shots)
    FILE* dumpOut = stdout;           // where "dump" without a file goes
};

class Player {
public:
    explicit Player(RunConfig cfg);
    ~Player();

    // The host's start-up, then one frame so the first scene is running. False with the reason.
    bool start(std::string& why);
    // Runs one command. False with the reason when it cannot run (a point whose field is not a
    // node of the running layer, a file that cannot be written).
    bool run(const Command& c, std::string& why);
    // Waits for the answers of requests still in flight and delivers them (before a final dump).
    void settle();

    // One frame of the animation interval.
    void frame();
    // One touch phase at a design point, then one frame.
    void touch(ve::TouchPhase phase, ve::Vec2 design);
    // Where a point of a command is now (an @field resolves to the centre of its node's box).
    bool resolve(const Point& p, ve::Vec2& out, std::string& why) const;

    // Writes a dump to a file inside the shots folder; false with the reason.
    bool writeDumpFile(const std::string& name, std::string& why);
    const std::vector<std::string>& shotsWritten() const { return shots_; }
    bool graphicsRunning() const { return graphics_ && graphics_->started(); }
    Graphics* graphics() const { return graphics_.get(); }
    // Called after every frame of the run (the inspector's stops every N frames).
    void setFrameObserver(std::function<void()> fn) { frameObserver_ = std::move(fn); }

private:
    std::string outputPath(const std::string& name, std::string& why) const;
    bool shot(const std::string& name, std::string& why);

    RunConfig cfg_;
    std::unique_ptr<Graphics> graphics_;
    bool warnedNoShots_ = false;
    std::vector<std::string> shots_;
    std::function<void()> frameObserver_;
};

}  // namespace play
