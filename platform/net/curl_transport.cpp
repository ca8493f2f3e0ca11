#include "platform/net/curl_transport.h"

#include <curl/curl.h>

#include <cstdint>
#include <string_view>
#include <mutex>

namespace ve::net {
namespace {

struct Sink {
    std::vector<char>* body;
    size_t limit;
    size_t headerLimit;
    size_t headerBytes = 0;     // every header and trailer line so far, interim answers included
    bool tooLarge = false;
    bool headersTooLarge = false;
    bool headersEnded = false;  // the blank line after the last header of the final answer
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Header and trailer lines never reach the body bound, and libcurl keeps them: without a
    // bound of their own an endpoint could send them for as long as the time limit allows.
    sink->headerBytes += n;
    if (sink->headerBytes > sink->headerLimit) {
        sink->headersTooLarge = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) sink->headersEnded = false;  // a new answer (after a 1xx)
    else if (line == "\r\n" || line == "\n") sink->headersEnded = true;
    return n;
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Tested before the insert, so the body never grows past the limit: with a limit of 10 and 8
    // bytes held, 2 more fit and 3 are refused.
    if (sink->body->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes libcurl stop the transfer with a write error
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

void restrictToHttp(CURL* c) {
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: protocols by name
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

// Runs one transfer on a multi handle of its own, so that a cancel ends it within one poll
// period instead of when the network gives up.
CURLcode run(CURL* easy, const CancelFlag& cancelled, bool& wasCancelled) {
    CURLM* multi = curl_multi_init();
    if (!multi) return curl_easy_perform(easy);
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running) {
        // Tested before each step, so a flag that is already set ends the call before anything is
        // sent.
        if (cancelled.load()) {
            wasCancelled = true;
            break;
        }
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        // Returns early when a socket is ready; 50 ms is only the longest wait before the cancel
        // flag is looked at again.
        if (running) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    int left = 0;
    // curl_multi_perform returns CURLM_OK even when the transfer itself failed; the transfer's own
    // result arrives only in its DONE message.
    while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) result = m->data.result;
    // The easy handle must leave the multi handle before that is cleaned up. It still belongs to
    // perform(), which reads the status code from it and then frees it.
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result;
}

}  // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransportResult CurlTransport::perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits,
                                       const CancelFlag& cancelled) {
    TransportResult r;
    if (!isHttpUrl(url)) {
        r.error = "unsupported URL scheme (only http and https)";
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = "could not start an HTTP transfer";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&r.body, limits.maxBodyBytes, limits.maxHeaderBytes};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for timeouts
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    if (limits.maxBodyBytes <= size_t(INT64_MAX))  // a bound libcurl can check from the headers
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    restrictToHttp(c);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);
    if (type == HttpRequest::Type::POST) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    bool wasCancelled = false;
    CURLcode rc = run(c, cancelled, wasCancelled);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(c);
    r.code = code;
    if (rc == CURLE_OK && !wasCancelled && sink.headersEnded) {
        r.ok = true;
        return r;
    }
    // Whatever came before the transfer broke off is not an answer.
    r.code = 0;
    r.body.clear();
    if (wasCancelled)
        r.error = "cancelled";
    else if (sink.headersTooLarge)
        r.error = "response headers too large";
    else if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        r.error = "response body too large";
    else if (rc == CURLE_OK)
        r.error = "the answer ended inside its headers";
    else
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    return r;
}

void installCurlTransport() { HttpClient::instance().setTransport(std::make_shared<CurlTransport>()); }

}  // namespace ve::net
