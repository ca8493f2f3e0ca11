// Front-screen tests run with the real stand-in manifest, so picture sizes and therefore every
// hit test are the ones a player gets without art.
#pragma once
#include <algorithm>
#include <string>

#include "engine/http.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "support/game_fixture.h"

class ScreensTest : public GameTest {
protected:
    void SetUp() override {
        ve::TextureCache::instance().removeAll();
        ve::StandInManifest::instance().loadDirectory(VELVET_SOURCE_DIR "/assets/standins");
        GameTest::SetUp();
    }

    std::string picture(const std::string& name) const {
        ve::Node* n = node(name);
        if (auto* s = dynamic_cast<ve::Sprite*>(n)) return s->pictureName();
        if (auto* i = dynamic_cast<ve::MenuItem*>(n)) return i->pictureName();
        return "<no picture field " + name + ">";
    }
    bool visible(const std::string& name) const { return node(name) && node(name)->isVisible(); }
    // Host calls made from now on.
    void markHost() { hostMark_ = hostCalls().size(); }
    std::vector<std::string> hostSinceMark() const {
        return {hostCalls().begin() + std::min(hostMark_, hostCalls().size()), hostCalls().end()};
    }
    // The screen names reported since start (the value after "&cd=").
    std::vector<std::string> reportedScreens() const {
        std::vector<std::string> out;
        for (const auto& s : ve::HttpClient::instance().sent()) {
            auto at = s.url.find("&cd=");
            if (at == std::string::npos) continue;
            auto end = s.url.find('&', at + 4);
            out.push_back(s.url.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
        }
        return out;
    }
    // One layout row: picture, design position, z and scale of a sprite or menu field.
    struct Placement {
        const char* field;
        const char* picture;  // "" for a menu (its item holds the picture)
        float x, y;
        int z;
    };
    void expectPlacement(const Placement& p) const {
        ve::Node* n = node(p.field);
        ASSERT_NE(n, nullptr) << p.field;
        if (*p.picture) {
            EXPECT_EQ(picture(p.field), p.picture) << p.field;
        }
        EXPECT_FLOAT_EQ(n->getPositionX(), p.x) << p.field;
        EXPECT_FLOAT_EQ(n->getPositionY(), p.y) << p.field;
        EXPECT_EQ(n->getZOrder(), p.z) << p.field;
        EXPECT_EQ(n->getParent(), layer()) << p.field;
    }
    // Every row placed as given and added in the table's order (which, at one z, is the
    // drawing order).
    template <size_t N>
    void expectLaidOutInOrder(const Placement (&rows)[N]) const {
        for (size_t i = 0; i < N; ++i) {
            expectPlacement(rows[i]);
            if (i && node(rows[i].field) && node(rows[i - 1].field)) {
                EXPECT_GT(node(rows[i].field)->arrivalOrder(), node(rows[i - 1].field)->arrivalOrder()) << rows[i].field;
            }
        }
    }

    size_t hostMark_ = 0;
};
