/*
 * Maps scene ids to layer class names and builder functions through one table. Building, changing
 * and naming a scene all look up their row by id, while sceneIdByName searches the same rows by
 * name. A new scene therefore needs its enum value and one row here.
 */
#include "engine/director.h"
#include "game/bath/BathView.h"
#include "game/dressup/dressup_girl1.h"
#include "game/facial/wedding_makeover.h"
#include "game/makeup/weddingmakeup.h"
#include "game/salon/new_hair_sallon.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/girl1_selection.h"
#include "game/shell/navigation.h"

namespace {
struct SceneEntry {
    SceneId id;
    const char* name;
    ve::Scene* (*build)();
};
const SceneEntry kScenes[] = {
    {SceneId::Title, "HelloWorld", &HelloWorld::scene},
    {SceneId::GirlSelection, "girl1_selection", &girl1_selection::scene},
    {SceneId::LevelScreen, "Level_Screen", &Level_Screen::scene},
    {SceneId::Bath, "BathView", &BathView::scene},
    {SceneId::Salon, "new_hair_sallon", &new_hair_sallon::scene},
    {SceneId::Facial, "wedding_makeover", &wedding_makeover::scene},
    {SceneId::Makeup, "weddingmakeup", &weddingmakeup::scene},
    {SceneId::Dressup, "dressup_girl1", &dressup_girl1::scene},
};
// Rows are matched by id, not position, so their order is free except for the first, which answers
// for an id without a row.
const SceneEntry& entry(SceneId id) {
    for (const auto& e : kScenes)
        if (e.id == id) return e;
    return kScenes[0];
}
}  // namespace

ve::Scene* makeScene(SceneId id) { return entry(id).build(); }

// The new scene is fully built before the director is asked to replace the running one.
void changeScene(SceneId id) { ve::Director::instance().replace(makeScene(id)); }

const char* sceneClassName(SceneId id) { return entry(id).name; }

// The match is exact, including case; out is left untouched when it fails.
bool sceneIdByName(const std::string& name, SceneId& out) {
    for (const auto& e : kScenes)
        if (name == e.name) {
            out = e.id;
            return true;
        }
    return false;
}
