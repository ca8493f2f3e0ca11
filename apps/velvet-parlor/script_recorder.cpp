#include "apps/velvet-parlor/script_recorder.h"

#include <cerrno>
#include <cstring>

namespace ve::desktop {

// Flushed line by line: a session that ends in a crash still leaves a script up to it.
ScriptRecorder::ScriptRecorder() : script_([this](const std::string& line) { out_ << line << '\n' << std::flush; }) {}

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

void ScriptRecorder::finish() {
    if (script_.finished()) return;
    script_.finish();
    out_.close();
}

}  // namespace ve::desktop
