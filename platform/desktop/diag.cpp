#include "platform/desktop/diag.h"

#include <cstdarg>
#include <cstdio>

namespace ve::desktop {

void note(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "velvet-parlor: %s\n", buf);
}

}  // namespace ve::desktop
