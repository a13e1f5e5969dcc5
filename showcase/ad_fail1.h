// An assembly scene: a script of drags for the family in assembly_showcase.h.
// Wings, then the wasp back; the failed hybrid's animation starts 1 s after the change.
#pragma once

#include "showcase/assembly_showcase.h"

namespace hl {

class AdFail1 : public AssemblyShowcase {
    HL_COMPONENT(AdFail1)
    Ref<SceneObject> failCat;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failCat.get(); }
    void Ending() override { SwitchOnHybridAnimationLater(); }
};

}  // namespace hl
