// A test whose pictures come from a folder of its own: the real picture provider, an empty cache
// searching only that folder (one per process), and everything put back afterwards.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/texture.h"
#include "engine/fixture.h"
#include "platform/pictures/pictures.h"

class PictureFolderTest : public EngineTest {
protected:
    explicit PictureFolderTest(const char* name) : name_(name) {}
    std::filesystem::path dir;

    void SetUp() override {
        EngineTest::SetUp();
        ve::pictures::installImageProvider();
        dir = std::filesystem::temp_directory_path() / ("velvet_" + std::string(name_) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        savedPaths_ = ve::TextureCache::instance().searchPaths();
        ve::TextureCache::instance().removeAll();
        ve::TextureCache::instance().setSearchPaths({dir.string()});
    }
    void TearDown() override {
        ve::TextureCache::instance().removeAll();
        ve::TextureCache::instance().setSearchPaths(savedPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineTest::TearDown();
    }

private:
    const char* name_;
    std::vector<std::string> savedPaths_;
};
