// The HTTP client's pool: transfers run side by side, the waiting queue is bounded, a final
// settle and a shutdown cancel what is left, and every request ends with a recorded outcome.
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "engine/http.h"
#include "engine/log.h"
#include "fixture.h"

using namespace ve;

namespace {

// "hang" URLs block until cancelled; others answer at once with the body after "body=".
struct ScriptedTransport : HttpTransport {
    std::atomic<int> started{0}, cancelled{0}, atOnce{0};
    TransportResult perform(const std::string& url, HttpRequest::Type, const HttpLimits&,
                            const CancelFlag& cancel) override {
        ++atOnce;
        ++started;
        TransportResult r;
        if (url.find("hang") != std::string::npos) {
            for (int i = 0; i < 2000 && !cancel; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (cancel) ++cancelled;
            r.error = "cancelled";
        } else {
            size_t at = url.find("body=");
            std::string body = at == std::string::npos ? "ok" : url.substr(at + 5);
            r = TransportResult{200, true, "", std::vector<char>(body.begin(), body.end())};
        }
        --atOnce;
        return r;
    }
};

class HttpClientTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        run(Scene::create());
        HttpClient::instance().setTransport(transport);
    }
    void TearDown() override {
        setLogSink(nullptr);
        HttpClient::instance().reset();
        HttpClient::instance().setTransport(nullptr);
        HttpClient::instance().setLimits(HttpLimits{});
        EngineTest::TearDown();
    }
    // Sends a GET; its answer (or "-" while none) lands in answers[url].
    void get(const std::string& url) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setTag("T");
        answers[url] = "-";
        r->setCallback(nullptr, [this, url](HttpClient*, HttpResponse* resp) {
            answers[url] = resp->succeeded() ? std::string(resp->body().begin(), resp->body().end())
                                             : "failed: " + resp->errorText();
        });
        HttpClient::instance().send(r);
    }
    std::map<std::string, HttpClient::Outcome> outcomes() const {
        std::map<std::string, HttpClient::Outcome> m;
        for (const auto& s : HttpClient::instance().sent()) m[s.url] = s.outcome;
        return m;
    }
    // Frames until `pred` holds, at most about two seconds.
    template <class P>
    bool frameUntil(P pred) {
        for (int i = 0; i < 400 && !pred(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            headless::frame();
        }
        return pred();
    }
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::map<std::string, std::string> answers;
};

TEST_F(HttpClientTest, AHangingEndpointDoesNotHoldBackTheOtherRequestsUpToTheLimit) {
    HttpClient::instance().setLimits(HttpLimits{10, 30, 1024, 4, 16});
    for (int i = 0; i < 3; ++i) get("http://x/hang" + std::to_string(i));
    get("http://x/quick");
    EXPECT_TRUE(frameUntil([&] { return answers["http://x/quick"] == "ok"; }));  // beside three hanging ones
    EXPECT_EQ(outcomes()["http://x/quick"], HttpClient::Outcome::Answered);
    EXPECT_EQ(outcomes()["http://x/hang0"], HttpClient::Outcome::Pending);
    // Two more hanging ones: one takes the free transfer, the other waits for it.
    get("http://x/hang3");
    get("http://x/hang4");
    EXPECT_TRUE(frameUntil([&] { return transport->started == 5; }));
    for (int i = 0; i < 20; ++i) headless::frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(transport->started, 5);
    EXPECT_EQ(transport->atOnce, 4);
}

