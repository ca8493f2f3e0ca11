// Trimmed pictures: a picture's fully transparent margins are found once, when it is loaded,
// and a frame draws only the rest of it, at the same place and with the same look. The game
// sees nothing of it: sizes, bounding boxes and the whole picture's pixels stay as they were.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/fixture.h"
#include "engine/layer.h"
#include "engine/render_queue.h"
#include "engine/sprite.h"
#include "engine/standins.h"
#include "platform/gles2/headless_gl.h"
#include "render/block_picture.h"
#include "platform/pictures/pictures.h"
#include "support/headless_gl_test.h"

using namespace ve;

namespace {

// A 60 x 40 picture, transparent but for an opaque 10 x 6 block at (20, 8) (origin top left),
// and, when `hint` is set, a barely visible pixel in each corner (so it cannot be trimmed).
Image blockPicture(bool hint) {
    Image img = ::blockPicture(60, 40, 20, 8, 10, 6,
                               [](int x, int y) { return Rgba{uint8_t(200 + x), uint8_t(10 * (y - 8)), 90, 255}; });
    if (hint)
        for (int c : {0, 59, 60 * 39, 60 * 39 + 59}) img.rgba[size_t(c) * 4 + 3] = 1;
    return img;
}

Texture* pictureOf(const char* name, bool hint) {
    Texture* t = TextureCache::instance().load(name);
    t->setImage(blockPicture(hint));
    return t;
}

// The quad's four corners in world space.
std::vector<Vec2> corners(const Quad& q) {
    return {q.world.apply({0, 0}), q.world.apply({q.w, 0}), q.world.apply({0, q.h}), q.world.apply({q.w, q.h})};
}

class TrimmingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pictures::installImageProvider();
        StandInManifest::instance().parse("tr_block.png 60x40\ntr_hint.png 60x40\n", "tr");
    }
};

TEST_F(TrimmingTest, APictureKeepsItsSizeAndPixelsButShowsOnlyItsVisiblePart) {
    Texture* t = pictureOf("tr_block.png", false);
    EXPECT_EQ(t->visibleRect(), Rect(19, 7, 12, 8)) << "the block and one transparent pixel around it";
    EXPECT_EQ(t->visiblePixels().width, 12);
    EXPECT_EQ(t->visiblePixels().height, 8);
    EXPECT_EQ(t->image().rgba, blockPicture(false).rgba) << "the whole picture reads as it was given";
    EXPECT_EQ(pictureOf("tr_hint.png", true)->visibleRect(), Rect(0, 0, 60, 40));

    Sprite* s = Sprite::createFromTexture(t);
    s->setPosition(100, 200);
    EXPECT_EQ(s->getContentSize(), Size(60, 40));
    EXPECT_EQ(s->boundingBox(), Rect(70, 180, 60, 40)) << "hit tests use the whole picture";
}

TEST_F(TrimmingTest, TheCutQuadCoversExactlyWhereTheVisiblePartWasOnTheWholeQuad) {
    Texture* t = pictureOf("tr_block.png", false);
    struct Case {
        const char* what;
        bool flipX, flipY;
        float scaleX, scaleY, rotation;
    };
    const Case cases[] = {
        {"plain", false, false, 1, 1, 0},
        {"flipped across", true, false, 1, 1, 0},
        {"flipped upside down", false, true, 1, 1, 0},
        {"both flips, scaled and turned", true, true, 1.5f, 0.5f, 30},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createFromTexture(t);
        s->setPosition(300, 400);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        RenderQueue q;
        s->visit(q, Affine::identity());
        ASSERT_EQ(q.quads().size(), 1u) << c.what;
        const Quad& cut = q.quads()[0];
        EXPECT_EQ(cut.uv, Rect(19, 7, 12, 8)) << c.what;
        // Where the visible part's corners are on the whole picture, in the sprite's own space
        // (texture y runs down, the sprite's up; flips mirror the picture in its box).
        Affine world = s->toWorldTransform();
        auto onSprite = [&](float u, float v) {
            float x = c.flipX ? 60 - u : u, y = c.flipY ? v : 40 - v;
            return world.apply({x, y});
        };
        std::vector<Vec2> want = {onSprite(19, 7), onSprite(31, 7), onSprite(19, 15), onSprite(31, 15)};
        for (const Vec2& p : corners(cut)) {
            bool found = false;
            for (const Vec2& w : want) found |= std::fabs(p.x - w.x) < 1e-3f && std::fabs(p.y - w.y) < 1e-3f;
            EXPECT_TRUE(found) << c.what << ": corner " << p.x << ", " << p.y;
        }
    }
}

TEST_F(TrimmingTest, APictureWithNothingVisibleQueuesNothingAndCoversNothing) {
    Texture* t = TextureCache::instance().load("tr_block.png");
    Image clear = blockPicture(false);
    std::fill(clear.rgba.begin(), clear.rgba.end(), 0);
    t->setImage(clear);
    EXPECT_EQ(t->visibleRect().size, Size(0, 0));
    Sprite* s = Sprite::createFromTexture(t);
    s->setPosition(100, 100);
    RenderQueue q;
    s->visit(q, Affine::identity());
    EXPECT_TRUE(q.quads().empty());
    EXPECT_EQ(q.coveredPixels(), 0.0);
    EXPECT_EQ(s->getContentSize(), Size(60, 40));
}

