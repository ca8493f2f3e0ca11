#include "apps/web/fetch_transport.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace ve::web {

namespace {
struct Pending {
    HttpTransport::Done done;
    size_t maxBody = 0;
};

void answer(emscripten_fetch_t* f, bool completed) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
    TransportResult r;
    r.code = f->status;
    // A status of 0 is no answer at all: the network failed, the time ran out, or the
    // browser withheld a cross-origin answer. Any HTTP status is a completed transfer.
    r.ok = completed || f->status != 0;
    if (!r.ok) r.error = f->readyState == 4 && f->statusText[0] ? f->statusText : "network error or request refused";
    if (r.ok && f->data && f->numBytes > 0) {
        // The client applies the bound too; this only keeps an oversized body from being copied.
        if (size_t(f->numBytes) > p->maxBody) r.body.resize(p->maxBody + 1);
        else r.body.assign(f->data, f->data + f->numBytes);
    }
    emscripten_fetch_close(f);
    p->done(std::move(r));
}
}  // namespace

TransportResult FetchTransport::perform(const std::string&, HttpRequest::Type, const HttpLimits&, const CancelFlag&) {
    return TransportResult{0, false, "the browser transport answers asynchronously only", {}};
}

bool FetchTransport::start(const std::string& url, HttpRequest::Type type, const HttpLimits& limits, Done done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, type == HttpRequest::Type::GET ? "GET" : "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(limits.totalTimeoutSeconds > 0 ? limits.totalTimeoutSeconds * 1000 : 0);
    attr.userData = new Pending{std::move(done), limits.maxBodyBytes};
    attr.onsuccess = [](emscripten_fetch_t* f) { answer(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { answer(f, false); };
    emscripten_fetch(&attr, url.c_str());
    return true;
}

void installFetchTransport() { HttpClient::instance().setTransport(std::make_shared<FetchTransport>()); }

}  // namespace ve::web
