// The texture cache's purge: it frees exactly the pictures nothing uses any more, at any moment
// of a frame (the facial scene's mask button purges in the middle of a touch).
#include <set>

#include "engine/fixture.h"
#include "engine/layer.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"

using namespace ve;

namespace {

std::set<std::string>* g_destroyed = nullptr;

class TextureCacheTest : public EngineTest {
protected:
    std::set<std::string> destroyed;
    void SetUp() override {
        EngineTest::SetUp();
        StandInManifest::instance().parse("tc_used.png 20x20\ntc_unused.png 20x20\ntc_captured.png 20x20\n", "tc");
        g_destroyed = &destroyed;
        Texture::setDestroyListener([](Texture* t) {
            if (g_destroyed) g_destroyed->insert(t->name());
        });
    }
    void TearDown() override {
        Texture::setDestroyListener(nullptr);
        g_destroyed = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(TextureCacheTest, PurgeFreesOnlyWhatNothingUsesEvenInTheFrameItWasLoaded) {
    TextureCache& cache = TextureCache::instance();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    run(scene);

    // All three loaded in this frame, before the frame's pool is drained.
    Sprite* user = Sprite::create("tc_used.png");
    layer->addChild(user);
    Texture* unused = cache.load("tc_unused.png");
    uint64_t unusedSerial = unused->serial();
    Sprite* source = Sprite::create("tc_captured.png");
    layer->addChild(source);
    RenderTexture* rt = RenderTexture::create(768, 1024);
    layer->addChild(rt);
    rt->begin();
    rt->visitNode(source);
    rt->end();
    layer->removeChild(source);  // only the capture holds its picture now

    cache.purgeUnused();
    EXPECT_EQ(destroyed, std::set<std::string>{"tc_unused.png"});
    EXPECT_EQ(cache.find("tc_unused.png"), nullptr);
    EXPECT_EQ(cache.find("tc_used.png"), user->getTexture());
    EXPECT_NE(cache.find("tc_captured.png"), nullptr) << "a render texture's capture still draws it";
    Texture* again = cache.load("tc_unused.png");
    EXPECT_NE(again->serial(), unusedSerial) << "loaded afresh";

    // Purging twice frees nothing more; the sprite's picture goes once the sprite is gone.
    headless::frame();
    destroyed.clear();
    cache.purgeUnused();
    EXPECT_EQ(destroyed, std::set<std::string>{"tc_unused.png"}) << "the reload was unused too";
    user->removeFromParent();
    headless::frame();
    destroyed.clear();
    cache.purgeUnused();
    EXPECT_EQ(destroyed, std::set<std::string>{"tc_used.png"});
    EXPECT_EQ(cache.find("tc_used.png"), nullptr);
    EXPECT_NE(cache.find("tc_captured.png"), nullptr);
}

}  // namespace
