/*
 * Writes "Level N" once, at start, into the Text on its own object, using the stored
 * "CurrentLevel" or 0 when none is stored.
 */
#include "core/level_text.h"

#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(LevelText);

void LevelText::Start() {
    if (auto* label = GetComponent<Text>())
        label->text = "Level " + std::to_string(Eng().Store().GetInt("CurrentLevel", 0));
}

void LevelText::Describe(Fields& f) { Component::Describe(f); }

}  // namespace hl
