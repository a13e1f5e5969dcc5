/*
 * Sets the visibility of each pictured child once, at Start, from its slot's stored finish flag.
 * Slot 3, for example, reads "3Orderfinish" and shows only if the value is exactly 1; children
 * without a TubeAnimalPicture are left alone.
 */
#include "evolution/collection/collection_shelf.h"

#include <string>

#include "evolution/evolution_support.h"
#include "evolution/tube_room/tube_animal_picture.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(CollectionShelf);

void CollectionShelf::Start() {
    for (const auto& child : Object().Children())
        if (auto* picture = child->GetComponent<TubeAnimalPicture>())
            SetShown(child.get(), Eng().Store().GetInt(std::to_string(picture->slot) + "Orderfinish", 0) == 1);
}

void CollectionShelf::Describe(Fields& f) { Component::Describe(f); }

}  // namespace hl
