// The command line of the desktop game.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/navigation.h"

namespace parlor {

struct Options {
    std::vector<std::string> assets;  // picture and sound folders; empty: the source tree's assets
    std::string recordPath;           // --record: the session as a velvet-play script
    std::string dumpPath;             // --dump: the state dump at exit ("-" for stdout)
    std::string shotsDir = ".";       // where F12 writes screenshots
    std::optional<int> girl;          // --girl N: girlid before the first scene change
    std::optional<SceneId> scene;     // --scene NAME: start in that scene instead of the title
    std::string sceneName;
    int windowW = 0, windowH = 0;     // --window WxH in screen points; 0: fit the screen
    bool fixedStep = false;           // every frame advances exactly one animation interval
    bool vsync = true;
    std::vector<std::pair<std::string, std::string>> settings;  // flag name without dashes, value
    bool help = false;
};

// Parses argv; false with a message for an unknown flag, a missing or bad value.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

}  // namespace parlor
