// What holds for every scene as it is built, checked the same way for each.
#pragma once
#include <gtest/gtest.h>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/standins.h"

// Every sprite child at the design scale (tests run on a window of the design size) with its
// stand-in picture: a picture missing from the manifest falls back to a 64 x 64 box and silently
// changes every hit test built on it. Every node field names a node of this scene, the layer's
// own child or a menu's item.
inline void expectSpritesAndFieldsOfTheScene(const ve::Layer* layer) {
    for (ve::Node* child : layer->getChildren()) {
        auto* s = dynamic_cast<ve::Sprite*>(child);
        if (!s) continue;
        EXPECT_NE(ve::StandInManifest::instance().find(s->pictureName()), nullptr) << s->pictureName();
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f) << s->pictureName();
        EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f) << s->pictureName();
    }
    for (const auto& e : layer->fields().entries()) {
        auto* p = std::get_if<ve::Node**>(&e.ptr);
        if (!p) continue;
        ASSERT_NE(*p, nullptr) << e.name;
        const ve::Node* parent = (**p)->getParent();
        EXPECT_TRUE(parent == layer || (parent && parent->getParent() == layer)) << e.name;
    }
}
