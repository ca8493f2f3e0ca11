// Where the library's log lines go in the Android build: logcat (stderr in the JVM build), and a
// bounded in-memory list that the host can read back (VelvetActivity.nativeLogLines).
#pragma once
#include <string>
#include <vector>

namespace velvet::android {

// Sends every log line to the platform output and keeps the most recent ones.
void installLogSink();
// The kept lines numbered from `from` on (numbers count every line since load, so a reader can
// ask for what is new since its last read). Safe from any thread.
std::vector<std::string> logLinesFrom(long from);

}  // namespace velvet::android
