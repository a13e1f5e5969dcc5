// An action that the lab animal's animations call at a chosen frame (a clip event): it plays the
// bubbles and opens the dog's eyes.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class ParticlePlay : public Component {
    HL_COMPONENT(ParticlePlay)
    Ref<ParticleEffect> bubbleParticle;
    Ref<SceneObject> dogEyes;
    void ParticlePlays();
    void OpenEyes();
    void Describe(Fields& f) override;
};

}  // namespace hl
