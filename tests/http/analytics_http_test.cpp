// The screen-view reporter against a server on 127.0.0.1: the request the server receives, the
// log lines and body dump for its answers, a server that never answers, a body over the bound,
// and a reporter whose scene is gone before the answer.
#include <cstdio>

#include "engine/http.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/settings.h"
#include "http/local_server.h"
#include "platform/net/curl_transport.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kTrackingId = "UA-4711-2";
const ve::CancelFlag kNotCancelled{false};

// The query every scene sends, written out in full (not built by the code under test).
std::string expectedQuery(const std::string& screen) {
    return std::string("v=1&ul=en-us&t=appview&sr=768x1024&an=Velvet%20Parlor&a=448166238&tid=UA-4711-2") +
           "&aid=com.quillmoss.velvetparlor&cid=Velvet%20ParlorUA-4711-2&_u=.sB&av=42.1&_v=ma1b3&cd=" + screen +
           "&qt=2500&z=185";
}

class AnalyticsHttpTest : public GameTest {
protected:
    void SetUp() override {
        gameSettings().analyticsEndpoint = server.url("/collect");
        gameSettings().trackingId = kTrackingId;
        ve::HttpClient::instance().setTransport(std::make_shared<ve::net::CurlTransport>());
        ve::HttpClient::instance().setLimits(limits());
        GameTest::SetUp();  // launches: the title sends its screen view
        settle();
    }
    void TearDown() override {
        ve::HttpClient::instance().waitIdle(10);
        GameTest::TearDown();
        ve::HttpClient::instance().setTransport(nullptr);
        ve::HttpClient::instance().setLimits(ve::HttpLimits{});
        gameSettings() = GameSettings{};
    }
    virtual ve::HttpLimits limits() const { return ve::HttpLimits{2, 5, 1 << 20}; }

    // Waits for every answer and delivers it in one frame.
    void settle() {
        ASSERT_TRUE(ve::HttpClient::instance().waitIdle(10));
        ve::headless::frame();
    }
    // The log lines of the reporter (the texture cache's stand-in lines left out).
    std::vector<std::string> reporterLines() const {
        std::vector<std::string> out;
        for (const auto& l : logLines())
            if (l.rfind("texture: ", 0) != 0) out.push_back(l);
        return out;
    }

    LocalHttpServer server;
};

TEST_F(AnalyticsHttpTest, EveryScenesRequestLineCarriesItsScreenViewUrl) {
    girlid = 2;
    struct Case { SceneId scene; const char* screen; };
    const Case cases[] = {{SceneId::GirlSelection, "Girl1_Selection"}, {SceneId::LevelScreen, "Level_Screen"},
                          {SceneId::Bath, "Bath_View"},              {SceneId::Salon, "New_Hair_Salon"},
                          {SceneId::Facial, "Wedding_makeover"},     {SceneId::Makeup, "Wedding_makeup"},
                          {SceneId::Dressup, "Dressup_girl1"},       {SceneId::Title, "Helloworld"}};
    std::vector<std::string> expected{"GET /collect?" + expectedQuery("Helloworld") + " HTTP/1.1"};
    for (const Case& c : cases) {
        go(c.scene);
        settle();
        expected.push_back("GET /collect?" + expectedQuery(c.screen) + " HTTP/1.1");
    }
    ASSERT_TRUE(server.waitForRequests(expected.size(), 10));
    EXPECT_EQ(server.requestLines(), expected);
}

TEST_F(AnalyticsHttpTest, AnswersAreLoggedAndTheirBodiesDumped) {
    struct Case { int status; const char* reason; std::string body; std::vector<std::string> lines; };
    const Case cases[] = {
        {200, "OK", "thanks", {"POST test1 completed", "response code: 200",
                               "response code: HTTP Status Code: 200, tag = POST test1", "Success. Thank You"}},
        {404, "Not Found", "no such page", {"POST test1 completed", "response code: 404",
                                            "response code: HTTP Status Code: 404, tag = POST test1"}},
        {200, "OK", std::string("a\0b\n", 4), {"POST test1 completed", "response code: 200",
                                               "response code: HTTP Status Code: 200, tag = POST test1",
                                               "Success. Thank You"}},
    };
    for (const Case& c : cases) {
        server.answer(c.status, c.reason, c.body);
        changeScene(SceneId::Bath);  // built and sent now; the next frame runs it and the answer
        ASSERT_TRUE(ve::HttpClient::instance().waitIdle(10));
        ve::LogRecorder::instance().clear();
        testing::internal::CaptureStdout();
        ve::headless::frame();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(reporterLines(), c.lines) << c.status;
        EXPECT_EQ(out, "Http Test, dump data: " + c.body + "\n") << c.status;
    }
}

