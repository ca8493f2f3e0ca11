/*
 * Formats diagnostic lines and passes them to a replaceable sink, keeping a copy of session lines
 * in the recorder while it is on. The printf-style calls go through vlog to logLine, where
 * recording and output happen in one critical section. The sink, the recorded lines and the
 * recording flag share one mutex, so lines are stored in the order they are printed, whichever
 * thread logs them.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ve {
namespace {
// Built on first use, so logging from another file's static initialiser still finds a ready mutex.
std::mutex& logMutex() { static std::mutex m; return m; }
LogSink& sink() {
    static LogSink s = [](const LogEntry& e) { std::fprintf(stderr, "%s\n", printedLine(e).c_str()); };
    return s;
}

void vlog(LogLevel level, LogCategory category, const char* fmt, va_list ap) {
    // Text past 1023 characters is cut off here; a longer line must go to logLine directly, which
    // has no limit.
    char buf[1024];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    logLine(level, category, buf);
}
}  // namespace

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> g(logMutex());
    sink() = std::move(s);
}

void logLine(LogLevel level, LogCategory category, const std::string& text) {
    // The host may log from its own thread (ScaleMyView); the lock keeps the recorder whole.
    std::lock_guard<std::mutex> g(logMutex());
    LogRecorder& r = LogRecorder::instance();
    if (r.recording_ && sessionCategory(category)) r.lines_.push_back(text);
    // The sink runs with the mutex held, and the mutex is not recursive, so a sink must not log,
    // replace itself or query the recorder. The entry refers to the caller's text, so a sink that
    // keeps it needs its own copy. An empty sink skips the output but not the recording.
    if (sink()) sink()(LogEntry{level, category, text});
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vlog(LogLevel::Info, LogCategory::Game, fmt, ap);
    va_end(ap);
}

void logAs(LogLevel level, LogCategory category, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vlog(level, category, fmt, ap);
    va_end(ap);
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

const char* categoryName(LogCategory category) {
    switch (category) {
        case LogCategory::Game: return "game";
        case LogCategory::Engine: return "engine";
        case LogCategory::Render: return "render";
        case LogCategory::Audio: return "audio";
        case LogCategory::Http: return "http";
        case LogCategory::Pictures: return "pictures";
        case LogCategory::Host: return "host";
    }
    return "game";
}

bool sessionCategory(LogCategory category) {
    return category == LogCategory::Game || category == LogCategory::Engine;
}

// A Render line "ready" becomes "render: ready"; a Game line "ready" stays as it is.
std::string printedLine(const LogEntry& entry) {
    if (sessionCategory(entry.category)) return entry.text;
    return std::string(categoryName(entry.category)) + ": " + entry.text;
}

LogRecorder& LogRecorder::instance() {
    static LogRecorder r;
    return r;
}

void LogRecorder::startRecording() {
    std::lock_guard<std::mutex> g(logMutex());
    recording_ = true;
}

// The lines go too, so take a snapshot before stopping. Clearing alone would keep the vector's
// capacity; shrink_to_fit asks for it back.
void LogRecorder::stopRecording() {
    std::lock_guard<std::mutex> g(logMutex());
    recording_ = false;
    lines_.clear();
    lines_.shrink_to_fit();
}

bool LogRecorder::recording() const {
    std::lock_guard<std::mutex> g(logMutex());
    return recording_;
}

std::vector<std::string> LogRecorder::snapshot() const {
    std::lock_guard<std::mutex> g(logMutex());
    return lines_;
}

void LogRecorder::clear() {
    std::lock_guard<std::mutex> g(logMutex());
    lines_.clear();
}

// Compares whole lines, so part of a recorded line does not match.
bool LogRecorder::contains(const std::string& line) const {
    std::lock_guard<std::mutex> g(logMutex());
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace ve
