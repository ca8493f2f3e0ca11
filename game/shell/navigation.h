// The eight scenes and the one way to change between them: build the target anew with its
// `scene` and replace the running scene (no stack, no transition).
#pragma once
#include <string>

namespace ve {
class Scene;
}

enum class SceneId { Title, GirlSelection, LevelScreen, Bath, Salon, Facial, Makeup, Dressup };

ve::Scene* makeScene(SceneId id);
void changeScene(SceneId id);
// The scene's layer class name ("HelloWorld", "girl1_selection", ...).
const char* sceneClassName(SceneId id);
// By layer class name; false when no scene has that name.
bool sceneIdByName(const std::string& name, SceneId& out);
