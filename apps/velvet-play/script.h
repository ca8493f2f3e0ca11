// Script lines of velvet-play, parsed and checked as a whole before anything runs, so that a
// bad line stops the run before any of it has happened. One line, one Command.
//
//   tap P | down P | move P | up P | drag P P [N] | wait S | frames N | back | background |
//   foreground | surface W H | scalemyview TEXT | scene NAME | set NAME VALUE | shot FILE.png |
//   dump [FILE] | # comment
//
// P is either "X Y" in design units (origin bottom left, y up) or "@NAME", the centre of a
// node field of the running layer, resolved when the line runs. A '#' after whitespace starts a
// comment, except in scalemyview, whose text is the rest of the line.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"

#include "game/shell/navigation.h"

namespace play {

struct Point {
    std::string field;  // non-empty: "@field"
    float x = 0, y = 0;
    bool named() const { return !field.empty(); }
};

struct Command {
    enum class Kind {
        Tap, Down, Move, Up, Drag, Wait, Frames, Back, Background, Foreground, Surface,
        ScaleMyView, Scene, Set, Shot, Dump,
    };
    Kind kind = Kind::Frames;
    int line = 0;          // 1-based line in the script (0: made by the monkey)
    Point a, b;            // the points of tap/down/move/up (a) and drag (a to b)
    int count = 0;         // drag moves, frames, set value
    double seconds = 0;    // wait
    int width = 0, height = 0;  // surface
    std::string text;      // scalemyview text, scene name, global name, shot/dump file
    SceneId scene = SceneId::Title;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; false (with the first bad line) if any line is bad.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& err);
// Parses one line (line number for messages); false with a message for a bad line. A blank or
// comment line gives true with `empty` set.
bool parseLine(const std::string& line, int number, Command& out, bool& empty, std::string& why);
// The line that does the same as the command (for recorded monkey runs).
std::string formatCommand(const Command& c);

// Writes what happens in a live session (the desktop window, the web page) as script lines, so
// that the session replays to the same state. Time is written as frame counts (`frames N`),
// never as wall time: the live game advances by whole frames while recording, so a replay on
// the runner's virtual clock sees every event in the same frame. Lines that make the runner step
// a frame (touch phases, back, scene) stand for that frame; the idle frames between them are
// written as `frames N`. Each finished line goes to the sink at once, so a session that ends in
// a crash still leaves a script up to it.
class SessionScript {
public:
    using Sink = std::function<void(const std::string& line)>;
    explicit SessionScript(Sink sink) : sink_(std::move(sink)) {}

    void comment(const std::string& text);
    // A line the runner follows with one frame (`down X Y`, `move X Y`, `up X Y`, `back`).
    void stepLine(const std::string& line);
    // A line the runner performs without a frame (`background`, `surface W H`, `set ...`).
    void instantLine(const std::string& line);
    // One frame was drawn.
    void frameDone();
    // Writes the idle frames left at the end; later calls do nothing.
    void finish();
    unsigned long framesRecorded() const { return frames_; }
    bool finished() const { return finished_; }
    // The line finish() would still write ("frames N", or "" when none is owed), so a script
    // taken mid-session can end exactly at the frame drawn last.
    std::string pendingLine() const { return idle_ > 0 ? "frames " + std::to_string(idle_) : std::string(); }

    // "down 384 512": design units, whole numbers without a fraction, else three decimals.
    static std::string touchLine(const char* phase, ve::Vec2 design);
    // The point as such a line reads back, so a live session can deliver exactly that.
    static ve::Vec2 asWritten(ve::Vec2 design);

private:
    void flushIdle();
    void write(const std::string& line);
    Sink sink_;
    unsigned long idle_ = 0, frames_ = 0;
    bool owed_ = false, finished_ = false;
};

// A file name a script may write: relative, no "..", no empty parts; the runner puts it
// inside its output folder. Script files come from bug reports, so they must not reach
// anywhere else.
bool isSafeOutputName(const std::string& name);

// Limits that keep a typo from running for hours.
constexpr int kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = 100'000;
constexpr int kMaxDragMoves = 10'000;
constexpr int kMaxSurfaceSide = 16384;
constexpr float kMaxCoordinate = 1e7f;

}  // namespace play
