/*
 * Formats a message into a fixed buffer and logs it; text beyond 1023 characters is cut off.
 */
#include "platform/desktop/diag.h"

#include <cstdarg>
#include <cstdio>

#include "engine/log.h"

namespace ve::desktop {

void note(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logAs(LogLevel::Info, LogCategory::Platform, "velvet-parlor: %s", buf);
}

}  // namespace ve::desktop
