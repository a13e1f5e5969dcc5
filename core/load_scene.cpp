/*
 * Hands the scene index a button supplies straight to the engine's loader, which does the actual
 * switch.
 */
#include "core/load_scene.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

namespace hl {

HL_REGISTER_COMPONENT(LoadScene);

void LoadScene::Load(int32_t a) { Eng().Loader().Open(a); }

void LoadScene::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("Load", &LoadScene::Load);
}

}  // namespace hl
