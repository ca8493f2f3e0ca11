/*
 * Thin wrappers that pass picture set-up, the state dump and the wait for HTTP on to the code that
 * does the work; added here are the build switch and the note that reports a failed dump.
 */
#include "setup.h"

#include <cstdio>
#include <filesystem>

#include "engine/http.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "platform/desktop/diag.h"
#include "state.h"
#ifdef VELVET_HAVE_GLES2
#include "platform/pictures/pictures.h"
#endif

namespace parlor {

void installPictureSupport() {
#ifdef VELVET_HAVE_GLES2
    ve::pictures::installImageProvider();
#endif
}

bool writeDump(const std::string& target, FILE* out) {
    std::string why;
    if (play::writeDump(target, out, why)) return true;
    ve::desktop::note(ve::LogCategory::Host, "%s", why.c_str());
    return false;
}

void settleHttp() {
    ve::HttpClient& http = ve::HttpClient::instance();
    http.settle(http.transferBound());
}

}  // namespace parlor
