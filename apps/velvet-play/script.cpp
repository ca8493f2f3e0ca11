/*
 * Turns script text into commands for the player, turns commands back into text, and records a
 * session as such a script. parseScript feeds lines one by one to parseLine, which cuts them into
 * tokens, looks up the keyword and lets that keyword's case consume its arguments through a shared
 * index. Failures come back as false with a reason in why. formatCommand is the reverse path and
 * writes the syntax parseLine reads. SessionScript passes finished lines to its sink and counts
 * frames without input, so that a replay spaces the events as they were.
 */
#include "script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "state.h"

namespace play {
namespace {

using Kind = Command::Kind;

struct Keyword {
    const char* word;
    Kind kind;
};
// parseLine compares these words exactly, case included. A new command needs an entry here, a case
// in parseLine, one in formatCommand and one in Player::run.
const Keyword kKeywords[] = {
    {"tap", Kind::Tap},           {"down", Kind::Down},           {"move", Kind::Move},
    {"up", Kind::Up},             {"drag", Kind::Drag},           {"wait", Kind::Wait},
    {"frames", Kind::Frames},     {"back", Kind::Back},           {"background", Kind::Background},
    {"foreground", Kind::Foreground}, {"surface", Kind::Surface}, {"scalemyview", Kind::ScaleMyView},
    {"scene", Kind::Scene},       {"set", Kind::Set},             {"shot", Kind::Shot},
    {"dump", Kind::Dump},
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Splits on blanks and drops a trailing comment ("... # note").
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        // A # opens a comment only where a token would start: "tap 1 2 # x" gives three tokens,
        // while "a#b" stays one. The size test also ends the loop after trailing blanks.
        if (i >= s.size() || s[i] == '#') break;
        size_t j = i;
        while (j < s.size() && !isSpace(s[j])) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts the token only if strtod consumes it whole and the value is finite and within
// kMaxCoordinate either way. The bound holds for every caller, so wait's seconds pass through it
// too. out is untouched on failure.
bool parseFloat(const std::string& t, float& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    // strtod also reads "0x1p3" and "inf"; a script number is plain decimal.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    out = float(v);
    return true;
}

// Reads a decimal integer from lo to hi, both included, with an optional sign. The digits are
// checked by hand because strtoll would stop quietly at the first other character and turn "12x"
// into 12.
bool parseInt(const std::string& t, long long lo, long long hi, long long& out) {
    if (t.empty()) return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    // ERANGE has to be tested as well, since strtoll clamps an overflowing value to the limit of
    // long long, which a wide enough range would accept.
    if (errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Brackets and the minus sign are let through so that an indexed name such as "a[-1]" is one field
// name. Whether the field exists is not checked here; Player::resolve finds that out when the
// command runs.
bool isFieldName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']' || c == '-')) return false;
    return true;
}

// Reads a point at toks[i] (one "@NAME" token or two numbers) and advances i.
bool readPoint(const std::vector<std::string>& toks, size_t& i, Point& p, std::string& why) {
    if (i >= toks.size()) {
        why = "a point is missing (X Y or @NAME)";
        return false;
    }
    if (toks[i][0] == '@') {
        p.field = toks[i].substr(1);
        if (!isFieldName(p.field)) {
            why = "bad field name \"" + toks[i] + "\"";
            return false;
        }
        // i moves only on success, by one token for a field and by two for a pair of numbers, so
        // the caller's next read starts right behind the point.
        ++i;
        return true;
    }
    if (i + 1 >= toks.size()) {
        why = "a point needs X and Y";
        return false;
    }
    if (!parseFloat(toks[i], p.x) || !parseFloat(toks[i + 1], p.y)) {
        why = "bad number in point \"" + toks[i] + " " + toks[i + 1] + "\"";
        return false;
    }
    i += 2;
    return true;
}

}  // namespace

// Accepts relative names with forward slashes, such as "a/b.png", and refuses any that could climb
// out of the folder, such as "a/../../b".
bool isSafeOutputName(const std::string& name) {
    // The trailing slash needs its own test: getline yields no empty last part for "a/", so the
    // loop below would not notice it. A doubled slash inside the name does give an empty part
    // there.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::stringstream ss(name);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
    }
    return true;
}

