#include "game/shell/GoogleAnalytics.h"

#include <cctype>
#include <cstdio>

#include "engine/director.h"
#include "engine/log.h"
#include "game/shell/settings.h"

GoogleAnalytics* GoogleAnalytics::create() {
    return ve::makeInitialized<GoogleAnalytics>([](GoogleAnalytics& g) {
        if (!g.init()) return false;
        g.setVisible(false);
        return true;
    });
}

namespace {
// A setting goes into the query as data: percent-encoded, so that no value can add, end or
// replace a parameter. Ids made of letters, digits and "-._~" pass unchanged.
std::string queryValue(const std::string& v) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string GoogleAnalytics::requestUrl(const std::string& screenName) {
    const GameSettings& s = gameSettings();
    ve::Size win = ve::Director::instance().windowSize();
    std::string url = s.analyticsEndpoint;
    url += "?v=1&ul=en-us&t=appview&sr=";
    url += std::to_string(int(win.width)) + "x" + std::to_string(int(win.height));
    url += "&an=";
    url += kAppName;
    url += "&a=448166238&tid=";
    url += queryValue(s.trackingId);
    url += "&aid=";
    url += kAppId;
    url += "&cid=";
    url += std::string(kAppName) + queryValue(s.trackingId);
    url += "&_u=.sB&av=";
    url += kAppVersion;
    url += "&_v=ma1b3&cd=";
    url += screenName;
    url += "&qt=2500&z=185";
    return url;
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
    ve::HttpRequest* request = ve::HttpRequest::create();  // the pool drops our reference
    request->setUrl(requestUrl(screenName));
    request->setMethod(ve::HttpRequest::Type::GET);
    request->setTag("POST test1");
    // The request holds this reporter until it is destroyed after its answer.
    request->setCallback(this, [this](ve::HttpClient* c, ve::HttpResponse* r) { onHttpRequestCompleted(c, r); });
    ve::HttpClient::instance().send(request);
}

void GoogleAnalytics::onHttpRequestCompleted(ve::HttpClient*, ve::HttpResponse* response) {
    if (!response) return;
    static const std::string kNoTag;
    ve::HttpRequest* request = response->request();
    const std::string& tag = request ? request->getTag() : kNoTag;
    if (!tag.empty()) ve::log("%s completed", tag.c_str());
    int statusCode = int(response->statusCode());
    // A fixed 64-byte text: a long tag is cut, never written past the end.
    char statusString[64] = {};
    std::snprintf(statusString, sizeof statusString, "HTTP Status Code: %d, tag = %s", statusCode, tag.c_str());
    ve::log("response code: %d", statusCode);
    ve::log("response code: %s", statusString);
    if (statusCode == 200) ve::log("Success. Thank You");
    if (!response->succeeded()) {
        ve::log("response failed");
        ve::log("error buffer: %s", response->errorText().c_str());
        return;
    }
    const std::vector<char>& body = response->body();
    std::fputs("Http Test, dump data: ", stdout);
    if (!body.empty()) std::fwrite(body.data(), 1, body.size(), stdout);  // every byte, NULs too
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void reportScreenView(ve::Node* scene, const std::string& screenName) {
    GoogleAnalytics* g = GoogleAnalytics::create();
    if (!g) return;
    scene->addChild(g);
    g->call_google_analytics(screenName);
}
