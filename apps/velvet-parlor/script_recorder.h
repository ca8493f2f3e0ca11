// Writes what happened in a live desktop session into a velvet-play script file, with the
// runner's own session writer (apps/velvet-play/script.h: frames as counts, one frame per touch
// phase), so that the session replays to the same state.
//
// The script takes its name only when the recording finishes whole; until then its lines are in
// a file beside it (partialPath()), flushed line by line, so a session that ends in a crash still
// leaves the script up to it. A write that fails stops the recording and is kept as error().
#pragma once
#include <memory>
#include <string>

#include "apps/velvet-play/script.h"
#include "engine/base.h"
#include "engine/output_file.h"

namespace ve::desktop {

class ScriptRecorder {
public:
    // Null with a reason when the file cannot be written.
    static std::unique_ptr<ScriptRecorder> open(const std::string& path, std::string* why);
    ~ScriptRecorder();

    // A comment line; line breaks and control characters in the text are written escaped, so
    // the comment stays one line.
    void comment(const std::string& text) { script_.comment(escapedText(text)); }
    // A line the runner follows with one frame (`down X Y`, `move X Y`, `up X Y`, `back`).
    void stepLine(const std::string& line) { script_.stepLine(line); }
    // A line the runner performs without a frame (`background`, `surface W H`, `set ...`).
    void instantLine(const std::string& line) { script_.instantLine(line); }
    // One frame was drawn.
    void frameDone() { script_.frameDone(); }
    // Writes the idle frames left at the end and gives the script its name; later calls do
    // nothing. False when anything could not be written (the script is then not left behind).
    bool finish();

    // The first write that failed ("cannot write PATH: ..."); empty while all is well.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& partialPath() const { return out_.writtenTo(); }
    unsigned long framesRecorded() const { return script_.framesRecorded(); }

    // "down 384 512": coordinates in design units, whole numbers without a fraction.
    static std::string touchLine(const char* phase, Vec2 design) { return play::SessionScript::touchLine(phase, design); }

private:
    ScriptRecorder();
    void write(const std::string& line);
    OutputFile out_;
    std::string path_, error_;
    play::SessionScript script_;
    bool finished_ = false;
};

}  // namespace ve::desktop
