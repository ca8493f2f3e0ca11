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
#include <string>
#include <vector>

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
