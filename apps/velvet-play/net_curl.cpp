// A configured analytics endpoint is reached for real, through libcurl.
#include "graphics.h"
#include "platform/net/curl_transport.h"

namespace play {
bool installNetworkTransport(std::string&) {
    ve::net::installCurlTransport();
    return true;
}
}  // namespace play
