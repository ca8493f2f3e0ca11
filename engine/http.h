// HTTP client. Requests go to a small pool of worker threads, which run the transport several at
// a time; responses are delivered on the rendering thread during a frame (the director's
// scheduler phase). A request holds a reference to its callback's target, so the target lives
// until the request is destroyed after its answer. A URL that is empty or not http(s) fails fast,
// without reaching the transport.
//
// Nothing backs up: at most `parallelTransfers` transfers run at once, at most `maxQueued` wait
// behind them, and a new request that finds the queue full pushes out the oldest waiting one
// (one log line). A transfer given up (shutdown, the final dump's deadline) is cancelled: the
// transport stops it, and its callback is not called.
#pragma once
#include <atomic>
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
    void setMethod(Type t) { type_ = t; }
    Type method() const { return type_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    const std::string& getTag() const { return tag_; }
    // The target is retained by the request until the request is destroyed.
    void setCallback(Ref* target, Callback cb) { target_ = target; cb_ = std::move(cb); }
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
    HttpRequest* request() const { return request_.get(); }
    // The answer's HTTP status; 0 when the transfer failed (no answer, or one that broke off).
    long statusCode() const { return code_; }
    bool succeeded() const { return succeed_; }
    const std::string& errorText() const { return error_; }
    const std::vector<char>& body() const { return body_; }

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
    size_t maxBodyBytes = 1 << 20;  // a body of exactly this size is accepted, one byte more is not
    size_t parallelTransfers = 8;
    size_t maxQueued = 16;          // requests waiting for a free transfer
    // Every header and trailer line of one answer together (interim answers included): they
    // are not body, so the body bound does not cover them. At most this many bytes are kept.
    size_t maxHeaderBytes = 64 << 10;
};

struct TransportResult {
    long code = 0;
    bool ok = false;       // the transfer completed (any HTTP status)
    std::string error;     // set when !ok
    std::vector<char> body;
};

// Turns true when the client gives a transfer up; the transport should end it soon.
using CancelFlag = std::atomic<bool>;

// The thing that really talks to the network (libcurl on desktop and in the JVM build).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Runs on a worker thread, several calls at once. A transfer whose status line came but
    // whose answer then broke off (headers cut, body short or over the bound) is not ok.
    virtual TransportResult perform(const std::string& url, HttpRequest::Type type, const HttpLimits& limits,
                                    const CancelFlag& cancelled) = 0;
    // A transport that never blocks (a browser, which has no threads to spare) starts the
    // transfer here instead, on the rendering thread, and calls `done` once when it has the
    // answer (on any thread, even before start returns). False: use perform() on a worker.
    using Done = std::function<void(TransportResult)>;
    virtual bool start(const std::string& url, HttpRequest::Type type, const HttpLimits& limits, Done done) {
        (void)url, (void)type, (void)limits, (void)done;
        return false;
    }
};

class HttpClient {
public:
    static HttpClient& instance();
    ~HttpClient();
    void setTransport(std::shared_ptr<HttpTransport> t);
    void setLimits(HttpLimits l);
    HttpLimits limits() const;

    // Takes a reference to the request until its answer has been delivered.
    void send(HttpRequest* req);
    // Delivers the answers that are ready (called on the rendering thread each frame).
    void dispatchResponses();

    // What became of a request, as the state dump reports it.
    enum class Outcome { Pending, Answered, Failed, Cancelled, Dropped };
    static const char* outcomeName(Outcome o);
    // Every request sent since the last clear, in order, with its outcome so far. Kept only while
    // recording is on (hosts that write state dumps, tests); off at process start.
    struct Sent {
        std::string url, type, tag;
        Outcome outcome = Outcome::Pending;
        long code = 0;
        unsigned long id = 0;
    };
    const std::vector<Sent>& sent() const { return sent_; }
    void setRecording(bool on);
    bool recording() const { return recording_; }

    // Requests still waiting for their answer to be delivered.
    size_t pending() const;
    // Blocks until every request sent so far has an answer ready (tests, the runner's dump).
    bool waitIdle(double seconds);
    // Before a final dump: waits up to `seconds` for every request, cancels what is left, and
    // delivers the answers. Afterwards every recorded request has its final outcome.
    void settle(double seconds);
    // The longest one transfer may take under the current limits.
    double transferBound() const;
    // Cancels every transfer and waiting request and stops the workers (the process is ending,
    // or a test starts afresh). No callback runs for what was cancelled.
    void shutdown();
    // shutdown(), then forgets every request and record.
    void reset();

private:
    HttpClient();
    void worker();
    void cancelLocked();
    // Cancels what is queued or running and joins the workers (answers already in are kept).
    void stopWorkers();
    // The answer of a transfer a transport started itself.
    void finished(unsigned long id, TransportResult r);
    void markOutcome(unsigned long id, Outcome o, long code);
    struct Job {
        unsigned long id;
        std::string url, tag;
        HttpRequest::Type type;
        std::shared_ptr<CancelFlag> cancelled;
    };
    struct Done { unsigned long id; TransportResult result; bool cancelled; };
    std::shared_ptr<HttpTransport> transport_;
    HttpLimits limits_;
    // Rendering thread only: the requests waiting for an answer (they hold their targets).
    std::vector<std::pair<unsigned long, RefPtr<HttpRequest>>> waiting_;
    std::vector<Sent> sent_;
    bool recording_ = false;
    unsigned long nextId_ = 1;
    // Shared with the workers, under m_. The workers never touch reference counts.
    mutable std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Job> queue_;
    std::vector<Job> running_;
    std::vector<Done> done_;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ve
