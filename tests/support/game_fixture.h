// The fixture for game tests: a fresh process (engine, globals, host bridge, log), the real
// start-up through the host entries on a 768 x 1024 surface, and helpers to reach the running
// scene's layer and its named fields.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "game/shell/entries.h"
#include "game/shell/globals.h"
#include "game/shell/host.h"
#include "game/shell/navigation.h"
#include "platform/headless/headless.h"

// The state of a process that has just loaded the library: no application object, fresh engine,
// process-start globals, a recording host bridge, an empty log, no pictures loaded.
inline void freshProcess() {
    ve::setLogSink(nullptr);
    velvet::shutdown();
    ve::headless::resetEngine();
    setHostBridge(nullptr);
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshProcess();
        velvet::libraryLoaded();
        velvet::surfaceReady(768, 1024);
        ve::headless::frame();
    }
    void TearDown() override {
        velvet::shutdown();
        ve::headless::resetEngine();
    }

    // Replaces the running scene (as the runner's `scene NAME` does) and enters it.
    void go(SceneId id) {
        changeScene(id);
        ve::headless::frame();
    }
    ve::Layer* layer() const { return ve::Director::instance().runningLayer(); }
    template <class T>
    T* layerAs() const { return dynamic_cast<T*>(layer()); }
    std::string sceneName() const { return layer() ? layer()->sceneClassName() : ""; }
    const std::vector<std::string>& hostCalls() const { return recordingHostBridge()->calls; }
    const std::vector<std::string>& logLines() const { return ve::LogRecorder::instance().lines(); }

    // A node field of the running layer, by name.
    ve::Node* node(const std::string& name) const {
        auto* e = layer()->fields().find(name);
        if (!e) return nullptr;
        auto* p = std::get_if<ve::Node**>(&e->ptr);
        return p ? **p : nullptr;
    }
    int intField(const std::string& name) const {
        auto* e = layer()->fields().find(name);
        auto* p = e ? std::get_if<int*>(&e->ptr) : nullptr;
        return p ? **p : INT32_MIN;
    }
    // The world-space centre of a node's bounding box.
    static ve::Vec2 centre(ve::Node* n) {
        ve::Rect r = n->worldBoundingBox();
        return {r.midX(), r.midY()};
    }
    void tap(ve::Vec2 p) { ve::headless::tap(p); }
    void tapNode(const std::string& name) {
        ve::Node* n = node(name);
        ASSERT_NE(n, nullptr) << name;
        tap(centre(n));
    }
};
