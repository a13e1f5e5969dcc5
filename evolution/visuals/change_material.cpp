/*
 * Clip-event actions that give the animal its new material and switch on its two particles, each
 * as a separate call that Describe registers by name.
 */
#include "evolution/visuals/change_material.h"

#include "evolution/evolution_support.h"
#include "platform/scene/material_value.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(ChangeMaterial);

void ChangeMaterial::Change() {
    if (!animal) return;
    // An animal for which no SpriteRenderer is found keeps its look, and the event passes without
    // effect.
    if (auto* r = animal->GetComponent<SpriteRenderer>()) r->material = mat;
}

// The particles have an action each, so a clip can show them at different frames.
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

}  // namespace hl
