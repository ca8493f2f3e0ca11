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

// Which part of the program a line comes from. Game and engine lines make up a session's log:
// the dump lists them, and a replayed session logs the same ones on any machine. The others are
// the platform's: they describe the machine and the host the game runs on (GL driver, audio
// device, font and asset files found, the network, the host program itself) and are only
// printed, so a session's log never depends on where it ran.
enum class LogCategory {
    Game,      // the game's own quoted lines
    Engine,    // the engine's own lines, about what the game asked of it (stand-ins, bad manifests)
    Render,    // GL, EGL and the renderer
    Audio,     // the sound device and music decoding
    Http,      // transfers and their queue
    Pictures,  // picture and font files on this machine
    Host,      // the program hosting the game: window, page, JNI, host calls, its own messages
};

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
// Whether a category's lines belong to the session's log (kept by the recorder, in the dump).
bool sessionCategory(LogCategory category);
// A line as the platform outputs print it: session lines as they stand (the same text as in
// the dump), platform lines behind their category's name ("render: ...").
std::string printedLine(const LogEntry& entry);

using LogSink = std::function<void(const LogEntry&)>;
// Replaces the platform output (default: printedLine on stderr). Pass nullptr to silence it.
void setLogSink(LogSink sink);

// The session's lines (game and engine), in order, while recording is on. Off at process start.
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
