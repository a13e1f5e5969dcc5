/*
 * Gives animations a set of named, parameterless actions that switch scene pieces on, swap a
 * material or start an effect. The components hold no progress of their own and do not depend on
 * each other; each action works directly on its references. Nothing here switches a piece off
 * again, so whatever resets the animal has to do that elsewhere.
 */
#include "evolution/visuals/animation_event_actions.h"

#include "evolution/evolution_support.h"
#include "platform/scene/material_value.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveBoynuz);
HL_REGISTER_COMPONENT(SetActiveObjects);
HL_REGISTER_COMPONENT(SetActiveObjects2);
HL_REGISTER_COMPONENT(ChangeMaterial);
HL_REGISTER_COMPONENT(ParticlePlay);

void SetActiveBoynuz::SetActiveObjectBoynuz() { SetShown(obj1.get(), true); }

void SetActiveBoynuz::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj1", obj1);
    f.Action("SetActiveObjectBoynuz", &SetActiveBoynuz::SetActiveObjectBoynuz);
}

void SetActiveObjects::SetActiveObject() {
    SetShown(obj1.get(), true);
    SetShown(obj2.get(), true);
}

void SetActiveObjects::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj1", obj1);
    f.Ref("obj2", obj2);
    f.Action("SetActiveObject", &SetActiveObjects::SetActiveObject);
}

// Has the same effect as SetActiveObject but is registered under its own name, so the two pairs of
// objects can appear at different moments.
void SetActiveObjects2::SetActiveObject2() {
    SetShown(obj1.get(), true);
    SetShown(obj2.get(), true);
}

void SetActiveObjects2::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj1", obj1);
    f.Ref("obj2", obj2);
    f.Action("SetActiveObject2", &SetActiveObjects2::SetActiveObject2);
}

void ChangeMaterial::Change() {
    if (!animal) return;
    // The renderer is looked up on `animal` itself at each call; without one the call changes
    // nothing.
    if (auto* r = animal->GetComponent<SpriteRenderer>()) r->material = mat;
}

// The particles are separate from Change, so a clip can time the material and each particle on its
// own.
void ChangeMaterial::SetActiveParticle1() { SetShown(particle1.get(), true); }
void ChangeMaterial::SetActiveParticle2() { SetShown(particle2.get(), true); }

void ChangeMaterial::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animal", animal);
    f.Field("mat", mat);
    f.Ref("particle1", particle1);
    f.Ref("particle2", particle2);
    f.Action("Change", &ChangeMaterial::Change);
    f.Action("SetActiveParticle1", &ChangeMaterial::SetActiveParticle1);
    f.Action("SetActiveParticle2", &ChangeMaterial::SetActiveParticle2);
}

void ParticlePlay::ParticlePlays() {
    if (!bubbleParticle) return;
    // The effect's object is shown before Play, so an effect that starts out hidden in the scene
    // is active by the time it is played.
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