TEST_F(HttpClientTest, AFullQueueDropsItsOldestRequestWithOneLogLine) {
    // How many requests wait depends on how fast this machine's transfers end: the line is the
    // network's, printed but not part of the session's log.
    std::vector<std::string> printed;
    setLogSink([&](const LogEntry& e) {
        if (e.category == LogCategory::Http) printed.push_back(printedLine(e));
    });
    HttpClient::instance().setLimits(HttpLimits{10, 30, 1024, 1, 2});
    get("http://x/hang-running");
    ASSERT_TRUE(frameUntil([&] { return transport->started == 1; }));
    for (int i = 1; i <= 4; ++i) get("http://x/hang-queued" + std::to_string(i));
    auto o = outcomes();
    EXPECT_EQ(o["http://x/hang-queued1"], HttpClient::Outcome::Dropped);
    EXPECT_EQ(o["http://x/hang-queued2"], HttpClient::Outcome::Dropped);
    EXPECT_EQ(o["http://x/hang-queued3"], HttpClient::Outcome::Pending);
    EXPECT_EQ(o["http://x/hang-queued4"], HttpClient::Outcome::Pending);
    EXPECT_EQ(printed, (std::vector<std::string>{"http: 2 requests waiting, dropped the oldest (T)",
                                                 "http: 2 requests waiting, dropped the oldest (T)"}));
    EXPECT_TRUE(LogRecorder::instance().lines().empty());
    setLogSink(nullptr);
    EXPECT_EQ(HttpClient::instance().pending(), 3u);  // the running one and the two kept
}

TEST_F(HttpClientTest, SettleWaitsForAnswersThenCancelsWhatIsStillOpen) {
    HttpClient::instance().setLimits(HttpLimits{10, 30, 1024, 2, 16});
    get("http://x/hang-a");
    get("http://x/body=fine");
    get("http://x/hang-b");  // waits for a free transfer: the first hang holds one, then this
    HttpClient::instance().settle(0.3);
    auto o = outcomes();
    EXPECT_EQ(o["http://x/body=fine"], HttpClient::Outcome::Answered);
    EXPECT_EQ(o["http://x/hang-a"], HttpClient::Outcome::Cancelled);
    EXPECT_EQ(o["http://x/hang-b"], HttpClient::Outcome::Cancelled);
    EXPECT_EQ(answers["http://x/body=fine"], "fine");
    EXPECT_EQ(answers["http://x/hang-a"], "-");  // no callback for a cancelled request
    // Every hang that reached the transport was stopped there (the fine one is the other start).
    EXPECT_EQ(transport->cancelled, transport->started - 1);
    EXPECT_GE(transport->cancelled, 1);
    EXPECT_EQ(HttpClient::instance().pending(), 0u);
}

TEST_F(HttpClientTest, ShutdownCancelsRunningAndWaitingTransfersAtOnce) {
    HttpClient::instance().setLimits(HttpLimits{10, 30, 1024, 1, 16});
    get("http://x/hang-running");
    get("http://x/hang-waiting");
    ASSERT_TRUE(frameUntil([&] { return transport->started == 1; }));
    auto t0 = std::chrono::steady_clock::now();
    HttpClient::instance().shutdown();
    // A bound far below the hang's own ten seconds, only so a regression cannot stall the suite.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    auto o = outcomes();
    EXPECT_EQ(o["http://x/hang-running"], HttpClient::Outcome::Cancelled);
    EXPECT_EQ(o["http://x/hang-waiting"], HttpClient::Outcome::Cancelled);
    EXPECT_EQ(transport->started, 1);
    EXPECT_EQ(HttpClient::instance().pending(), 0u);
    // The client still works afterwards.
    get("http://x/body=again");
    EXPECT_TRUE(frameUntil([&] { return answers["http://x/body=again"] == "again"; }));
}

TEST_F(HttpClientTest, TheBodyBoundHoldsWhateverTheTransportChecked) {
    HttpClient::instance().setLimits(HttpLimits{10, 30, 4, 4, 16});
    get("http://x/body=four");
    get("http://x/body=fiver");
    ASSERT_TRUE(HttpClient::instance().waitIdle(5));
    headless::frame();
    EXPECT_EQ(answers["http://x/body=four"], "four");
    EXPECT_EQ(answers["http://x/body=fiver"], "failed: response body too large");
    EXPECT_EQ(outcomes()["http://x/body=fiver"], HttpClient::Outcome::Failed);
}

}  // namespace
