// The screen-view reporter each scene adds to itself: one HTTP GET per scene build, answer logged.
#pragma once
#include <string>

#include "engine/http.h"
#include "engine/layer.h"

class GoogleAnalytics : public ve::Layer {
public:
    // A new reporter in the autorelease pool; the scene it is added to keeps it.
    static GoogleAnalytics* create();
    const char* typeName() const override { return "GoogleAnalytics"; }

    void call_google_analytics(const std::string& screenName);
    void onHttpRequestCompleted(ve::HttpClient* sender, ve::HttpResponse* response);

    // The request text for a screen, with the current settings and window size.
    static std::string requestUrl(const std::string& screenName);

    static constexpr const char* kAppName = "Velvet%20Parlor";
    static constexpr const char* kAppId = "com.quillmoss.velvetparlor";
    static constexpr const char* kAppVersion = "42.1";

protected:
    VE_CREATABLE
    GoogleAnalytics() = default;
};

// What every scene does at the end of its construction: add a reporter as an invisible child and
// send the screen name once.
void reportScreenView(ve::Node* scene, const std::string& screenName);
