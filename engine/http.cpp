#include "engine/http.h"

#include <algorithm>
#include <chrono>

#include "engine/director.h"

namespace ve {

HttpRequest* HttpRequest::create() { return makeAutoreleased<HttpRequest>(); }

HttpClient& HttpClient::instance() {
    static HttpClient* c = new HttpClient();
    return *c;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> g(m_);
        quit_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> t) {
    std::lock_guard<std::mutex> g(m_);
    transport_ = std::move(t);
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
    sent_.push_back({req->getUrl(), req->getRequestType() == HttpRequest::Type::GET ? "GET" : "POST", req->getTag()});
    waiting_.emplace_back(id, RefPtr<HttpRequest>(req));
    Director::instance().addFrameHook(this, [this] { dispatchResponses(); });
    std::shared_ptr<HttpTransport> transport;
    HttpLimits limits;
    {
        std::lock_guard<std::mutex> g(m_);
        if (const char* why = urlProblem(req->getUrl())) {
            done_.push_back({id, TransportResult{0, false, why, {}}});
            return;
        }
        if (!transport_) {
            done_.push_back({id, TransportResult{0, false, "no HTTP transport", {}}});
            return;
        }
        transport = transport_;
        limits = limits_;
    }
    // Outside the lock: the transport may answer through finished() whenever it likes.
    if (transport->start(req->getUrl(), req->getRequestType(), limits,
                         [this, id](TransportResult r) { finished(id, std::move(r)); }))
        return;
    std::lock_guard<std::mutex> g(m_);
    queue_.push_back({id, req->getUrl(), req->getRequestType()});
    if (!thread_.joinable()) thread_ = std::thread([this] { worker(); });
    cv_.notify_one();
}

void HttpClient::finished(unsigned long id, TransportResult r) {
    std::lock_guard<std::mutex> g(m_);
    if (r.ok && r.body.size() > limits_.maxBodyBytes) r = TransportResult{r.code, false, "response body too large", {}};
    done_.push_back({id, std::move(r)});
    idle_.notify_all();
}

void HttpClient::worker() {
    std::unique_lock<std::mutex> lk(m_);
    while (true) {
        cv_.wait(lk, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        auto transport = transport_;
        HttpLimits limits = limits_;
        lk.unlock();
        TransportResult r = transport ? transport->perform(job.url, job.type, limits)
                                      : TransportResult{0, false, "no HTTP transport", {}};
        if (r.ok && r.body.size() > limits.maxBodyBytes) r = TransportResult{r.code, false, "response body too large", {}};
        lk.lock();
        --busy_;
        done_.push_back({job.id, std::move(r)});
        idle_.notify_all();
    }
}

void HttpClient::dispatchResponses() {
    std::vector<Done> ready;
    {
        std::lock_guard<std::mutex> g(m_);
        ready.swap(done_);
    }
    for (auto& d : ready) {
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](auto& w) { return w.first == d.id; });
        if (it == waiting_.end()) continue;
        RefPtr<HttpRequest> req = std::move(it->second);
        waiting_.erase(it);
        RefPtr<HttpResponse> resp(new HttpResponse(req.get()));
        resp->release();  // RefPtr holds the only reference
        resp->code_ = d.result.code;
        resp->succeed_ = d.result.ok;
        resp->error_ = d.result.error;
        resp->body_ = std::move(d.result.body);
        if (req->callback()) req->callback()(this, resp.get());
    }
    if (waiting_.empty()) Director::instance().removeFrameHook(this);
}

size_t HttpClient::pending() const { return waiting_.size(); }

bool HttpClient::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lk(m_);
    return idle_.wait_for(lk, std::chrono::duration<double>(seconds), [&] {
        return queue_.empty() && busy_ == 0 && done_.size() >= waiting_.size();
    });
}

void HttpClient::reset() {
    std::lock_guard<std::mutex> g(m_);
    queue_.clear();
    done_.clear();
    waiting_.clear();
    sent_.clear();
}

}  // namespace ve
