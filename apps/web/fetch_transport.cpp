#include "apps/web/fetch_transport.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace ve::web {

namespace {

// The transfers in flight, by id. The page has one thread: started and answered on it.
std::map<int, HttpTransport::Done>& inFlight() {
    static std::map<int, HttpTransport::Done> m;
    return m;
}
int nextId = 1;

// The browser's fetch, its answer read as a stream and counted on the way: past the body bound
// the stream is cancelled and the transfer fails, so an endpoint's answer can never take more
// than the bound of the page's memory. A status of 0 is no answer at all: the network failed,
// the time ran out, or the browser withheld a cross-origin answer. Any HTTP status is a
// completed transfer. Answers arrive through velvet_web_fetch_done, once per transfer.
EM_JS(void, web_fetch_start, (int id, const char* urlText, const char* methodText, double maxBody, double timeoutMs), {
    var url = UTF8ToString(urlText), method = UTF8ToString(methodText);
    var control = typeof AbortController !== "undefined" ? new AbortController() : null;
    var finished = false, timer = 0, reader = null;
    function text(s) {
        var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
    function finish(status, ok, parts, length, error) {
        if (finished) return;
        finished = true;
        if (timer) clearTimeout(timer);
        var p = length > 0 ? _malloc(length) : 0;
        for (var i = 0, at = 0; p && i < parts.length; at += parts[i].length, ++i) HEAPU8.set(parts[i], p + at);
        _velvet_web_fetch_done(id, status, ok ? 1 : 0, p, length, text(error));
    }
    function stop(why) {
        if (reader) reader.cancel().catch(function () {});
        if (control) control.abort();
        finish(0, false, [], 0, why);
    }
    if (timeoutMs > 0) timer = setTimeout(function () { stop("timed out"); }, timeoutMs);
    fetch(url, { method: method, signal: control ? control.signal : undefined, cache: "no-store" })
        .then(function (response) {
            var status = response.status, parts = [], length = 0;
            if (!response.body || !response.body.getReader) {
                // A browser without readable streams: the whole answer, bounded afterwards.
                return response.arrayBuffer().then(function (all) {
                    if (all.byteLength > maxBody) stop("response body too large");
                    else finish(status, true, [new Uint8Array(all)], all.byteLength, "");
                });
            }
            reader = response.body.getReader();
            function next() {
                return reader.read().then(function (part) {
                    if (finished) return;
                    if (part.done) return finish(status, true, parts, length, "");
                    length += part.value.length;
                    if (length > maxBody) return stop("response body too large");
                    parts.push(part.value);
                    return next();
                });
            }
            return next();
        })
        .catch(function () { finish(0, false, [], 0, "network error or request refused"); });
});

}  // namespace

TransportResult FetchTransport::perform(const std::string&, HttpRequest::Type, const HttpLimits&, const CancelFlag&) {
    return TransportResult{0, false, "the browser transport answers asynchronously only", {}};
}

bool FetchTransport::start(const std::string& url, HttpRequest::Type type, const HttpLimits& limits, Done done) {
    const int id = nextId++;
    inFlight().emplace(id, std::move(done));
    web_fetch_start(id, url.c_str(), type == HttpRequest::Type::GET ? "GET" : "POST", double(limits.maxBodyBytes),
                    limits.totalTimeoutSeconds > 0 ? double(limits.totalTimeoutSeconds) * 1000.0 : 0.0);
    return true;
}

void installFetchTransport() { HttpClient::instance().setTransport(std::make_shared<FetchTransport>()); }

}  // namespace ve::web

// The page's answer to a transfer started above; takes the body and the error text it allocated.
extern "C" EMSCRIPTEN_KEEPALIVE void velvet_web_fetch_done(int id, int status, int ok, unsigned char* body, int length,
                                                           char* error) {
    ve::TransportResult r;
    r.code = status;
    r.ok = ok != 0;
    r.error = error ? error : "";
    if (r.ok && body && length > 0) r.body.assign(body, body + length);
    std::free(body);
    std::free(error);
    auto& pending = ve::web::inFlight();
    auto it = pending.find(id);
    if (it == pending.end()) return;
    ve::HttpTransport::Done done = std::move(it->second);
    pending.erase(it);
    done(std::move(r));
}
