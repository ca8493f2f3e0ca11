// Picture memory: a picture file is decoded the first time a frame draws it (a sprite parked
// outside the window, hidden or fully transparent costs none), its CPU copy goes once the GPU
// has it and comes back from the file after a lost context, and a scene change releases the
// pictures only the old scene used.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/fixture.h"
#include "render/picture_folder.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "platform/gles2/gles2_renderer.h"
#include "platform/gles2/headless_gl.h"
#include "platform/pictures/pictures.h"
#include "render/block_picture.h"
#include "support/headless_gl_test.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

// A 40 x 30 picture, transparent but for an opaque 10 x 8 block of one colour at (12, 9).
Image blockPicture(Rgba c) {
    return ::blockPicture(40, 30, 12, 9, 10, 8, [c](int, int) { return c; });
}
// The block and the one transparent pixel kept around it.
const Rect kVisible(11, 8, 12, 10);
constexpr double kVisibleArea = 12.0 * 10.0;

class PictureMemoryTest : public PictureFolderTest {
protected:
    PictureMemoryTest() : PictureFolderTest("picture_memory") {}
    Layer* layer = nullptr;

    void SetUp() override {
        PictureFolderTest::SetUp();
        const std::pair<const char*, Rgba> pictures[] = {
            {"pm_a.png", {255, 0, 0, 255}},     {"pm_b.png", {0, 255, 0, 255}},
            {"pm_shared.png", {0, 0, 255, 255}}, {"pm_parked.png", {255, 255, 0, 255}},
            {"pm_hidden.png", {0, 255, 255, 255}}, {"pm_clear.png", {255, 0, 255, 255}},
            {"pm_snap.png", {255, 128, 0, 255}},
        };
        for (auto& [name, colour] : pictures) {
            std::string error;
            ASSERT_TRUE(pictures::writePng((dir / name).string(), blockPicture(colour), &error)) << error;
        }
        layer = newScene();
        LogRecorder::instance().clear();
        decodedBefore = TextureCache::instance().decodes();
    }
    // A new scene with one layer, made the running one at the next frame.
    Layer* newScene() {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        s->addChild(l);
        Director::instance().replace(s);
        return l;
    }
    Sprite* add(Layer* to, const char* picture, Vec2 at, int z = 0) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(at);
        to->addChild(s, z);
        return s;
    }
    unsigned long decodedBefore = 0;
    // Files decoded since the test began.
    unsigned long decodes() const { return TextureCache::instance().decodes() - decodedBefore; }
};

TEST_F(PictureMemoryTest, APictureIsDecodedByTheFirstFrameThatDrawsIt) {
    Sprite* shown = add(layer, "pm_a.png", {300, 400});
    // Sprites a frame does not draw: parked far outside the window, hidden, fully transparent.
    Sprite* parked = add(layer, "pm_parked.png", {20000, 20000});
    add(layer, "pm_hidden.png", {500, 500})->setVisible(false);
    add(layer, "pm_clear.png", {500, 700})->setOpacity(0);
    EXPECT_EQ(parked->getContentSize(), Size(40, 30)) << "the size comes from the file's header";
    EXPECT_EQ(parked->boundingBox(), Rect(19980, 19985, 40, 30));
    EXPECT_EQ(decodes(), 0u) << "building a scene decodes nothing";

    headless::frame();
    EXPECT_EQ(decodes(), 1u);
    EXPECT_TRUE(shown->getTexture()->hasImage());
    EXPECT_EQ(shown->getTexture()->visibleRect(), kVisible);
    for (const char* name : {"pm_parked.png", "pm_hidden.png", "pm_clear.png"}) {
        Texture* t = TextureCache::instance().find(name);
        EXPECT_FALSE(t->hasImage()) << name;
        EXPECT_FALSE(t->marginsKnown()) << name;
        EXPECT_EQ(t->cpuBytes(), 0u) << name;
    }
    // The first frame showing a picture covers what every later frame covers: its visible part.
    const FrameStats first = Director::instance().lastFrameStats();
    EXPECT_EQ(first.pixels, kVisibleArea);
    headless::frame();
    EXPECT_EQ(Director::instance().lastFrameStats().pixels, first.pixels);
    EXPECT_EQ(Director::instance().lastFrameStats().quads, first.quads);

    parked->setPosition(600, 200);  // brought into the window
    headless::frame();
    EXPECT_EQ(decodes(), 2u);
    EXPECT_TRUE(parked->getTexture()->hasImage());
    EXPECT_EQ(Director::instance().lastFrameStats().pixels, 2 * kVisibleArea);
    EXPECT_EQ(TextureCache::instance().decodedBytes(), 2 * size_t(kVisibleArea) * 4) << "trimmed parts, not whole pictures";
}