// Parses one line into c, which is reset first so nothing from an earlier line remains. A blank or
// comment-only line returns true with empty set, and the caller must then not use c as a command.
// On false, c may be half filled.
bool parseLine(const std::string& raw, int number, Command& c, bool& empty, std::string& why) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    c = Command{};
    c.line = number;
    empty = false;
    std::vector<std::string> toks = tokens(line);
    if (toks.empty()) {
        empty = true;
        return true;
    }
    const Keyword* kw = nullptr;
    for (const auto& k : kKeywords)
        if (toks[0] == k.word) kw = &k;
    if (!kw) {
        why = "unknown command \"" + toks[0] + "\"";
        return false;
    }
    c.kind = kw->kind;
    size_t i = 1;
    // Captures i by reference, so it judges the position at the time of the call. Each case must
    // advance i past its own arguments first, or its last argument is reported as unexpected.
    auto noMore = [&]() {
        if (i < toks.size()) {
            why = "unexpected \"" + toks[i] + "\" after " + toks[0];
            return false;
        }
        return true;
    };
    long long v = 0;
    switch (c.kind) {
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            return readPoint(toks, i, c.a, why) && noMore();
        case Kind::Drag:
            if (!readPoint(toks, i, c.a, why) || !readPoint(toks, i, c.b, why)) return false;
            // Ten moves unless the line gives a number. The minimum is 1 because Player::run
            // divides by the count: "drag 0 0 100 0 4" moves to x 25, 50, 75 and 100 before the
            // finger lifts.
            c.count = 10;
            if (i < toks.size()) {
                if (!parseInt(toks[i], 1, kMaxDragMoves, v)) {
                    why = "bad number of moves \"" + toks[i] + "\" (1 to " + std::to_string(kMaxDragMoves) + ")";
                    return false;
                }
                c.count = int(v);
                ++i;
            }
            return noMore();
        case Kind::Wait: {
            float s = 0;
            if (i >= toks.size() || !parseFloat(toks[i], s) || s < 0 || s > kMaxWaitSeconds) {
                why = "wait needs seconds (0 to " + std::to_string(int(kMaxWaitSeconds)) + ")";
                return false;
            }
            c.seconds = s;
            ++i;
            return noMore();
        }
        case Kind::Frames:
            if (i >= toks.size() || !parseInt(toks[i], 0, kMaxFrames, v)) {
                why = "frames needs a count (0 to " + std::to_string(kMaxFrames) + ")";
                return false;
            }
            c.count = int(v);
            ++i;
            return noMore();
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
            return noMore();
        case Kind::Surface: {
            long long w = 0, h = 0;
            if (i + 1 >= toks.size() || !parseInt(toks[i], 1, kMaxSurfaceSide, w) ||
                !parseInt(toks[i + 1], 1, kMaxSurfaceSide, h)) {
                why = "surface needs a width and a height (1 to " + std::to_string(kMaxSurfaceSide) + ")";
                return false;
            }
            c.width = int(w);
            c.height = int(h);
            i += 2;
            return noMore();
        }
        case Kind::ScaleMyView: {
            // The rest of the line after the keyword and one blank, as the host passes it.
            size_t at = line.find("scalemyview");
            // 11 is the length of the keyword. The text comes from the line and not from the
            // tokens, so inner blanks and a # survive: after two blanks and "a" the text is " a".
            std::string rest = line.substr(at + 11);
            if (!rest.empty() && isSpace(rest[0])) rest.erase(0, 1);
            c.text = rest;
            return true;
        }
        case Kind::Scene:
            if (i >= toks.size()) {
                why = "scene needs a scene class name";
                return false;
            }
            if (!sceneIdByName(toks[i], c.scene)) {
                why = "unknown scene \"" + toks[i] + "\"";
                return false;
            }
            // The name is kept beside the id because formatCommand writes the scene back from the
            // text.
            c.text = toks[i++];
            return noMore();
        case Kind::Set:
            if (i + 1 >= toks.size()) {
                why = "set needs a global name and a value";
                return false;
            }
            if (!findGlobal(toks[i])) {
                why = "unknown global \"" + toks[i] + "\"";
                return false;
            }
            // The 32-bit limits make the narrowing to int below lossless.
            if (!parseInt(toks[i + 1], INT32_MIN, INT32_MAX, v)) {
                why = "bad value \"" + toks[i + 1] + "\" for " + toks[i] + " (an integer)";
                return false;
            }
            c.text = toks[i];
            c.count = int(v);
            i += 2;
            return noMore();
        case Kind::Shot:
            if (i >= toks.size()) {
                why = "shot needs a file name";
                return false;
            }
            c.text = toks[i++];
            // Five characters is the shortest name with something before the extension, so ".png"
            // alone is refused.
            if (c.text.size() < 5 || c.text.compare(c.text.size() - 4, 4, ".png") != 0) {
                why = "shot file \"" + c.text + "\" must end in .png";
                return false;
            }
            if (!isSafeOutputName(c.text)) {
                why = "shot file \"" + c.text + "\" must be a relative path inside the shots folder";
                return false;
            }
            return noMore();
        case Kind::Dump:
            // The name is optional. With an empty text, Player::run sends the dump to the
            // configured stream instead of a file.
            if (i < toks.size()) {
                c.text = toks[i++];
                if (!isSafeOutputName(c.text)) {
                    why = "dump file \"" + c.text + "\" must be a relative path inside the shots folder";
                    return false;
                }
            }
            return noMore();
    }
    why = "unknown command";
    return false;
}

