// An assembly scene: a script of drags for the family in assembly_showcase.h.
// Wings, three presses on the legs, then the wasp back; the hybrid's animation is left to the scene.
#pragma once

#include "showcase/assembly_showcase.h"

namespace hl {

class AdFailAll : public AssemblyShowcase {
    HL_COMPONENT(AdFailAll)
    Ref<SceneObject> failCat;
    Ref<SceneObject> wingPos, legPos;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failCat.get(); }
};

}  // namespace hl
