/*
 * Holds the process's one settings object and fills it from two sources. A value set by name marks
 * its setting as given, which keeps the environment from replacing it later.
 */
#include "game/shell/settings.h"

#include <cstdlib>

GameSettings& gameSettings() {
    static GameSettings s;
    return s;
}

void readSettingsFromEnvironment() {
    auto fill = [](std::string& v, bool given, const char* env) {
        // After ad-unit is set to an empty text, adUnitGiven is true and VELVET_AD_UNIT is
        // ignored.
        if (const char* e = std::getenv(env); e && !given && v.empty()) v = e;
    };
    GameSettings& s = gameSettings();
    fill(s.analyticsEndpoint, s.endpointGiven, "VELVET_ANALYTICS_ENDPOINT");
    fill(s.trackingId, s.trackingIdGiven, "VELVET_TRACKING_ID");
    fill(s.adUnit, s.adUnitGiven, "VELVET_AD_UNIT");
}

bool setGameSetting(const std::string& name, const std::string& value) {
    GameSettings& s = gameSettings();
    if (name == "analytics-endpoint") s.analyticsEndpoint = value, s.endpointGiven = true;
    else if (name == "tracking-id") s.trackingId = value, s.trackingIdGiven = true;
    else if (name == "ad-unit") s.adUnit = value, s.adUnitGiven = true;
    else return false;
    return true;
}
