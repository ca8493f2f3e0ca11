// Lines about the desktop platform itself (audio device, window, screenshots). They go through
// the one log as platform lines: printed on stderr, but not part of the game's own log of a
// session, so that log is the same on every target and a recorded session replays to the same
// dump.
#pragma once

namespace ve::desktop {

void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ve::desktop
