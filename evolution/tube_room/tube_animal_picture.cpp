/*
 * When its object is enabled, looks up which animal container was saved with this slot and puts
 * the hybrid picture at the same index on whatever renderer the object has.
 */
#include "evolution/tube_room/tube_animal_picture.h"

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(TubeAnimalPicture);

void TubeAnimalPicture::OnEnable() {
    const auto& containers = AnimalContainerNames();
    for (size_t i = 0; i < containers.size() && i < hybridSprites.size(); ++i) {
        // A container without a saved value reads as 0 and so does not match slot 1. The loop runs
        // on after a match, so if two containers hold the same slot, the later picture stays.
        if (Eng().Store().GetInt(containers[i], 0) != slot) continue;
        if (Image* image = GetComponent<Image>()) image->sprite = hybridSprites[i];
        if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) r->material.secondTexture = hybridSprites[i];
    }
}

void TubeAnimalPicture::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("slot", slot);
    f.Field("hybridSprites", hybridSprites);
}

}  // namespace hl
