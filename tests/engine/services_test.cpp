// HTTP client delivery, texture cache sizes and stand-ins, audio clamping, notifications.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio.h"
#include "engine/http.h"
#include "engine/notification.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "fixture.h"

using namespace ve;

namespace {

class ServicesTest : public EngineTest {};

// Blocks for 20 ms so that the scene can be replaced while a request is under way, and notes which
// thread ran it.
struct SlowTransport : HttpTransport {
    std::atomic<int> calls{0};
    std::thread::id worker;
    TransportResult perform(const std::string& url, HttpRequest::Type, const HttpLimits&, const CancelFlag&) override {
        worker = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++calls;
        return TransportResult{200, true, "", {'o', 'k'}};
    }
};

struct Reporter : Node {
    static Reporter* create() { return makeAutoreleased<Reporter>(); }
    // The pointer is followed unchecked, so a test must set destroyed before the node can be
    // freed.
    ~Reporter() override { ++*destroyed; }
    int* destroyed = nullptr;
};

TEST_F(ServicesTest, ResponseArrivesOnTheRenderingThreadAfterItsSceneWasReplaced) {
    auto transport = std::make_shared<SlowTransport>();
    HttpClient::instance().setTransport(transport);
    int destroyed = 0;
    Scene* s = Scene::create();
    Reporter* rep = Reporter::create();
    rep->destroyed = &destroyed;
    s->addChild(rep);
    run(s);

    std::thread::id callbackThread;
    long code = 0;
    HttpRequest* req = HttpRequest::create();
    req->setUrl("http://127.0.0.1:1/x");
    req->setTag("T");
    // The locals are captured by reference, so the answer has to arrive before the test body ends.
    req->setCallback(rep, [&](HttpClient*, HttpResponse* r) {
        callbackThread = std::this_thread::get_id();
        code = r->statusCode();
    });
    HttpClient::instance().send(req);
    // With the old scene gone, the request's hold on its callback target is what keeps rep alive.
    // The two frames let the swap happen and the autorelease pool drain.
    Director::instance().replace(Scene::create());
    headless::frames(2);
    EXPECT_EQ(destroyed, 0);  // the pending request keeps the reporter alive
    ASSERT_TRUE(HttpClient::instance().waitIdle(5));
    // The answer is handed over on this thread, so a frame has to run after the wait before code
    // and destroyed are checked.
    headless::frame();
    EXPECT_EQ(code, 200);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_NE(transport->worker, std::this_thread::get_id());
    EXPECT_EQ(destroyed, 1);  // freed once the request was destroyed after its answer
    // The client is a shared instance, so the fake transport is taken out again for the tests that
    // follow.
    HttpClient::instance().setTransport(nullptr);
}

TEST_F(ServicesTest, BadUrlsFailFastWithoutReachingTheTransport) {
    auto transport = std::make_shared<SlowTransport>();
    HttpClient::instance().setTransport(transport);
    struct Case { const char* url; const char* error; };
    // The second URL has a query but nothing in front of it, and counts as unconfigured just like
    // the empty one.
    const Case cases[] = {{"", "no endpoint configured"},
                          {"?v=1&t=appview", "no endpoint configured"},
                          {"ftp://host/x", "unsupported URL scheme (only http and https)"},
                          {"file:///etc/passwd", "unsupported URL scheme (only http and https)"}};
    for (const auto& c : cases) {
        std::string error;
        // Starts as true so that a callback that never ran fails the check below instead of
        // passing it.
        bool ok = true;
        HttpRequest* req = HttpRequest::create();
        req->setUrl(c.url);
        req->setCallback(nullptr, [&](HttpClient*, HttpResponse* r) {
            ok = r->succeeded();
            error = r->errorText();
        });
        HttpClient::instance().send(req);
        headless::frame();
        EXPECT_FALSE(ok) << c.url;
        EXPECT_EQ(error, c.error) << c.url;
    }
    EXPECT_EQ(transport->calls, 0);
    HttpClient::instance().setTransport(nullptr);
}

// A transport that answers later by itself (as a browser's fetch does): it is handed the
// request on the rendering thread, no worker is involved, and its answer, given whenever the
// transport likes, reaches the callback during the next frame with the body bound applied.
struct LaterTransport : HttpTransport {
    // Each answer function is kept beside its URL, which lets the test reply when and in which
    // order it likes.
    std::vector<std::pair<std::string, Done>> started;
    int performed = 0;
    // Counts calls only; the test expects none, because start already took the request.
    TransportResult perform(const std::string&, HttpRequest::Type, const HttpLimits&, const CancelFlag&) override {
        ++performed;
        return {};
    }
    // Returning true tells the client that the request was taken and that done will be called
    // later.
    bool start(const std::string& url, HttpRequest::Type, const HttpLimits&, Done done) override {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        started.emplace_back(url, std::move(done));
        return true;
    }
    // Set at construction, so the transport has to be created on the rendering thread for the
    // check in start to hold.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ServicesTest, ANonBlockingTransportAnswersInALaterFrameWithoutAWorker) {
    auto transport = std::make_shared<LaterTransport>();
    HttpClient::instance().setTransport(transport);
    // The last value bounds the body at 4 bytes. The limits belong to the shared client and are
    // put back to their defaults at the end.
    HttpClient::instance().setLimits(HttpLimits{1, 1, 4});
    struct Answer { long code = -1; bool ok = false; std::string error, body; int calls = 0; };
    Answer a[2];
    for (int i = 0; i < 2; ++i) {
        HttpRequest* req = HttpRequest::create();
        req->setUrl("http://127.0.0.1:1/collect?n=" + std::to_string(i));
        // The index is captured by value because the loop variable is gone by the time an answer
        // comes.
        req->setCallback(nullptr, [&, i](HttpClient*, HttpResponse* r) {
            a[i].code = r->statusCode();
            a[i].ok = r->succeeded();
            a[i].error = r->errorText();
            a[i].body.assign(r->body().begin(), r->body().end());
            ++a[i].calls;
        });
        HttpClient::instance().send(req);
    }
    // Both requests were started from within send, as no frame has run yet. This has to stop the
    // test on failure, since the entries are indexed below.
    ASSERT_EQ(transport->started.size(), 2u);
    EXPECT_EQ(transport->started[1].first, "http://127.0.0.1:1/collect?n=1");
    headless::frames(3);
    EXPECT_EQ(a[0].calls + a[1].calls, 0);  // nothing is answered before the transport says so
    EXPECT_EQ(HttpClient::instance().pending(), 2u);

