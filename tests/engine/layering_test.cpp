// The engine stays free of platform headers: backends implement its small interfaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

TEST(EngineLayering, NoEngineFileIncludesPlatformHeaders) {
    const std::regex forbidden(R"(#\s*include\s*[<"](SDL|EGL/|GLES|GL/|jni\.h|curl/|android/))");
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(VELVET_SOURCE_DIR "/engine")) {
        std::ifstream in(f.path());
        std::string line;
        int n = 0;
        ++files;
        while (std::getline(in, line)) {
            ++n;
            EXPECT_FALSE(std::regex_search(line, forbidden)) << f.path().filename() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(files, 10);
}
