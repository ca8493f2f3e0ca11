// Adds the real GLES2 renderer on a surfaceless EGL context to any test fixture: the test skips
// when no context can start, shot() draws the next frame and reads it back, pixel() reads the
// colour at a design point (origin bottom left, y up).
#pragma once
#ifdef VELVET_HAVE_GLES2
#include <gtest/gtest.h>

#include <string>

#include "engine/texture.h"
#include "platform/gles2/headless_gl.h"
#include "platform/headless/headless.h"

template <class Fixture>
class WithHeadlessGL : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::string error;
        if (!ve::gles2::startHeadlessGL(768, 1024, &error)) GTEST_SKIP() << error;
        ASSERT_TRUE(ve::gles2::installHeadlessRenderer());
    }
    void TearDown() override {
        ve::gles2::stopHeadlessGL();
        Fixture::TearDown();
    }
    ve::Image shot() {
        ve::headless::frame();
        ve::Image img;
        std::string error;
        EXPECT_TRUE(ve::gles2::readFrame(img, &error)) << error;
        return img;
    }
    // The frame's top row comes first in the image.
    static ve::Rgba pixel(const ve::Image& img, ve::Vec2 p) {
        int px = int(p.x), py = img.height - 1 - int(p.y);
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) return {};
        const uint8_t* c = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
        return {c[0], c[1], c[2], c[3]};
    }
};
#endif
