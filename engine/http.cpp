/*
 * Carries requests from the rendering thread to a transport and brings the answers back there.
 * send() files each request in waiting_ under an id, then the transport takes it itself or a
 * worker picks up a Job holding only copied strings. Either way the result lands in done_, and
 * dispatchResponses() matches it to its request by id and runs the callback. m_ guards what the
 * workers share; waiting_ and sent_ belong to the rendering thread and are used without it.
 */
#include "engine/http.h"

#include <algorithm>
#include <chrono>

#include "engine/director.h"
#include "engine/log.h"

namespace ve {

HttpRequest* HttpRequest::create() { return makeAutoreleased<HttpRequest>(); }

HttpClient& HttpClient::instance() {
    // Never destroyed: responses may still be delivered while other statics go away.
    static HttpClient* c = new HttpClient();
    return *c;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { stopWorkers(); }

// The threads are moved out under the lock but joined outside it, because a worker needs m_ to
// file its last result and to see quit_. The flag stays set until shutdown() clears it.
void HttpClient::stopWorkers() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> g(m_);
        quit_ = true;
        cancelLocked();
        threads.swap(threads_);
    }
    cv_.notify_all();
    for (auto& t : threads) t.join();
}

// A transfer already started keeps its own reference to the old transport, so replacing it here
// does not pull it away.
void HttpClient::setTransport(std::shared_ptr<HttpTransport> t) {
    std::lock_guard<std::mutex> g(m_);
    transport_ = std::move(t);
}

void HttpClient::setLimits(HttpLimits l) {
    // With zero slots the wait condition in worker() could never hold and the queue would stand
    // still.
    if (l.parallelTransfers == 0) l.parallelTransfers = 1;
    std::lock_guard<std::mutex> g(m_);
    limits_ = l;
}

HttpLimits HttpClient::limits() const {
    std::lock_guard<std::mutex> g(m_);
    return limits_;
}

// With the default limits this is 10 + 30 + 1 = 41 seconds.
double HttpClient::transferBound() const {
    HttpLimits l = limits();
    return double(l.connectTimeoutSeconds + l.totalTimeoutSeconds) + 1.0;
}

const char* HttpClient::outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Pending: return "pending";
        case Outcome::Answered: return "answered";
        case Outcome::Failed: return "failed";
        case Outcome::Cancelled: return "cancelled";
        case Outcome::Dropped: return "dropped";
    }
    return "pending";
}

namespace {
const char* urlProblem(const std::string& url) {
    if (url.empty()) return "no endpoint configured";
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return nullptr;
    if (url.find("://") == std::string::npos) return "no endpoint configured";
    return "unsupported URL scheme (only http and https)";
}
}  // namespace

