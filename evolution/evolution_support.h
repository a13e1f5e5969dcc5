// Small helpers shared by the animal-evolution components.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/ref.h"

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

// Reads a number field of another subsystem's single component through its field table, so the
// panels follow it without depending on its header (the professor's discount factor). Resolved once
// per scene; a missing component reads `fallback`.
class ForeignNumber {
public:
    ForeignNumber(std::string typeName, std::string field, float fallback)
        : typeName_(std::move(typeName)), field_(std::move(field)), fallback_(fallback) {}
    float Read(const Scene& scene);

private:
    std::string typeName_, field_;
    float fallback_;
    const Scene* resolvedFor_ = nullptr;
    Ref<Component> source_;
    std::function<float()> get_;
};

}  // namespace hl

#include "platform/scene/scene_object.h"

inline void hl::SetShown(SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
