/*
 * Turns log entries into printed lines, sends them to the platform output and keeps a bounded tail
 * in memory for a reader that asks by line number. Writer and reader meet under one mutex, which
 * is not held during the platform output.
 */
#include "apps/android/jni_log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/log.h"

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace velvet::android {
namespace {

constexpr size_t kKeptLines = 4096;

std::mutex g_mutex;
std::deque<std::string> g_lines;
// Line g_first + i sits at index i, so each drop from the front must advance it: after 4097 lines
// it is 1.
long g_first = 0;  // number of the oldest kept line

void keep(const std::string& line) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_lines.push_back(line);
    if (g_lines.size() > kKeptLines) {
        g_lines.pop_front();
        ++g_first;
    }
}

}  // namespace

void installLogSink() {
    ve::setLogSink([](const ve::LogEntry& e) {
        const std::string line = ve::printedLine(e);
#if defined(__ANDROID__)
        int priority = e.level == ve::LogLevel::Error     ? ANDROID_LOG_ERROR
                       : e.level == ve::LogLevel::Warning ? ANDROID_LOG_WARN
                       : e.level == ve::LogLevel::Debug   ? ANDROID_LOG_DEBUG
                                                          : ANDROID_LOG_INFO;
        __android_log_write(priority, "velvetparlor", line.c_str());
#else
        std::fprintf(stderr, "%s\n", line.c_str());
#endif
        keep(line);
    });
}

std::vector<std::string> logLinesFrom(long from) {
    std::lock_guard<std::mutex> g(g_mutex);
    std::vector<std::string> out;
    // Dropped or negative numbers start at the oldest kept line; a number past the newest gives an
    // empty list.
    if (from < g_first) from = g_first;
    for (long i = from - g_first; i >= 0 && size_t(i) < g_lines.size(); ++i) out.push_back(g_lines[size_t(i)]);
    return out;
}

}  // namespace velvet::android
