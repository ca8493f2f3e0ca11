// Writes what happened in a live desktop session into a velvet-play script file, line by line,
// with the runner's own session writer (apps/velvet-play/script.h: frames as counts, one frame
// per touch phase), so that the session replays to the same state.
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "apps/velvet-play/script.h"
#include "engine/base.h"

namespace ve::desktop {

class ScriptRecorder {
public:
    // Null with a reason when the file cannot be written.
    static std::unique_ptr<ScriptRecorder> open(const std::string& path, std::string* why);
    ~ScriptRecorder();

    void comment(const std::string& text) { script_.comment(text); }
    // A line the runner follows with one frame (`down X Y`, `move X Y`, `up X Y`, `back`).
    void stepLine(const std::string& line) { script_.stepLine(line); }
    // A line the runner performs without a frame (`background`, `surface W H`, `set ...`).
    void instantLine(const std::string& line) { script_.instantLine(line); }
    // One frame was drawn.
    void frameDone() { script_.frameDone(); }
    // Writes the idle frames left at the end; later calls do nothing.
    void finish();

    const std::string& path() const { return path_; }
    unsigned long framesRecorded() const { return script_.framesRecorded(); }

    // "down 384 512": coordinates in design units, whole numbers without a fraction.
    static std::string touchLine(const char* phase, Vec2 design) { return play::SessionScript::touchLine(phase, design); }

private:
    ScriptRecorder();
    std::ofstream out_;
    std::string path_;
    play::SessionScript script_;
};

}  // namespace ve::desktop