void HttpClient::send(HttpRequest* req) {
    if (!req) return;
    unsigned long id = nextId_++;
    if (recording_) {
        sent_.push_back({req->getUrl(), req->method() == HttpRequest::Type::GET ? "GET" : "POST",
                         req->getTag(), Outcome::Pending, 0, id});
    }
    waiting_.emplace_back(id, RefPtr<HttpRequest>(req));
    // The hook is keyed by this client, so sending again replaces it and does not add a second
    // one.
    Director::instance().addFrameHook(this, [this] { dispatchResponses(); });
    std::shared_ptr<HttpTransport> transport;
    HttpLimits limits;
    {
        std::lock_guard<std::mutex> g(m_);
        // Even an immediate failure goes through done_, so the callback runs in a later dispatch
        // and never inside send().
        if (const char* why = urlProblem(req->getUrl())) {
            done_.push_back({id, TransportResult{0, false, why, {}}, false});
            return;
        }
        if (!transport_) {
            done_.push_back({id, TransportResult{0, false, "no HTTP transport", {}}, false});
            return;
        }
        transport = transport_;
        limits = limits_;
    }
    // Outside the lock: the transport may answer through finished() whenever it likes.
    if (transport->start(req->getUrl(), req->method(), limits,
                         [this, id](TransportResult r) { finished(id, std::move(r)); }))
        return;
    bool droppedOne = false;
    Job dropped;
    size_t waitingJobs = 0;
    {
        std::lock_guard<std::mutex> g(m_);
        // A maxQueued of 0 acts as 1, which also ensures that front() is taken from a queue that
        // is not empty.
        if (queue_.size() >= std::max<size_t>(limits_.maxQueued, 1)) {
            // A hanging endpoint must not make the queue grow with every scene: the oldest waiting
            // request is the least useful one.
            dropped = std::move(queue_.front());
            queue_.pop_front();
            droppedOne = true;
        }
        queue_.push_back({id, req->getUrl(), req->getTag(), req->method(), std::make_shared<CancelFlag>(false)});
        waitingJobs = queue_.size();
        // Threads start on demand. One idle worker and one new job give 1 < 0 + 1, so none is
        // added; two busy workers and one new job give 2 < 2 + 1, so a third starts if the limit
        // allows.
        if (threads_.size() < limits_.parallelTransfers && threads_.size() < running_.size() + queue_.size())
            threads_.emplace_back([this] { worker(); });
    }
    cv_.notify_one();
    // A dropped job files nothing in done_, so its request must leave waiting_ here or waitIdle()
    // would count an answer that never comes.
    if (droppedOne) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == dropped.id; });
        if (it != waiting_.end()) waiting_.erase(it);
        markOutcome(dropped.id, Outcome::Dropped, 0);
        logAs(LogLevel::Warning, LogCategory::Http, "%zu requests waiting, dropped the oldest (%s)", waitingJobs,
              dropped.tag.empty() ? "no tag" : dropped.tag.c_str());
    }
}

namespace {
// What a transport reported, as the game gets it: the body bound holds whatever the transport
// checked, and a transfer that broke off (even after its status line) is a failure, not an answer.
TransportResult asAnswered(TransportResult r, size_t maxBodyBytes) {
    if (r.ok && r.body.size() > maxBodyBytes) r = TransportResult{0, false, "response body too large", {}};
    if (!r.ok) {
        // A transfer that broke off after a 200 is reported with code 0 and no body; its error
        // text is kept.
        r.code = 0;
        r.body.clear();
    }
    return r;
}
}  // namespace

// May run on any thread, so it only files the result. Such a transfer was never in queue_ or
// running_.
void HttpClient::finished(unsigned long id, TransportResult r) {
    std::lock_guard<std::mutex> g(m_);
    done_.push_back({id, asAnswered(std::move(r), limits_.maxBodyBytes), false});
    idle_.notify_all();
}

void HttpClient::worker() {
    std::unique_lock<std::mutex> lk(m_);
    while (true) {
        // The slot check matters even with few threads: the limit can be lowered after more
        // workers were started.
        cv_.wait(lk, [&] { return quit_ || (!queue_.empty() && running_.size() < limits_.parallelTransfers); });
        if (quit_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // The copy in running_ shares its cancel flag with the worker's own job, which is how
        // cancelLocked() reaches a transfer in progress.
        running_.push_back(job);
        auto transport = transport_;
        HttpLimits limits = limits_;
        lk.unlock();
        TransportResult r = asAnswered(transport ? transport->perform(job.url, job.type, limits, *job.cancelled)
                                                 : TransportResult{0, false, "no HTTP transport", {}},
                                       limits.maxBodyBytes);
        // A transfer that completed despite the flag still counts as an answer.
        bool cancelled = !r.ok && job.cancelled->load();
        lk.lock();
        // Leaving running_ and entering done_ happen under one lock, so waitIdle() cannot see the
        // job in neither place.
        std::erase_if(running_, [&](const Job& j) { return j.id == job.id; });
        done_.push_back({job.id, std::move(r), cancelled});
        idle_.notify_all();
        cv_.notify_one();  // a slot is free again
    }
}

// The caller must hold m_. A running job is only flagged, and its worker files the result later; a
// queued job has no worker yet, so its cancelled result is filed here.
void HttpClient::cancelLocked() {
    for (auto& j : running_) j.cancelled->store(true);
    for (auto& j : queue_) done_.push_back({j.id, TransportResult{0, false, "cancelled", {}}, true});
    queue_.clear();
    idle_.notify_all();
}

// Does nothing when the request has no record, as when it was sent while recording was off.
void HttpClient::markOutcome(unsigned long id, Outcome o, long code) {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        if (it->id != id) continue;
        it->outcome = o;
        it->code = code;
        return;
    }
}

