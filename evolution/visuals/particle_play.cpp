/*
 * Two separate clip-event actions: one shows the bubble effect's object and starts the effect, the
 * other shows the dog's eyes.
 */
#include "evolution/visuals/particle_play.h"

#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(ParticlePlay);

void ParticlePlay::ParticlePlays() {
    if (!bubbleParticle) return;
    // The object is shown first, so that the effect starts on one already switched on.
    SetShown(&bubbleParticle->Object(), true);
    bubbleParticle->Play();
}

void ParticlePlay::OpenEyes() { SetShown(dogEyes.get(), true); }

void ParticlePlay::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("bubbleParticle", bubbleParticle);
    f.Ref("dogEyes", dogEyes);
    f.Action("ParticlePlays", &ParticlePlay::ParticlePlays);
    f.Action("OpenEyes", &ParticlePlay::OpenEyes);
}

}  // namespace hl
