// The HTTP client's transport over libcurl. Only http and https are spoken (also after a
// redirect, which is not followed anyway); the connect and total time limits and the body-size
// bound come from the client's ve::HttpLimits. Safe to use from the client's worker thread.
#pragma once
#include <memory>

#include "engine/http.h"

namespace ve::net {

class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    TransportResult perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits) override;
};

// Installs a CurlTransport into the shared HTTP client.
void installCurlTransport();

}  // namespace ve::net
