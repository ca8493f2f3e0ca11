// Writes what happened in a live session as a velvet-play script, so that the session replays
// to the same state. Time is recorded as frame counts (`frames N`), never as wall time: the live
// game advances by whole frames while recording, so a replay on the runner's virtual clock sees
// every event in the same frame. Lines that make the runner step a frame (touch phases, back)
// stand for that frame; the idle frames between them are written as `frames N`.
//
// The script takes its name only when the recording finishes whole; until then its lines are in
// a file beside it (partialPath()), flushed line by line, so a session that ends in a crash still
// leaves the script up to it. A write that fails stops the recording and is kept as error().
#pragma once
#include <memory>
#include <string>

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
    void comment(const std::string& text);
    // A line the runner follows with one frame (`down X Y`, `move X Y`, `up X Y`, `back`).
    void stepLine(const std::string& line);
    // A line the runner performs without a frame (`background`, `surface W H`, `set ...`).
    void instantLine(const std::string& line);
    // One frame was drawn.
    void frameDone();
    // Writes the idle frames left at the end and gives the script its name; later calls do
    // nothing. False when anything could not be written (the script is then not left behind).
    bool finish();

    // The first write that failed ("cannot write PATH: ..."); empty while all is well.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& partialPath() const { return out_.writtenTo(); }
    unsigned long framesRecorded() const { return frames_; }

    // "down 384 512": coordinates in design units, whole numbers without a fraction.
    static std::string touchLine(const char* phase, Vec2 design);

private:
    ScriptRecorder() = default;
    void flushIdle();
    void write(const std::string& line);
    OutputFile out_;
    std::string path_, error_;
    unsigned long idle_ = 0, frames_ = 0;
    bool owed_ = false, finished_ = false;
};

}  // namespace ve::desktop
