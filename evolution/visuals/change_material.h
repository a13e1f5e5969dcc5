// An action that the lab animal's animations call at a chosen frame (a clip event): it gives the
// animal its new material and shows its particles.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class ChangeMaterial : public Component {
    HL_COMPONENT(ChangeMaterial)
    Ref<SceneObject> animal;  // its renderer takes `mat`
    Material mat;
    Ref<SceneObject> particle1, particle2;
    void Change();
    void SetActiveParticle1();
    void SetActiveParticle2();
    void Describe(Fields& f) override;
};

}  // namespace hl