// A transfer that breaks off after its status line is one failure: no "Success" line, no dump.
TEST_F(AnalyticsHttpTest, TheBodyBoundHoldsAtItsEdgeAndABrokenAnswerIsAFailure) {
    const std::vector<std::string> ok = {"POST test1 completed", "response code: 200",
                                         "response code: HTTP Status Code: 200, tag = POST test1", "Success. Thank You"};
    auto failed = [](const std::string& why) {
        return std::vector<std::string>{"POST test1 completed", "response code: 0",
                                        "response code: HTTP Status Code: 0, tag = POST test1", "response failed",
                                        "error buffer: " + why};
    };
    const std::string limit(16, 'x'), over(17, 'x');
    struct Case { const char* what; std::string raw; std::vector<std::string> lines; std::string out; };
    const Case cases[] = {
        {"exactly the bound", "HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n" + limit, ok,
         "Http Test, dump data: " + limit + "\n"},
        {"one byte over, announced", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n" + over,
         failed("response body too large"), ""},
        {"one byte over, unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + over,
         failed("response body too large"), ""},
        {"cut inside the headers", "HTTP/1.1 200 OK\r\nContent-Le", {}, ""},
        {"body shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", {}, ""},
    };
    ve::HttpClient::instance().setLimits(ve::HttpLimits{2, 5, 16});
    for (const Case& c : cases) {
        server.raw(c.raw);
        changeScene(SceneId::Facial);
        ASSERT_TRUE(ve::HttpClient::instance().waitIdle(10)) << c.what;
        ve::LogRecorder::instance().clear();
        testing::internal::CaptureStdout();
        ve::headless::frame();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.what;
        std::vector<std::string> lines = reporterLines();
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.what;
        } else {
            // Broken answers: libcurl's own words for the error, but the same failure otherwise.
            ASSERT_EQ(lines.size(), 5u) << c.what << testing::PrintToString(lines);
            std::vector<std::string> head = failed("");
            head.pop_back();
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), head) << c.what;
            EXPECT_GT(lines[4].size(), std::string("error buffer: ").size()) << c.what;
        }
        EXPECT_EQ(ve::HttpClient::instance().sent().back().outcome,
                  c.out.empty() ? ve::HttpClient::Outcome::Failed : ve::HttpClient::Outcome::Answered) << c.what;
    }
}

class SilentServerTest : public AnalyticsHttpTest {
protected:
    ve::HttpLimits limits() const override { return ve::HttpLimits{1, 1, 1 << 20}; }
};

TEST_F(SilentServerTest, AServerThatNeverAnswersEndsInResponseFailedWithinTheTimeLimit) {
    server.silent();
    changeScene(SceneId::Makeup);
    ASSERT_TRUE(server.waitForRequests(2, 10));  // the title's and the makeup scene's
    // The total limit is 1 s; the wait is only a bound so a hang cannot stall the suite.
    ASSERT_TRUE(ve::HttpClient::instance().waitIdle(15));
    ve::LogRecorder::instance().clear();
    testing::internal::CaptureStdout();
    ve::headless::frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<std::string> lines = reporterLines();
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"POST test1 completed", "response code: 0",
                                        "response code: HTTP Status Code: 0, tag = POST test1", "response failed"}));
    EXPECT_EQ(lines[4].rfind("error buffer: ", 0), 0u);
    EXPECT_NE(lines[4].find("timed out"), std::string::npos) << lines[4];
}

// A reporter that counts its instances, to see when the last reference goes.
class CountedReporter : public GoogleAnalytics {
public:
    CountedReporter() { ++alive; }
    ~CountedReporter() override { --alive; }
    static inline int alive = 0;
};

