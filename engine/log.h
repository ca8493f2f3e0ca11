// The one diagnostic channel of the engine, the game and the platforms. A line has a level and a
// category; it always goes to the platform's output (stderr, logcat, console), and it is kept by
// the recorder only while a host that writes state dumps has turned recording on (the headless
// runner, the desktop game with --dump, tests). A device records nothing, so nothing piles up
// over a long session.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ve {

enum class LogLevel { Debug, Info, Warning, Error };

// Game and engine lines make up a session's log: the dump lists them and a replayed session
// must log the same ones. Platform lines describe the machine the game runs on (audio device,
// window, files written) and are only printed.
enum class LogCategory { Game, Engine, Platform };

struct LogEntry {
    LogLevel level;
    LogCategory category;
    const std::string& text;
};

// A line of the game's own (Info, Game): every quoted diagnostic the game writes.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line with its level and category spelled out.
void logAs(LogLevel level, LogCategory category, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void logLine(LogLevel level, LogCategory category, const std::string& text);
// A whole line of the game's own (Info, Game), for texts that are data rather than formats.
inline void logLine(const std::string& text) { logLine(LogLevel::Info, LogCategory::Game, text); }

const char* levelName(LogLevel level);
const char* categoryName(LogCategory category);

using LogSink = std::function<void(const LogEntry&)>;
// Replaces the platform output (default: the text on stderr). Pass nullptr to silence it.
void setLogSink(LogSink sink);

// The session's lines, in order, while recording is on. Off at process start.
class LogRecorder {
public:
    static LogRecorder& instance();
    void startRecording();
    void stopRecording();
    bool recording() const;
    // For tests, on the rendering thread while no other thread logs.
    const std::vector<std::string>& lines() const { return lines_; }
    // A copy taken under the log's lock: safe while the host logs from its own thread.
    std::vector<std::string> snapshot() const;
    void clear();
    bool contains(const std::string& line) const;

private:
    friend void logLine(LogLevel, LogCategory, const std::string&);
    std::vector<std::string> lines_;
    bool recording_ = false;
};

}  // namespace ve
