// The HTTP transport of the browser: the browser's own fetch, started on the rendering thread and
// answered in a later frame, since a page has no thread to block. The answer is read as a stream
// and cancelled once it passes the body bound, so no answer costs the page more than the bound.
// Cross-origin rules are the browser's: an endpoint that does not allow this page's origin still
// receives the request, but its answer reads as a failed transfer.
#pragma once
#include "engine/http.h"

namespace ve::web {

class FetchTransport : public HttpTransport {
public:
    // Never used: every transfer goes through start().
    TransportResult perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits,
                            const CancelFlag& cancelled) override;
    bool start(const std::string& url, HttpRequest::Type type, const HttpLimits& limits, Done done) override;
};

void installFetchTransport();

}  // namespace ve::web
