#include "apps/velvet-parlor/script_recorder.h"

namespace ve::desktop {

ScriptRecorder::ScriptRecorder() : script_([this](const std::string& line) { write(line); }) {}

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

void ScriptRecorder::write(const std::string& line) {
    if (finished_ || failed()) return;
    // Line by line to the system: a session that ends in a crash still leaves a script up to it.
    if (!out_.write(line + "\n") || !out_.flush()) error_ = out_.error();
}

bool ScriptRecorder::finish() {
    if (finished_) return !failed();
    script_.finish();
    finished_ = true;
    std::string why;
    if (failed()) out_.discard();
    else if (!out_.commit(why)) error_ = why;
    return !failed();
}

}  // namespace ve::desktop
