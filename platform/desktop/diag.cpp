/*
 * Formats a printf-style message into a fixed buffer, cutting it at 1023 characters, and logs it
 * at Info level.
 */
#include "platform/desktop/diag.h"

#include <cstdarg>
#include <cstdio>

namespace ve::desktop {

void note(LogCategory category, const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logLine(LogLevel::Info, category, buf);
}

}  // namespace ve::desktop
