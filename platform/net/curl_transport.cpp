#include "platform/net/curl_transport.h"

#include <curl/curl.h>

#include <cstdint>
#include <mutex>

namespace ve::net {
namespace {

struct Sink {
    std::vector<char>* body;
    size_t limit;
    bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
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

}  // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TransportResult CurlTransport::perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits) {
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
    Sink sink{&r.body, limits.maxBodyBytes};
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
    if (type == HttpRequest::Type::POST) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(c);
    r.code = code;
    if (rc == CURLE_OK) {
        r.ok = true;
        return r;
    }
    r.body.clear();
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        r.error = "response body too large";
    else
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    return r;
}

void installCurlTransport() { HttpClient::instance().setTransport(std::make_shared<CurlTransport>()); }

}  // namespace ve::net
