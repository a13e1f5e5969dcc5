// An assembly scene: a script of drags for the family in assembly_showcase.h.
// The horn, then four presses on the legs; the hybrid is held at its first pose until 1 s after it
// shows.
#pragma once

#include "showcase/assembly_showcase.h"

namespace hl {

class AdFailLegs : public AssemblyShowcase {
    HL_COMPONENT(AdFailLegs)
    Ref<SceneObject> failCat;
    Ref<Text> clickText;
    bool animaBool = false;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failCat.get(); }
    void Ending() override;
};

}  // namespace hl
