/*
 * Switches the object's own sprite on or off each frame by comparing the showcase's counts.
 */
#include "showcase/ad_set_active_wasp_back.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace hl {

HL_REGISTER_COMPONENT(AdSetActiveWaspBack);

void AdSetActiveWaspBack::Update(float) {
    // Read comes first because it refreshes the two counts compared below.
    if (!source.Read()) return;
    if (SpriteRenderer* mesh = GetComponent<SpriteRenderer>()) mesh->SetEnabled(source.owned >= source.needtoFinish);
}

void AdSetActiveWaspBack::Describe(Fields& f) {
    Component::Describe(f);
    source.Describe(f);
}

}  // namespace hl
