// Small helpers shared by the animal-evolution components.
#pragma once

#include <array>
#include <string>
#include <string_view>


namespace hl {

class Component;
class Engine;
class Scene;
class SceneObject;

// The eight animals, by the names of their containers: the animal identifiers of the lab.
const std::array<std::string, 8>& AnimalContainerNames();
bool IsAnimalName(std::string_view name);

// Plays a named sound effect when the sound setting ("soundSetting", default 1) is on.
void PlayEffectIfSoundOn(Engine& engine, const std::string& effect);

// Shows or hides an object that may be missing.
inline void SetShown(SceneObject* object, bool shown);

}  // namespace hl

#include "platform/scene/scene_object.h"

inline void hl::SetShown(SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
