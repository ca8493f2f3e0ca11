/*
 * Hands timed spans to one process-wide sink: a caller takes a start from nowUs() and later passes
 * it to emit(), which works out the length.
 */
#include "engine/trace.h"

#include <chrono>

namespace ve::trace {
namespace {
Sink& sink() {
    static Sink s;
    return s;
}
bool on = false;
}  // namespace

void setSink(Sink s) {
    sink() = std::move(s);
    on = static_cast<bool>(sink());
}

bool enabled() { return on; }

double nowUs() {
    using clock = std::chrono::steady_clock;
    // Fixed by the first call, so times count from there.
    static const clock::time_point origin = clock::now();
    return std::chrono::duration<double, std::micro>(clock::now() - origin).count();
}

void emit(const char* name, double startUs, unsigned long frame) {
    if (!on) return;
    double end = nowUs();
    sink()({name, startUs, end - startUs, frame});
}

}  // namespace ve::trace
