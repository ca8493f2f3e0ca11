// The one diagnostic channel of the engine and the game. Every line goes to the platform's
// sink (stderr, logcat, console) and to any recorders attached (the headless state dump, tests).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ve {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string&)>;
// Replaces the platform sink (default: stderr). Pass nullptr to silence it.
void setLogSink(LogSink sink);

// Keeps every line since it was cleared; the headless platform and tests read it.
class LogRecorder {
public:
    static LogRecorder& instance();
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(const std::string& line) const;
    void add(const std::string& l) { lines_.push_back(l); }

private:
    std::vector<std::string> lines_;
};

}  // namespace ve
