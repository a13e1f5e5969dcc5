// An assembly scene: a script of drags for the family in assembly_showcase.h.
// The wasp back, then the wings; the failed hybrid's animation starts 1 s after the change.
#pragma once

#include "showcase/assembly_showcase.h"

namespace hl {

class AdFailWingHead : public AssemblyShowcase {
    HL_COMPONENT(AdFailWingHead)
    Ref<SceneObject> failcat;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failcat.get(); }
    void Ending() override { SwitchOnHybridAnimationLater(); }
};

}  // namespace hl
