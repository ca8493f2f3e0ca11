// The HTTP client's transport over libcurl. Only http and https are spoken (also after a
// redirect, which is not followed anyway); the connect and total time limits, the body-size
// bound and the bound on header and trailer lines come from the client's ve::HttpLimits. Safe to use from several worker threads at once;
// a cancelled transfer stops within 50 ms. An answer cut off inside its headers, short of its
// length, or over either bound is a failure with no status code.
#pragma once
#include <memory>

#include "engine/http.h"

namespace ve::net {

class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    TransportResult perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits,
                            const CancelFlag& cancelled) override;
};

// Installs a CurlTransport into the shared HTTP client.
void installCurlTransport();

}  // namespace ve::net
