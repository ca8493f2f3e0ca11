// `velvet-play --trace FILE`: every frame's phases as trace events in the trace-event JSON
// format that Perfetto UI and chrome://tracing open (complete "X" events in microseconds, one
// per phase per frame, each with its frame number), and each script line as an instant event,
// so a slow frame can be found and taken apart. Written beside FILE as the run goes and moved
// to FILE when it is complete; a write that fails is reported by close().
#pragma once
#include <string>

#include "engine/output_file.h"

namespace play {

class TraceWriter {
public:
    ~TraceWriter();
    // Starts tracing into `path`; false with the reason.
    bool open(const std::string& path, std::string& why);
    // A script line begins (an instant event on the timeline).
    void line(int number, const std::string& text);
    // Ends tracing and puts the file in place; false with the reason.
    bool close(std::string& why);

private:
    void event(const std::string& json);
    ve::OutputFile out_;
    bool first_ = true;
};

}  // namespace play
