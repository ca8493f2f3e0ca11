/*
 * Turns a session's events and drawn frames into script lines. Event lines first flush the idle
 * frames counted so far, so lines and frames stay in the order they happened, and all text passes
 * through write, which goes silent after the first error or after finish.
 */
#include "platform/desktop/script_recorder.h"

#include <cmath>
#include <cstdio>

namespace ve::desktop {
namespace {
std::string number(float v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%.0f", double(v));
    else std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}
}  // namespace

std::unique_ptr<ScriptRecorder> ScriptRecorder::open(const std::string& path, std::string* why) {
    std::unique_ptr<ScriptRecorder> r(new ScriptRecorder());
    std::string err;
    if (!r->out_.open(path, err)) {
        if (why) *why = err;
        return nullptr;
    }
    r->path_ = path;
    return r;
}

ScriptRecorder::~ScriptRecorder() { finish(); }

std::string ScriptRecorder::touchLine(const char* phase, Vec2 d) {
    return std::string(phase) + " " + number(d.x) + " " + number(d.y);
}

void ScriptRecorder::write(const std::string& line) {
    if (finished_ || failed()) return;
    // Line by line to the system: a session that ends in a crash still leaves a script up to it.
    if (!out_.write(line + "\n") || !out_.flush()) error_ = out_.error();
}

void ScriptRecorder::flushIdle() {
    if (idle_ > 0) write("frames " + std::to_string(idle_));
    idle_ = 0;
}

void ScriptRecorder::comment(const std::string& text) { write("# " + escapedText(text)); }

void ScriptRecorder::stepLine(const std::string& line) {
    flushIdle();
    write(line);
    owed_ = true;
}

void ScriptRecorder::instantLine(const std::string& line) {
    flushIdle();
    write(line);
}

void ScriptRecorder::frameDone() {
    ++frames_;
    // The first frame after a step line belongs to that line. A down, four frames and an up give
    // "down", "frames 3", "up".
    if (owed_) owed_ = false;
    else ++idle_;
}

bool ScriptRecorder::finish() {
    if (finished_) return !failed();
    // Must come before finished_ is set, because write drops everything afterwards.
    flushIdle();
    finished_ = true;
    std::string why;
    if (failed()) out_.discard();
    else if (!out_.commit(why)) error_ = why;
    return !failed();
}

}  // namespace ve::desktop