TEST_F(AnalyticsHttpTest, ReplacingTheSceneBeforeTheAnswerStillRunsTheCallbackThenFreesTheReporter) {
    server.answer(200, "OK", "late");
    server.hold();
    go(SceneId::Bath);
    ASSERT_TRUE(server.waitForRequests(2, 10));
    // The bath's own reporter: a child of its layer, also held by its pending request.
    GoogleAnalytics* bathReporter = nullptr;
    for (ve::Node* n : layer()->getChildren())
        if (auto* g = dynamic_cast<GoogleAnalytics*>(n)) bathReporter = g;
    ASSERT_NE(bathReporter, nullptr);
    EXPECT_FALSE(bathReporter->isVisible());
    EXPECT_EQ(bathReporter->refCount(), 2u);

    // A second reporter on the same layer, added as every scene adds its own, whose lifetime can
    // be watched. Its request waits behind the held one.
    auto* counted = new CountedReporter();
    counted->init();
    layer()->addChild(counted);
    counted->release();
    counted->call_google_analytics("Bath_View");

    go(SceneId::Title);  // the bath and its layer are gone
    EXPECT_EQ(bathReporter->refCount(), 1u);  // only the request holds it now
    EXPECT_EQ(bathReporter->getParent(), nullptr);
    EXPECT_EQ(CountedReporter::alive, 1);

    ve::LogRecorder::instance().clear();
    server.release();
    for (int i = 0; i < 600 && CountedReporter::alive > 0; ++i) {  // bounded: 600 frames of waiting
        ve::HttpClient::instance().waitIdle(0.05);
        ve::headless::frame();
    }
    EXPECT_EQ(CountedReporter::alive, 0);
    int completed = 0;
    for (const auto& l : reporterLines()) completed += l == "POST test1 completed";
    EXPECT_EQ(completed, 3);  // the bath's reporter, the counted one and the new title's
}

TEST(CurlTransport, SpeaksOnlyHttpAndHttps) {
    ve::net::CurlTransport t;
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://127.0.0.1/", "127.0.0.1/x"}) {
        ve::TransportResult r = t.perform(url, ve::HttpRequest::Type::GET, ve::HttpLimits{1, 1, 1024}, kNotCancelled);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.error, "unsupported URL scheme (only http and https)") << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST(CurlTransport, AClosedPortFailsWithCurlsErrorText) {
    int port;
    {
        LocalHttpServer s;  // a port that was just free, now closed again
        port = s.port();
    }
    ve::net::CurlTransport t;
    ve::TransportResult r =
        t.perform("http://127.0.0.1:" + std::to_string(port) + "/", ve::HttpRequest::Type::GET, ve::HttpLimits{1, 2, 1024}, kNotCancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.error.empty());
}

// Header and trailer lines are not body, so only a bound of their own stops an endpoint that sends
// them without end: the transfer fails at that bound, long before the server is done.
TEST(CurlTransport, HeaderAndTrailerLinesWithoutEndStopAtTheirBound) {
    constexpr size_t kServerWouldSend = 64u << 20;
    const std::string pad = "X-Pad: " + std::string(120, 'p') + "\r\n";
    struct Case { const char* what; std::string head; };
    const Case cases[] = {
        {"endless headers", "HTTP/1.1 200 OK\r\n"},
        {"endless trailers after a chunked body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.stream(c.head, pad, kServerWouldSend);
        ve::net::CurlTransport t;
        ve::HttpLimits limits{2, 20, 1024};
        ve::TransportResult r = t.perform(server.url(), ve::HttpRequest::Type::GET, limits, kNotCancelled);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, "response headers too large") << c.what;
        EXPECT_EQ(r.code, 0) << c.what;
        EXPECT_TRUE(r.body.empty()) << c.what;
        // What the kernel buffered on the way is all the server got out; the rest was refused.
        EXPECT_LT(server.streamed(), kServerWouldSend / 4) << c.what;
    }

    // Trailers within the bound are part of a good answer.
    LocalHttpServer server;
    server.raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
               "2\r\nok\r\n0\r\nX-Checksum: 1\r\n\r\n");
    ve::net::CurlTransport t;
    ve::TransportResult r = t.perform(server.url(), ve::HttpRequest::Type::GET, ve::HttpLimits{2, 5, 1024}, kNotCancelled);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "ok");
}

}  // namespace
