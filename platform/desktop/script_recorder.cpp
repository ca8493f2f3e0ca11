/*
 * Turns a live session into script lines, counting frames between events. Callers write a line for
 * each event and call frameDone after each frame; pending idle frames are written just before the
 * next event line or by finish.
 */
#include "platform/desktop/script_recorder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ve::desktop {
namespace {
// Gives 384 as "384" and 12.5 as "12.500".
std::string number(float v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e9f) std::snprintf(buf, sizeof buf, "%.0f", double(v));
    else std::snprintf(buf, sizeof buf, "%.3f", double(v));
    return buf;
}
}  // namespace

std::unique_ptr<ScriptRecorder> ScriptRecorder::open(const std::string& path, std::string* why) {
    std::unique_ptr<ScriptRecorder> r(new ScriptRecorder());
    r->out_.open(path, std::ios::out | std::ios::trunc);
    if (!r->out_) {
        if (why) *why = "cannot write " + path + ": " + std::strerror(errno);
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
    if (finished_) return;
    // Flushed line by line: a session that ends in a crash still leaves a script up to it.
    out_ << line << '\n' << std::flush;
}

void ScriptRecorder::flushIdle() {
    if (idle_ > 0) write("frames " + std::to_string(idle_));
    idle_ = 0;
}

// Does not flush idle frames, so a comment lands ahead of a count still pending.
void ScriptRecorder::comment(const std::string& text) { write("# " + text); }

void ScriptRecorder::stepLine(const std::string& line) {
    flushIdle();
    write(line);
    owed_ = true;
}

void ScriptRecorder::instantLine(const std::string& line) {
    flushIdle();
    write(line);
}

// The first frame after a step line belongs to that line and is not idle. So "down", three frames,
// then "up" gives "down", "frames 2", "up".
void ScriptRecorder::frameDone() {
    ++frames_;
    if (owed_) owed_ = false;
    else ++idle_;
}

void ScriptRecorder::finish() {
    if (finished_) return;
    flushIdle();
    // Set only after the flush, because write drops lines once this is true.
    finished_ = true;
    out_.close();
}

}  // namespace ve::desktop