TEST_F(PictureMemoryTest, LeavingASceneReleasesItsPicturesAndKeepsThoseTheNextSceneShows) {
    add(layer, "pm_a.png", {200, 200});
    Sprite* shared = add(layer, "pm_shared.png", {400, 400});
    headless::frame();
    const uint64_t sharedSerial = shared->getTexture()->serial();
    ASSERT_EQ(decodes(), 2u);

    Layer* next = newScene();
    add(next, "pm_shared.png", {100, 900});
    Sprite* b = add(next, "pm_b.png", {600, 300});
    headless::frame();

    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.find("pm_a.png"), nullptr) << "only the old scene used it";
    ASSERT_NE(cache.find("pm_shared.png"), nullptr);
    EXPECT_EQ(cache.find("pm_shared.png")->serial(), sharedSerial) << "shown by both: kept, not loaded again";
    EXPECT_EQ(decodes(), 3u) << "only the new picture was decoded";
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(Texture::heldCpuBytes(), cache.find("pm_shared.png")->cpuBytes() + b->getTexture()->cpuBytes())
        << "nothing of the old scene's pixels is held";

    // Back to a scene with the first picture: it is loaded and decoded afresh.
    Layer* third = newScene();
    add(third, "pm_a.png", {200, 200});
    headless::frame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(decodes(), 4u);
}

