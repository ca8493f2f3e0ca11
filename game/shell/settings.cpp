/*
 * Holds the one process-wide settings object, filled by name or from the environment.
 */
#include "game/shell/settings.h"

#include <cstdlib>

GameSettings& gameSettings() {
    static GameSettings s;
    return s;
}

void readSettingsFromEnvironment() {
    auto fill = [](std::string& v, const char* env) {
        // A value already set wins over the environment, and an unset variable changes nothing.
        if (const char* e = std::getenv(env); e && v.empty()) v = e;
    };
    fill(gameSettings().analyticsEndpoint, "VELVET_ANALYTICS_ENDPOINT");
    fill(gameSettings().trackingId, "VELVET_TRACKING_ID");
    fill(gameSettings().adUnit, "VELVET_AD_UNIT");
}

// Storing an empty value lets a later environment read fill it again.
bool setGameSetting(const std::string& name, const std::string& value) {
    if (name == "analytics-endpoint") gameSettings().analyticsEndpoint = value;
    else if (name == "tracking-id") gameSettings().trackingId = value;
    else if (name == "ad-unit") gameSettings().adUnit = value;
    else return false;
    return true;
}
