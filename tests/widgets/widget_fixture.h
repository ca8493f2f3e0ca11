// A bare running scene for the shared widgets: a fresh engine in the 768 x 1024 design space,
// the globals at their process-start values, and one all-touches layer that records what
// reaches it, so a test can see which touches the widgets leave to the scene.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "game/shell/globals.h"
#include "platform/headless/headless.h"

namespace widgets {

inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// The scene's own layer: all-touches input, every phase recorded.
class SceneLayer : public ve::Layer {
public:
    static SceneLayer* create() {
        auto* l = ve::createLayer<SceneLayer>();
        l->setTouchInput(true);
        return l;
    }
    void onTouchesBegan(const ve::TouchSet&) override { events().push_back("layer:began"); }
    void onTouchesMoved(const ve::TouchSet&) override { events().push_back("layer:moved"); }
    void onTouchesEnded(const ve::TouchSet&) override { events().push_back("layer:ended"); }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ve::setLogSink(nullptr);
        ve::headless::resetEngine();
        resetGlobalsToProcessStart();
        events().clear();
        auto& d = ve::Director::instance();
        d.setFrameSize({768, 1024});
        d.setDesignSize(768, 1024, ve::DesignFit::ExactFit);
        scene = ve::Scene::create();
        root = SceneLayer::create();
        scene->addChild(root);
    }
    void TearDown() override {
        ve::headless::resetEngine();
        resetGlobalsToProcessStart();
    }
    // Runs the scene (its children register for touches as they enter) and steps one frame.
    void start() {
        ve::Director::instance().run(scene);
        ve::headless::frame();
    }
    // A 64 x 64 item (the stand-in size of an unlisted picture) that logs its activation.
    static ve::ImageItem* item(const std::string& name, ve::Vec2 at) {
        auto* i = ve::ImageItem::create("widget_test_item.png", "widget_test_item.png",
                                            [name](ve::Ref*) { events().push_back(name); });
        i->setPosition(at);
        return i;
    }
    static void down(ve::Vec2 p) { step(ve::TouchPhase::Began, p); }
    static void move(ve::Vec2 p) { step(ve::TouchPhase::Moved, p); }
    static void up(ve::Vec2 p) { step(ve::TouchPhase::Ended, p); }
    static void step(ve::TouchPhase phase, ve::Vec2 p) {
        ve::headless::touchAt(phase, p);
        ve::headless::frame();
    }

    ve::Scene* scene = nullptr;
    SceneLayer* root = nullptr;
};

}  // namespace widgets