    // Answers in the other order; the second body is over the bound of 4 bytes.
    transport->started[1].second(TransportResult{404, true, "", {'n', 'o'}});
    // Five bytes against a bound of 4, so a status of 200 still ends as a failure, while the two
    // bytes of the other answer pass.
    transport->started[0].second(TransportResult{200, true, "", {'l', 'o', 'n', 'g', '!'}});
    headless::frame();
    EXPECT_EQ(a[1].calls, 1);
    // A 404 counts as success: succeeded says that an answer came through, and the status code is
    // left to the caller.
    EXPECT_TRUE(a[1].ok);
    EXPECT_EQ(a[1].code, 404);
    EXPECT_EQ(a[1].body, "no");
    EXPECT_EQ(a[0].calls, 1);
    EXPECT_FALSE(a[0].ok);
    EXPECT_EQ(a[0].error, "response body too large");
    EXPECT_EQ(HttpClient::instance().pending(), 0u);
    EXPECT_EQ(transport->performed, 0);
    HttpClient::instance().setTransport(nullptr);
    HttpClient::instance().setLimits(HttpLimits{});
}

TEST_F(ServicesTest, PictureSizesComeFromTheFileThenTheManifestThenADefault) {
    std::string dir = ::testing::TempDir() + "/ve_pics_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, std::vector<unsigned char> bytes) {
        std::ofstream f(dir + "/" + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // The eight signature bytes, then the header chunk's length, 13 as a big-endian number, and
    // its type IHDR.
    std::vector<unsigned char> sig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto png = [&](uint32_t w, uint32_t h) {
        auto v = sig;
        // Width and height follow with the high byte first, so 33 becomes 0, 0, 0, 33. The result
        // is 24 bytes with no pixel data, which is enough for a size to be read.
        for (uint32_t x : {w, h})
            for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
        return v;
    };
    write("real.png", png(33, 44));
    write("huge.png", png(100000, 100000));
    write("short.png", {0x89, 'P', 'N'});
    // Forty bytes are long enough to hold a header, so this one fails on its signature and not as
    // truncated.
    write("wrong.png", std::vector<unsigned char>(40, 'x'));
    // Every entry has its own size, which shows where a result came from. wrong.png is left out so
    // that it falls through to the 64x64 default.
    StandInManifest::instance().parse("huge.png 50x60\nshort.png 70x80\nnofile.png 12x34\n", "test");
    // Textures are cached by name, so one loaded earlier under the same name would hide these
    // files.
    TextureCache::instance().removeAll();
    TextureCache::instance().setSearchPaths({dir});
    struct Case { const char* name; int w, h; bool standIn; const char* logLine; };
    const Case cases[] = {
        {"real.png", 33, 44, false, nullptr},
        {"huge.png", 50, 60, true, "texture: \"huge.png\" is unreadable (absurd size 100000x100000), using its stand-in"},
        {"short.png", 70, 80, true, "texture: \"short.png\" is unreadable (truncated), using its stand-in"},
        {"wrong.png", 64, 64, true, "texture: \"wrong.png\" is unreadable (not a PNG), using its stand-in"},
        {"nofile.png", 12, 34, true, "texture: \"nofile.png\" not found, using its stand-in"},
        {"../escape.png", 64, 64, true, "texture: \"../escape.png\" not found, using its stand-in"},
    };
    for (const auto& c : cases) {
        // Cleared for each case because the whole log is compared, so an extra line fails too.
        LogRecorder::instance().clear();
        Sprite* s = Sprite::create(c.name);
        EXPECT_EQ(s->getContentSize(), Size(float(c.w), float(c.h))) << c.name;
        EXPECT_EQ(s->getTexture()->isStandIn(), c.standIn) << c.name;
        if (c.logLine) EXPECT_EQ(LogRecorder::instance().lines(), std::vector<std::string>{c.logLine});
        else EXPECT_TRUE(LogRecorder::instance().lines().empty());
        // Loaded once per name: a second sprite shares the texture and logs nothing.
        LogRecorder::instance().clear();
        EXPECT_EQ(Sprite::create(c.name)->getTexture(), s->getTexture());
        EXPECT_TRUE(LogRecorder::instance().lines().empty());
    }
    TextureCache::instance().setSearchPaths({});
    TextureCache::instance().removeAll();
}

TEST_F(ServicesTest, ManifestExpandsRangesAndRejectsBadLines) {
    // A manifest of its own, so these entries stay out of the shared one.
    StandInManifest m;
    LogRecorder::instance().clear();
    m.parse("# comment\nhair_%d.png 768x1024 range=1..3 color=#ff000080 rect=1,2,3,4 label=\"hair %d\"\n"
            "bad line\nneg.png -5x4\n", "x.txt");
    // The range includes both ends, so 3 exists and 4 does not. The number replaces %d in the
    // label as well as in the name.
    ASSERT_NE(m.find("hair_3.png"), nullptr);
    EXPECT_EQ(m.find("hair_3.png")->label, "hair 3");
    // The last colour pair is alpha: hex 80 is 128.
    EXPECT_EQ(m.find("hair_2.png")->color, Rgba(255, 0, 0, 128));
    EXPECT_EQ(m.find("hair_1.png")->rw, 3);
    EXPECT_EQ(m.find("hair_4.png"), nullptr);
    EXPECT_EQ(m.find("neg.png"), nullptr);
    EXPECT_EQ(LogRecorder::instance().lines(),
              (std::vector<std::string>{"standins: x.txt line 3 is not a valid entry", "standins: x.txt line 4 is not a valid entry: size -5x4 is not within 1..4096"}));
}

TEST_F(ServicesTest, VolumesClampToTheEngineRange) {
    auto& a = AudioEngine::instance();
    struct Case { float in, out; };
    // Values outside 0 to 1 move to the nearer end: 5 becomes 1 and -3 becomes 0.
    for (const auto& c : {Case{5.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{-3.0f, 0.0f}}) {
        a.setMusicVolume(c.in);
        a.setSoundVolume(c.in);
        EXPECT_FLOAT_EQ(a.musicVolume(), c.out);
        EXPECT_FLOAT_EQ(a.soundVolume(), c.out);
    }
}

TEST_F(ServicesTest, NotificationsReachObserversUntilRemoved) {
    int n = 0;
    int me = 0;
    // The address of me merely identifies the observer; removal has to pass the same address and
    // name.
    NoticeBoard::instance().subscribe(&me, "evt", [&](Ref*) { ++n; });
    NoticeBoard::instance().post("evt");
    NoticeBoard::instance().post("other");
    NoticeBoard::instance().unsubscribe(&me, "evt");
    NoticeBoard::instance().post("evt");
    EXPECT_EQ(n, 1);
    // Posts are recorded whether or not anyone listens: "other" had no observer and the last "evt"
    // came after the removal, yet both are listed.
    EXPECT_EQ(NoticeBoard::instance().posted(), (std::vector<std::string>{"evt", "other", "evt"}));
}

}  // namespace
