// The screen-view reporter without a network: the request text, the answer's log lines (including
// a tag too long for the 64-byte status text), and the path with no endpoint configured.
#include "engine/http.h"
#include "game/shell/GoogleAnalytics.h"
#include "game/shell/settings.h"
#include "support/game_fixture.h"

namespace {

class AnalyticsTest : public GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        gameSettings() = GameSettings{};
    }
    // Runs the reporter's callback on a made-up answer and returns what it printed.
    std::string answer(const std::string& tag, long code, bool ok, const std::string& body, const std::string& error) {
        ve::HttpRequest* req = ve::HttpRequest::create();
        req->setTag(tag);
        auto resp = ve::RefPtr<ve::HttpResponse>::adopt(new ve::HttpResponse(req));
        resp->code_ = code;
        resp->succeed_ = ok;
        resp->error_ = error;
        resp->body_.assign(body.begin(), body.end());
        GoogleAnalytics* g = GoogleAnalytics::create();
        ve::LogRecorder::instance().clear();
        testing::internal::CaptureStdout();
        g->onHttpRequestCompleted(&ve::HttpClient::instance(), resp.get());
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(AnalyticsTest, WithNoEndpointTheRequestIsStillBuiltAndReportedFailed) {
    // The title sent its screen view at launch; the fixture's first frame delivered the answer.
    const auto& sent = ve::HttpClient::instance().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvet%20Parlor&a=448166238&tid="
                           "&aid=com.quillmoss.velvetparlor&cid=Velvet%20Parlor&_u=.sB&av=42.1&_v=ma1b3"
                           "&cd=Helloworld&qt=2500&z=185");
    const std::vector<std::string> expected{"POST test1 completed", "response code: 0",
                                            "response code: HTTP Status Code: 0, tag = POST test1",
                                            "response failed", "error buffer: no endpoint configured"};
    const auto& lines = logLines();
    auto at = std::search(lines.begin(), lines.end(), expected.begin(), expected.end());
    EXPECT_NE(at, lines.end()) << testing::PrintToString(lines);
}

TEST_F(AnalyticsTest, TheClientIdIsTheAppNameAndTrackingIdBackToBack) {
    gameSettings().analyticsEndpoint = "https://collect.invalid/c";
    gameSettings().trackingId = "UA-1-2";
    EXPECT_EQ(GoogleAnalytics::requestUrl("Bath_View"),
              "https://collect.invalid/c?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvet%20Parlor&a=448166238"
              "&tid=UA-1-2&aid=com.quillmoss.velvetparlor&cid=Velvet%20ParlorUA-1-2&_u=.sB&av=42.1&_v=ma1b3"
              "&cd=Bath_View&qt=2500&z=185");
}

TEST_F(AnalyticsTest, ATrackingIdCannotAddOrReplaceQueryParameters) {
    gameSettings().analyticsEndpoint = "https://collect.invalid/c";
    gameSettings().trackingId = "X&cd=Injected#";
    EXPECT_EQ(GoogleAnalytics::requestUrl("Bath_View"),
              "https://collect.invalid/c?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvet%20Parlor&a=448166238"
              "&tid=X%26cd%3DInjected%23&aid=com.quillmoss.velvetparlor&cid=Velvet%20ParlorX%26cd%3DInjected%23"
              "&_u=.sB&av=42.1&_v=ma1b3&cd=Bath_View&qt=2500&z=185");
}

TEST_F(AnalyticsTest, AnswersAreLoggedLineByLine) {
    struct Case {
        std::string tag;
        long code;
        bool ok;
        std::string body;
        std::vector<std::string> lines;
        std::string printed;
    };
    const std::string longTag(100, 't');
    // "HTTP Status Code: 404, tag = " is 29 characters; the 64-byte text keeps 63 of them.
    const std::string cut = "HTTP Status Code: 404, tag = " + std::string(34, 't');
    const Case cases[] = {
        {"POST test1", 200, true, "fine",
         {"POST test1 completed", "response code: 200", "response code: HTTP Status Code: 200, tag = POST test1",
          "Success. Thank You"},
         "Http Test, dump data: fine\n"},
        {"POST test1", 500, true, "",
         {"POST test1 completed", "response code: 500", "response code: HTTP Status Code: 500, tag = POST test1"},
         "Http Test, dump data: \n"},
        {"", 200, true, "x",
         {"response code: 200", "response code: HTTP Status Code: 200, tag = ", "Success. Thank You"},
         "Http Test, dump data: x\n"},
        {longTag, 404, false, "ignored",
         {longTag + " completed", "response code: 404", "response code: " + cut, "response failed",
          "error buffer: connection reset"},
         ""},
    };
    for (const Case& c : cases) {
        std::string printed = answer(c.tag, c.code, c.ok, c.body, c.ok ? "" : "connection reset");
        EXPECT_EQ(logLines(), c.lines) << c.code;
        EXPECT_EQ(printed, c.printed) << c.code;
    }
}

TEST_F(AnalyticsTest, NoResponseDoesNothing) {
    GoogleAnalytics* g = GoogleAnalytics::create();
    ve::LogRecorder::instance().clear();
    g->onHttpRequestCompleted(&ve::HttpClient::instance(), nullptr);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(AnalyticsTest, ThePendingRequestHoldsItsReporter) {
    ve::Scene* bath = makeScene(SceneId::Bath);  // built and reported, not yet running
    ASSERT_FALSE(bath->getChildren().empty());
    GoogleAnalytics* reporter = nullptr;
    for (ve::Node* n : bath->getChildren().front()->getChildren())
        if (auto* g = dynamic_cast<GoogleAnalytics*>(n)) reporter = g;
    ASSERT_NE(reporter, nullptr);
    // The layer's reference, the request's and, until the end of the frame, the pool's.
    EXPECT_EQ(reporter->refCount(), 3u);
    ve::Director::instance().replace(bath);
    ve::headless::frame();  // the pool drains; the answer (no endpoint) is delivered and the request destroyed
    EXPECT_EQ(reporter->refCount(), 1u);
}

}  // namespace
