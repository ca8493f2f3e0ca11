// Values the game needs but must not carry in its source: the analytics endpoint, the tracking
// id and the advertisement unit id. Empty by default; the runners read flags or the environment,
// the Android host hands them over through a native setter.
#pragma once
#include <string>

struct GameSettings {
    std::string analyticsEndpoint;
    std::string trackingId;
    std::string adUnit;
    // Set by a flag or the setter, even to nothing: the environment leaves these alone.
    bool endpointGiven = false, trackingIdGiven = false, adUnitGiven = false;
};

GameSettings& gameSettings();
// Fills the settings no flag or setter gave from VELVET_ANALYTICS_ENDPOINT, VELVET_TRACKING_ID and
// VELVET_AD_UNIT.
void readSettingsFromEnvironment();
// Sets one setting by its flag name without dashes ("analytics-endpoint", "tracking-id",
// "ad-unit"); false for an unknown name.
bool setGameSetting(const std::string& name, const std::string& value);
