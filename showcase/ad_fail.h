// The four assembly scenes: each a script of drags for the family in assembly_showcase.h.
#pragma once

#include "showcase/assembly_showcase.h"

namespace hl {

// Wings, then the wasp back; the failed hybrid's animation starts 1 s after the change.
class AdFail1 : public AssemblyShowcase {
    HL_COMPONENT(AdFail1)
    Ref<SceneObject> failCat;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failCat.get(); }
    void Ending() override { SwitchOnHybridAnimationLater(); }
};

// Wings, three presses on the legs, then the wasp back; the hybrid's animation is left to the scene.
class AdFailAll : public AssemblyShowcase {
    HL_COMPONENT(AdFailAll)
    Ref<SceneObject> failCat;
    Ref<SceneObject> wingPos, legPos;
    void Describe(Fields& f) override;

protected:
    std::vector<Drag> Script() override;
    SceneObject* FailedHybrid() const override { return failCat.get(); }
};

// The horn, then four presses on the legs; the hybrid is held at its first pose until 1 s after it
// shows.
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

// The wasp back, then the wings; the failed hybrid's animation starts 1 s after the change.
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
