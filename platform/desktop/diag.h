// Lines about the desktop platform itself (audio device, window, GL context, screenshots, the
// program's own messages). They go through the one log under their platform category: printed
// on stderr behind the category's name, but not part of the game's own log of a session, so that
// log is the same on every target and a recorded session replays to the same dump.
#pragma once
#include "engine/log.h"

namespace ve::desktop {

void note(LogCategory category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace ve::desktop
