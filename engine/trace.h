// Frame tracing: the phases of every frame (input, actions and timers, scene swap, filling the
// render queue, submitting it, waiting for the GPU) as timed spans, for tools that write them as
// a timeline. Off by default; a phase then costs one branch. Times are wall-clock microseconds
// since the first span of the process, so they line up with what a profiler shows.
#pragma once
#include <functional>

namespace ve::trace {

// One finished span: its name, start and length in microseconds, and the frame it belongs to.
struct Span {
    const char* name;
    double startUs, lengthUs;
    unsigned long frame;
};
using Sink = std::function<void(const Span&)>;

// Spans go to `sink` from now on; null switches tracing off.
void setSink(Sink sink);
bool enabled();
double nowUs();
void emit(const char* name, double startUs, unsigned long frame);

// Times the enclosing block as one span when tracing is on.
class Scope {
public:
    Scope(const char* name, unsigned long frame) : name_(name), frame_(frame), on_(enabled()) {
        if (on_) start_ = nowUs();
    }
    ~Scope() {
        if (on_) emit(name_, start_, frame_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const char* name_;
    unsigned long frame_;
    bool on_;
    double start_ = 0;
};

}  // namespace ve::trace
