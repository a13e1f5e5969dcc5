// Small actions that the lab animal's animations call at chosen frames (clip events): they switch
// on pieces, particles and materials as a pose passes them.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class SetActiveBoynuz : public Component {
    HL_COMPONENT(SetActiveBoynuz)
    Ref<SceneObject> obj1;  // the horns
    void SetActiveObjectBoynuz();
    void Describe(Fields& f) override;
};

class SetActiveObjects : public Component {
    HL_COMPONENT(SetActiveObjects)
    Ref<SceneObject> obj1, obj2;
    void SetActiveObject();
    void Describe(Fields& f) override;
};

class SetActiveObjects2 : public Component {
    HL_COMPONENT(SetActiveObjects2)
    Ref<SceneObject> obj1, obj2;
    void SetActiveObject2();
    void Describe(Fields& f) override;
};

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

class ParticlePlay : public Component {
    HL_COMPONENT(ParticlePlay)
    Ref<ParticleEffect> bubbleParticle;
    Ref<SceneObject> dogEyes;
    void ParticlePlays();
    void OpenEyes();
    void Describe(Fields& f) override;
};

}  // namespace hl
