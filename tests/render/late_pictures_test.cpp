// Pictures whose files arrive after they were first asked for (the web page downloads each
// scene's pictures while the game runs): while awaited they are stand-ins without a warning, and
// when the file comes the same texture, already on sprites, takes its pixels. A file that does
// not come, or comes broken, is reported as any missing picture is.
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/fixture.h"
#include "render/picture_folder.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "engine/texture.h"
#include "platform/pictures/pictures.h"

using namespace ve;
namespace fs = std::filesystem;

namespace {

class LatePicturesTest : public PictureFolderTest {
protected:
    LatePicturesTest() : PictureFolderTest("late_pictures") {}
    std::set<std::string> onTheWay;
    void SetUp() override {
        PictureFolderTest::SetUp();
        TextureCache::instance().setAwaited([this](const std::string& n) { return onTheWay.count(n) > 0; });
        StandInManifest::instance().parse("late.png 4x2 shape=rect color=#ff0000\n"
                                          "never.png 4x2 shape=rect color=#ff0000\n",
                                          "late");
        LogRecorder::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().setAwaited(nullptr);
        PictureFolderTest::TearDown();
    }
    static Image blue(int w, int h) {
        Image img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {0, 0, 255, 255});
        return img;
    }
};

TEST_F(LatePicturesTest, AnAwaitedPictureWaitsQuietlyAndTakesItsFileOnArrival) {
    onTheWay = {"late.png"};
    Sprite* s = Sprite::create("late.png");
    ASSERT_NE(s, nullptr);
    Texture* t = s->getTexture();
    EXPECT_TRUE(t->isStandIn());
    EXPECT_TRUE(TextureCache::instance().isAwaited(t));
    EXPECT_EQ(t->getContentSize(), Size(4, 2));  // laid out at its manifest size meanwhile
    EXPECT_TRUE(LogRecorder::instance().lines().empty());
    uint32_t before = t->generation;

    ASSERT_TRUE(pictures::writePng((dir / "late.png").string(), blue(4, 2)));
    onTheWay.clear();
    EXPECT_TRUE(TextureCache::instance().arrive("late.png"));
    // The same texture, on the same sprite, now shows the file.
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_FALSE(t->isStandIn());
    EXPECT_FALSE(TextureCache::instance().isAwaited(t));
    EXPECT_GT(t->generation, before);  // renderers upload it again
    const Image& img = t->image();     // decoded as a frame drawing it would
    EXPECT_TRUE(t->isOpaque());
    ASSERT_EQ(img.rgba.size(), size_t(4 * 2 * 4));
    EXPECT_EQ(img.rgba[0], 0);
    EXPECT_EQ(img.rgba[2], 255);
    EXPECT_TRUE(LogRecorder::instance().lines().empty());
}

TEST_F(LatePicturesTest, ANameNobodyAwaitsIsStillAMissingPicture) {
    onTheWay = {"late.png"};
    Texture* t = TextureCache::instance().load("never.png");
    EXPECT_TRUE(t->isStandIn());
    EXPECT_FALSE(TextureCache::instance().isAwaited(t));
    EXPECT_EQ(LogRecorder::instance().lines(),
              std::vector<std::string>{"texture: \"never.png\" not found, using its stand-in"});
}

TEST_F(LatePicturesTest, AFileThatNeverComesOrComesBrokenIsReportedAndStaysItsStandIn) {
    onTheWay = {"late.png", "never.png"};
    Texture* late = TextureCache::instance().load("late.png");
    Texture* never = TextureCache::instance().load("never.png");
    std::ofstream(dir / "late.png", std::ios::binary) << "\x89PNG\r\n\x1a\n broken after the signature";
    onTheWay.clear();  // the host gave up on both
    EXPECT_FALSE(TextureCache::instance().arrive("late.png"));
    EXPECT_FALSE(TextureCache::instance().arrive("never.png"));
    EXPECT_TRUE(late->isStandIn());
    EXPECT_TRUE(never->isStandIn());
    EXPECT_EQ(late->image().rgba.size(), size_t(4 * 2 * 4));  // still drawable, as its stand-in
    auto lines = LogRecorder::instance().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"late.png\" is unreadable"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "texture: \"never.png\" not found, using its stand-in");
}

TEST_F(LatePicturesTest, ArrivalOfAPictureNotYetLoadedOrAlreadyRealChangesNothing) {
    ASSERT_TRUE(pictures::writePng((dir / "late.png").string(), blue(4, 2)));
    EXPECT_TRUE(TextureCache::instance().arrive("late.png"));  // never asked for: the next load finds it
    EXPECT_EQ(TextureCache::instance().find("late.png"), nullptr);
    Texture* t = TextureCache::instance().load("late.png");
    ASSERT_FALSE(t->isStandIn());
    uint32_t gen = t->generation;
    EXPECT_TRUE(TextureCache::instance().arrive("late.png"));
    EXPECT_EQ(t->generation, gen);
}

}  // namespace
