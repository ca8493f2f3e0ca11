// HTTP client. Requests go to a worker thread, which runs the transport; responses are delivered
// on the rendering thread during a frame (the director's scheduler phase). A request holds a
// reference to its callback's target, so the target lives until the request is destroyed after
// its answer. A URL that is empty or not http(s) fails fast, without reaching the transport.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ref.h"

namespace ve {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    VE_CREATABLE
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;
    static HttpRequest* create();
    void setUrl(std::string u) { url_ = std::move(u); }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type t) { type_ = t; }
    Type getRequestType() const { return type_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    const std::string& getTag() const { return tag_; }
    // The target is retained by the request until the request is destroyed.
    void setResponseCallback(Ref* target, Callback cb) { target_ = target; cb_ = std::move(cb); }
    Ref* getTarget() const { return target_.get(); }
    const Callback& callback() const { return cb_; }

private:
    HttpRequest() = default;
    std::string url_, tag_;
    Type type_ = Type::GET;
    RefPtr<Ref> target_;
    Callback cb_;
};

class HttpResponse : public Ref {
public:
    VE_CREATABLE
    explicit HttpResponse(HttpRequest* r) : request_(r) {}
    HttpRequest* getHttpRequest() const { return request_.get(); }
    long getResponseCode() const { return code_; }
    bool succeeded() const { return succeed_; }
    const std::string& errorText() const { return error_; }
    const std::vector<char>& getResponseData() const { return body_; }

    long code_ = 0;
    bool succeed_ = false;
    std::string error_;
    std::vector<char> body_;

private:
    RefPtr<HttpRequest> request_;
};

struct HttpLimits {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    size_t maxBodyBytes = 1 << 20;
};

struct TransportResult {
    long code = 0;
    bool ok = false;       // the transfer completed (any HTTP status)
    std::string error;     // set when !ok
    std::vector<char> body;
};

// The thing that really talks to the network (libcurl on desktop and in the JVM build).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Runs on the worker thread.
    virtual TransportResult perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits) = 0;
    // A transport that never blocks (a browser, which has no threads to spare) starts the
    // transfer here instead, on the rendering thread, and calls `done` once when it has the
    // answer (on any thread, even before start returns). False: use perform() on the worker.
    using Done = std::function<void(TransportResult)>;
    virtual bool start(const std::string& url, HttpRequest::Type type, const HttpLimits& limits, Done done) {
        return false;
    }
};

class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();
    void setTransport(std::shared_ptr<HttpTransport> t);
    void setLimits(HttpLimits l) { limits_ = l; }
    const HttpLimits& limits() const { return limits_; }

    // Takes a reference to the request until its answer has been delivered.
    void send(HttpRequest* req);
    // Delivers the answers that are ready (called on the rendering thread each frame).
    void dispatchResponses();
    // Every request sent since the last clear: (url, type, tag), in order.
    struct Sent { std::string url, type, tag; };
    const std::vector<Sent>& sent() const { return sent_; }
    size_t pending() const;
    // Blocks until every request sent so far has an answer ready (tests, the runner's dump).
    bool waitIdle(double seconds);
    void reset();

private:
    HttpClient();
    void worker();
    void finished(unsigned long id, TransportResult r);
    struct Job { unsigned long id; std::string url; HttpRequest::Type type; };
    struct Done { unsigned long id; TransportResult result; };
    std::shared_ptr<HttpTransport> transport_;
    HttpLimits limits_;
    // Rendering thread only: the requests waiting for an answer (they hold their targets).
    std::vector<std::pair<unsigned long, RefPtr<HttpRequest>>> waiting_;
    std::vector<Sent> sent_;
    unsigned long nextId_ = 1;
    // Shared with the worker, under m_. The worker never touches reference counts.
    mutable std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    size_t busy_ = 0;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace ve