void HttpClient::dispatchResponses() {
    std::vector<Done> ready;
    {
        std::lock_guard<std::mutex> g(m_);
        // Taking the whole batch first lets callbacks run without m_, so they may call send(); an
        // answer filed meanwhile waits for the next dispatch.
        ready.swap(done_);
    }
    for (auto& d : ready) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == d.id; });
        // A transport's own transfer can answer after shutdown() has emptied waiting_; that answer
        // is ignored.
        if (it == waiting_.end()) continue;
        // The reference is moved out before the callback, which may send and so reallocate
        // waiting_.
        RefPtr<HttpRequest> req = std::move(it->second);
        waiting_.erase(it);
        if (d.cancelled) {
            markOutcome(d.id, Outcome::Cancelled, 0);
            continue;
        }
        markOutcome(d.id, d.result.ok ? Outcome::Answered : Outcome::Failed, d.result.code);
        auto resp = RefPtr<HttpResponse>::adopt(new HttpResponse(req.get()));
        resp->code_ = d.result.code;
        resp->succeed_ = d.result.ok;
        resp->error_ = d.result.error;
        resp->body_ = std::move(d.result.body);
        if (req->callback()) req->callback()(this, resp.get());
    }
    if (waiting_.empty()) Director::instance().removeFrameHook(this);
}

void HttpClient::setRecording(bool on) {
    recording_ = on;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    if (!on) std::vector<Sent>().swap(sent_);
}

size_t HttpClient::pending() const { return waiting_.size(); }

bool HttpClient::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lk(m_);
    return idle_.wait_for(lk, std::chrono::duration<double>(seconds), [&] {
        // The count covers transfers the transport started itself, which appear in neither
        // container: with two requests waiting and one result in done_, 1 < 2 keeps this blocked.
        return queue_.empty() && running_.empty() && done_.size() >= waiting_.size();
    });
}

void HttpClient::settle(double seconds) {
    if (pending() == 0) return;
    if (!waitIdle(seconds)) {
        {
            std::lock_guard<std::mutex> g(m_);
            cancelLocked();
        }
        waitIdle(5.0);  // a cancelled transfer ends within the transport's poll period
    }
    dispatchResponses();
}

void HttpClient::shutdown() {
    stopWorkers();
    std::vector<Done> ready;
    {
        std::lock_guard<std::mutex> g(m_);
        ready.swap(done_);
        running_.clear();
        // Lets a later send() start workers again; with the flag still set they would return at
        // once.
        quit_ = false;
    }
    // No callback runs any more: the game may be gone. The records still tell what happened.
    for (auto& d : ready)
        markOutcome(d.id, d.cancelled ? Outcome::Cancelled : d.result.ok ? Outcome::Answered : Outcome::Failed,
                    d.result.code);
    // What is still pending here had no result in done_, such as a transfer the transport runs
    // itself.
    for (auto& w : waiting_) {
        const unsigned long id = w.first;
        auto s = std::find_if(sent_.begin(), sent_.end(), [&](const Sent& x) { return x.id == id; });
        if (s != sent_.end() && s->outcome == Outcome::Pending) s->outcome = Outcome::Cancelled;
    }
    waiting_.clear();
    Director::instance().removeFrameHook(this);
}

// nextId_ keeps counting, so a late answer to an old request cannot match a new one. The
// transport, the limits and the recording switch also stay as they were.
void HttpClient::reset() {
    shutdown();
    std::lock_guard<std::mutex> g(m_);
    queue_.clear();
    done_.clear();
    waiting_.clear();
    sent_.clear();
}

}  // namespace ve