// All or nothing: the first bad line empties out and fills err, so no partial script is run. Lines
// count from 1 and include blank and comment lines, which keeps the number equal to the one an
// editor shows. An empty text succeeds with no commands.
bool parseScript(const std::string& text, std::vector<Command>& out, ScriptError& err) {
    out.clear();
    std::stringstream ss(text);
    std::string line;
    int number = 0;
    while (std::getline(ss, line)) {
        ++number;
        Command c;
        bool empty = false;
        std::string why;
        if (!parseLine(line, number, c, empty, why)) {
            err = {number, why};
            out.clear();
            return false;
        }
        if (!empty) out.push_back(std::move(c));
    }
    return true;
}

namespace {
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));  // enough digits to read back the same float
    return buf;
}
std::string point(const Point& p) { return p.named() ? "@" + p.field : num(p.x) + " " + num(p.y); }
}  // namespace

// Gives the line parseLine would read back as the same command. Defaults are spelled out, so a
// drag always carries its number of moves.
std::string formatCommand(const Command& c) {
    switch (c.kind) {
        case Kind::Tap: return "tap " + point(c.a);
        case Kind::Down: return "down " + point(c.a);
        case Kind::Move: return "move " + point(c.a);
        case Kind::Up: return "up " + point(c.a);
        case Kind::Drag: return "drag " + point(c.a) + " " + point(c.b) + " " + std::to_string(c.count);
        case Kind::Wait: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", c.seconds);
            return std::string("wait ") + buf;
        }
        case Kind::Frames: return "frames " + std::to_string(c.count);
        case Kind::Back: return "back";
        case Kind::Background: return "background";
        case Kind::Foreground: return "foreground";
        case Kind::Surface: return "surface " + std::to_string(c.width) + " " + std::to_string(c.height);
        case Kind::ScaleMyView:
            // A reader drops one carriage return at the end of a line (CRLF files), so a text that
            // itself ends in one gets one more to lose.
            return "scalemyview " + c.text + (!c.text.empty() && c.text.back() == '\r' ? "\r" : "");
        case Kind::Scene: return "scene " + c.text;
        case Kind::Set: return "set " + c.text + " " + std::to_string(c.count);
        case Kind::Shot: return "shot " + c.text;
        case Kind::Dump: return c.text.empty() ? "dump" : "dump " + c.text;
    }
    return "";
}

namespace {
// Whole numbers are written without decimals, others with three: 12 gives "12" and 12.34567 gives
// "12.346". The rounding loses digits, which is why asWritten exists.
std::string touchNumber(float v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%.0f", double(v));
    else std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}
}  // namespace

std::string SessionScript::touchLine(const char* phase, ve::Vec2 d) {
    return std::string(phase) + " " + touchNumber(d.x) + " " + touchNumber(d.y);
}

// Returns the point a replay would read from touchLine's text. Feeding this point to the running
// game, and not the raw one, keeps run and replay on identical coordinates. A point whose text
// parseFloat refuses comes back unchanged.
ve::Vec2 SessionScript::asWritten(ve::Vec2 d) {
    float x = 0, y = 0;
    if (!parseFloat(touchNumber(d.x), x) || !parseFloat(touchNumber(d.y), y)) return d;
    return {x, y};
}

void SessionScript::write(const std::string& line) {
    if (finished_ || !sink_) return;
    sink_(line);
}

// Must run before any line that stands for an event, or the idle frames would be replayed after
// it.
void SessionScript::flushIdle() {
    if (idle_ > 0) write("frames " + std::to_string(idle_));
    idle_ = 0;
}

// Leaves the idle count alone, so a comment lands ahead of the idle frames still waiting to be
// written.
void SessionScript::comment(const std::string& text) { write("# " + text); }

// For a line whose replay itself plays one frame, as "down" does. owed_ makes the next frameDone
// count as that frame; without it the replay would run one frame too many per event.
void SessionScript::stepLine(const std::string& line) {
    flushIdle();
    write(line);
    owed_ = true;
}

// For a line that plays no frame when replayed, such as "background", so the following frame
// counts as idle.
void SessionScript::instantLine(const std::string& line) {
    flushIdle();
    write(line);
}

// After a step line, three calls leave idle_ at 2: the first frame belongs to the line, and the
// others become "frames 2" at the next flush.
void SessionScript::frameDone() {
    ++frames_;
    if (owed_) owed_ = false;
    else ++idle_;
}

void SessionScript::finish() {
    if (finished_) return;
    // Flushed before finished_ is set, because write drops everything afterwards and the closing
    // idle frames would be lost.
    flushIdle();
    finished_ = true;
}

}  // namespace play