TEST_F(PictureMemoryTest, AFileThatDoesNotDecodeWhenFirstDrawnIsDrawnAsItsStandInAtItsSize) {
    // Whole as a file (every chunk in place) but its image data is not a compressed stream.
    std::string bytes;
    {
        std::ifstream in(dir / "pm_a.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes[idat + 4] = bytes[idat + 5] = '\xff';
    std::ofstream(dir / "pm_broken.png", std::ios::binary) << bytes;

    Sprite* s = add(layer, "pm_broken.png", {300, 300});
    EXPECT_FALSE(s->getTexture()->isStandIn()) << "looked whole when loaded";
    headless::frame();
    EXPECT_TRUE(s->getTexture()->isStandIn());
    EXPECT_EQ(s->getContentSize(), Size(40, 30)) << "the layout made with its size stays";
    EXPECT_TRUE(s->getTexture()->hasImage());
    const std::vector<std::string> line{"texture: \"pm_broken.png\" is unreadable (corrupt (a chunk fails its CRC check)), using its stand-in"};
    EXPECT_EQ(LogRecorder::instance().lines(), line);

    // Left and loaded again by another scene: said once.
    add(newScene(), "pm_broken.png", {300, 300});
    headless::frame();
    headless::frame();
    EXPECT_EQ(LogRecorder::instance().lines(), line);
}

TEST_F(PictureMemoryTest, PicturesFirstShownTogetherAreDecodedSideBySideAndReportedInDrawingOrder) {
    // Enough pictures that several threads share them; every third one does not decode.
    std::string good, broken;
    {
        std::ifstream in(dir / "pm_a.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    broken = good;
    broken[broken.find("IDAT") + 4] = '\xff';
    broken[broken.find("IDAT") + 5] = '\xff';
    std::vector<Sprite*> sprites;
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i) {
        // Named so that drawing order, name order and creation order all differ.
        std::string name = "pm_many_" + std::to_string((i * 7) % 24) + ".png";
        const bool bad = i % 3 == 2;
        std::ofstream(dir / name, std::ios::binary) << (bad ? broken : good);
        Sprite* s = add(layer, name.c_str(), {float(40 + (i % 6) * 120), float(100 + (i / 6) * 200)}, 24 - i);
        sprites.push_back(s);
        if (bad) expected.insert(expected.begin(), "texture: \"" + name + "\" is unreadable (corrupt (a chunk fails its CRC check)), using its stand-in");
    }
    headless::frame();
    EXPECT_EQ(LogRecorder::instance().lines(), expected) << "one line each, in the order the frame draws them";
    for (size_t i = 0; i < sprites.size(); ++i) {
        Texture* t = sprites[i]->getTexture();
        EXPECT_EQ(t->isStandIn(), i % 3 == 2) << t->name();
        EXPECT_TRUE(t->hasImage()) << t->name();
        if (!t->isStandIn()) {
            EXPECT_EQ(t->visibleRect(), kVisible) << t->name();
        }
    }
    EXPECT_EQ(decodes(), 16u);
}

using PictureMemoryGLTest = WithHeadlessGL<PictureMemoryTest>;

TEST_F(PictureMemoryGLTest, PicturesLeaveTheCPUOnTheGPUAndComeBackFromTheirFilesAfterALostContext) {
    Sprite* a = add(layer, "pm_a.png", {200, 200});
    Sprite* b = add(layer, "pm_b.png", {600, 300});
    // A snapshot of one more picture, which then shows only through the snapshot.
    Sprite* snap = add(layer, "pm_snap.png", {400, 800});
    RenderTexture* rt = RenderTexture::create(768, 1024);
    rt->setPosition(384, 512);
    layer->addChild(rt, 2);
    headless::frame();  // the scene runs
    rt->clear(0, 0, 0, 0);
    rt->begin();
    rt->visitNode(snap);
    rt->end();
    snap->setVisible(false);

    Image before = shot();
    EXPECT_EQ(pixel(before, {200, 200}), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixel(before, {400, 800}), Rgba(255, 128, 0, 255)) << "through the snapshot";
    gles2::GLES2Renderer* renderer = gles2::headlessRenderer();
    auto expectOnlyOnTheGPU = [&](const char* when) {
        for (Texture* t : {a->getTexture(), b->getTexture(), snap->getTexture()}) {
            EXPECT_FALSE(t->hasImage()) << t->name() << " " << when;
            EXPECT_TRUE(t->marginsKnown()) << t->name() << " " << when;
        }
        EXPECT_EQ(Texture::heldCpuBytes(), 0u) << when;
        EXPECT_NE(a->getTexture()->gpuHandle, 0u) << when;
        EXPECT_EQ(snap->getTexture()->gpuHandle, 0u) << "drawn only into the snapshot " << when;
        // Two trimmed pictures and the snapshot's own target.
        EXPECT_EQ(renderer->textureBytes(), 2 * size_t(kVisibleArea) * 4 + size_t(768) * 1024 * 4) << when;
    };
    expectOnlyOnTheGPU("after the first frame");
    const unsigned long decoded = decodes();
    EXPECT_EQ(decoded, 3u);

    std::string error;
    ASSERT_TRUE(gles2::reloadAfterContextLoss(&error)) << error;
    EXPECT_EQ(renderer->textureBytes(), 0u) << "everything went with the context";
    Image after = shot();
    EXPECT_EQ(decodes(), decoded + 3) << "every picture decoded again from its file";
    EXPECT_EQ(after.rgba, before.rgba) << "the frame looks as it did before the loss";
    expectOnlyOnTheGPU("after the lost context");
}

}  // namespace
