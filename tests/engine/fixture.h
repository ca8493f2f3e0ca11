#pragma once
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "platform/headless/headless.h"

// Every engine test starts from a fresh process state, with a 768 x 1024 design space on a
// surface of the same size, and a running scene with one layer.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ve::setLogSink(nullptr);
        ve::headless::resetEngine();
        auto& d = ve::Director::instance();
        d.setFrameSize({768, 1024});
        d.setDesignSize(768, 1024, ve::DesignFit::ExactFit);
    }
    void TearDown() override { ve::headless::resetEngine(); }

    // Runs `scene` and steps one frame so it is entered.
    void run(ve::Scene* scene) {
        ve::Director::instance().run(scene);
        ve::headless::frame();
    }
};