TEST_F(TrimmingTest, AStandInIsTrimmedWhenLoadedAndPaintsNothingOutsideItsBounds) {
    StandInManifest::instance().parse(
        "tr_s_rect.png 200x120 shape=rect color=#ff0000 rect=30,20,50,40\n"
        "tr_s_label.png 200x120 shape=ellipse color=#00ff00 rect=100,10,60,90 label=\"a long label text\"\n"
        "tr_s_frame.png 200x120 shape=frame color=#0000ff rect=0,0,200,120\n"
        "tr_s_round.png 200x120 shape=roundrect color=#ffff0080 rect=150,70,50,50 label=x\n"
        "tr_s_none.png 200x120 shape=none\n"
        "tr_s_none_label.png 200x120 shape=none rect=10,10,40,40 label=only\n",
        "tr");
    struct Case { const char* name; Rect bounds; };
    const Case cases[] = {
        {"tr_s_rect.png", Rect(29, 19, 52, 42)},
        {"tr_s_label.png", Rect(97, 7, 66, 96)},
        {"tr_s_frame.png", Rect(0, 0, 200, 120)},
        {"tr_s_round.png", Rect(147, 67, 53, 53)},
        {"tr_s_none.png", Rect()},
        {"tr_s_none_label.png", Rect(7, 7, 46, 46)},
    };
    for (const Case& c : cases) {
        Texture* t = TextureCache::instance().load(c.name);
        EXPECT_EQ(t->visibleRect(), c.bounds) << c.name << ": known before any pixel is drawn";
        Image whole = pictures::drawStandInNamed(c.name, 200, 120);
        const Rect& b = c.bounds;
        int painted = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) {
                bool inside = x >= b.minX() && x < b.maxX() && y >= b.minY() && y < b.maxY();
                uint8_t a = whole.rgba[(size_t(y) * 200 + size_t(x)) * 4 + 3];
                painted += a != 0;
                if (!inside) {
                    ASSERT_EQ(a, 0) << c.name << " paints (" << x << ", " << y << ") outside its bounds";
                }
            }
        if (b.size.width > 0) {
            EXPECT_GT(painted, 0) << c.name;
        }
        // The part drawn on its own is the same pixels as that part of the whole drawing.
        EXPECT_EQ(t->image().rgba, whole.rgba) << c.name;
    }
}

TEST_F(TrimmingTest, PicturesMadeSideBySideAreThoseMadeOneByOne) {
    // Enough stand-ins of every kind that several threads share the work; the list also holds
    // repeats, a null and a picture that already has its pixels, which are passed over.
    const char* shapes[] = {"rect", "ellipse", "roundrect", "frame"};
    std::string manifest;
    for (int i = 0; i < 24; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "tr_p%02d.png %dx%d shape=%s color=#%02x80c0 rect=%d,%d,%d,%d%s\n", i,
                      80 + i * 7, 60 + i * 5, shapes[i % 4], 40 + i * 8, i, i * 2, 30 + i * 3, 20 + i * 4,
                      i % 3 == 0 ? " label=\"side by side\"" : "");
        manifest += line;
    }
    StandInManifest::instance().parse(manifest, "tr");
    std::vector<Texture*> pictures;
    for (int i = 0; i < 24; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tr_p%02d.png", i);
        pictures.push_back(TextureCache::instance().load(name));
    }
    Texture* decoded = pictureOf("tr_block.png", false);
    const std::vector<uint8_t> decodedPixels = decoded->visiblePixels().rgba;
    std::vector<Texture*> asked = pictures;
    asked.insert(asked.end(), {pictures[3], nullptr, decoded, pictures[3], pictures[20]});
    for (Texture* t : pictures) ASSERT_FALSE(t->hasImage()) << t->name() << " is drawn only when asked";

    TextureCache::instance().preparePixels(asked);

    for (Texture* t : pictures) {
        ASSERT_TRUE(t->hasImage()) << t->name();
        EXPECT_EQ(t->image().rgba, pictures::drawStandInNamed(t->name(), t->pixelWidth(), t->pixelHeight()).rgba)
            << t->name();
    }
    EXPECT_EQ(decoded->visiblePixels().rgba, decodedPixels);
    TextureCache::instance().preparePixels({});  // nothing to do is not an error
}

using TrimmingGLTest = WithHeadlessGL<TrimmingTest>;

TEST_F(TrimmingGLTest, ATrimmedPictureLooksAsTheWholeOneDid) {
    TextureCache::instance().removeAll();
    Texture* trimmed = pictureOf("tr_block.png", false);
    Texture* whole = pictureOf("tr_hint.png", true);
    ASSERT_LT(trimmed->visibleRect().size.width, 60);
    ASSERT_EQ(whole->visibleRect().size.width, 60);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto place = [&](Texture* t, float x) {
        Sprite* s = Sprite::createFromTexture(t);
        s->setPosition(x, 500);
        s->setScale(3.3f);
        s->setRotation(17);
        s->setFlipX(true);
        layer->addChild(s);
    };
    place(trimmed, 200);
    place(whole, 560);
    run(scene);
    Image img = shot();
    // The same picture 360 units to the right; only the four faint corners differ.
    int compared = 0, differ = 0, lit = 0;
    for (int y = 380; y < 620; ++y)
        for (int x = 60; x < 340; ++x) {
            Rgba a = pixel(img, {float(x) + 0.5f, float(y) + 0.5f}), b = pixel(img, {float(x) + 360.5f, float(y) + 0.5f});
            ++compared;
            lit += a.r > 150;
            differ += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
        }
    EXPECT_EQ(differ, 0) << "of " << compared << " pixels";
    EXPECT_GT(lit, 300) << "the block is drawn (about 33 x 20 pixels)";
}

}  // namespace
