#include "engine/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ve {
namespace {
std::mutex& logMutex() { static std::mutex m; return m; }
LogSink& sink() {
    static LogSink s = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    return s;
}
}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> g(logMutex());
    sink() = std::move(s);
}

void logLine(const std::string& line) {
    // The host may log from its own thread (ScaleMyView); the lock keeps the recorder whole.
    std::lock_guard<std::mutex> g(logMutex());
    LogRecorder::instance().add(line);
    if (sink()) sink()(line);
}

void log(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(buf);
}

LogRecorder& LogRecorder::instance() {
    static LogRecorder r;
    return r;
}

bool LogRecorder::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace ve
