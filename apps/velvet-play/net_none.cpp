// This build has no network transport: requests to a configured endpoint fail with an error.
#include "graphics.h"

namespace play {
bool installNetworkTransport(std::string& why) {
    why = "this velvet-play was built without an HTTP transport; analytics requests will fail";
    return false;
}
}  // namespace play
