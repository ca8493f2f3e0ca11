// The layers, as a rule the build keeps: the engine includes nothing of the game, the platforms or
// the apps, nor any platform header (backends implement its small interfaces); the game includes
// nothing of the platforms or the apps; platforms include nothing of the game. Hosts that drive the
// game (the runner, the desktop game, the Android library) live under apps/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

struct Rule {
    const char* folder;
    const char* forbidden;  // a regex over the include's path
};

const Rule kRules[] = {
    {"engine", R"(^(game|platform|apps)/|^(SDL|EGL/|GLES|GL/|jni\.h|curl/|android/|emscripten))"},
    {"game", R"(^(platform|apps)/|^(SDL|EGL/|GLES|GL/|jni\.h|curl/|android/|emscripten))"},
    {"platform", R"(^(game|apps)/)"},
};

std::vector<std::string> violations(const Rule& rule, int& files) {
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const std::regex forbidden(rule.forbidden);
    std::vector<std::string> out;
    for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(VELVET_SOURCE_DIR "/") + rule.folder)) {
        const auto ext = f.path().extension();
        if (!f.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(f.path());
        std::string line;
        std::smatch m;
        for (int n = 1; std::getline(in, line); ++n)
            if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), forbidden))
                out.push_back(f.path().string() + ":" + std::to_string(n) + ": " + line);
    }
    return out;
}

TEST(Layering, EachLayerIncludesOnlyWhatIsBelowIt) {
    for (const Rule& rule : kRules) {
        int files = 0;
        for (const std::string& v : violations(rule, files)) ADD_FAILURE() << v;
        EXPECT_GT(files, 3) << rule.folder << " was not searched";
    }
}

// The rule itself: a line of each kind it must refuse is refused.
TEST(Layering, TheRulesRefuseWhatTheyName) {
    struct Case {
        const char* folder;
        const char* include;
    };
    for (const Case& c : {Case{"engine", "game/shell/globals.h"}, Case{"engine", "SDL2/SDL.h"},
                          Case{"engine", "platform/gles2/gles2_renderer.h"}, Case{"game", "platform/desktop/window.h"},
                          Case{"game", "apps/velvet-play/state.h"}, Case{"platform", "game/shell/host.h"}}) {
        const Rule* rule = nullptr;
        for (const Rule& r : kRules)
            if (std::string(r.folder) == c.folder) rule = &r;
        ASSERT_NE(rule, nullptr);
        EXPECT_TRUE(std::regex_search(c.include, std::regex(rule->forbidden))) << c.folder << " " << c.include;
    }
    EXPECT_FALSE(std::regex_search("engine/node.h", std::regex(kRules[1].forbidden)));
}

}  // namespace
