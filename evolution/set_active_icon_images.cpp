/*
 * Shows the icon of a slot's animal in place of the empty-slot icon, using the lookup and slot
 * rule of set_active_animal. Start works from the saved slots, while SelectAnimal shows one icon
 * by name without reading the store.
 */
#include "evolution/set_active_icon_images.h"

#include "evolution/evolution_support.h"
#include "evolution/set_active_animal.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveIconImages);

void SetActiveIconImages::Start() {
    // The empty-slot icon gives way to the animal's icon.
    if (ShowAnimalsOfSlot(Object(), animalsList)) SetShown(Object().Child(8), false);
}

void SetActiveIconImages::SelectAnimal(std::string animal) {
    const int child = DisplayChildOf(animal);
    if (child >= 0) SetShown(Object().Child(static_cast<size_t>(child)), true);
}

void SetActiveIconImages::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("animalsList", animalsList);
    f.Action("SelectAnimal", &SetActiveIconImages::SelectAnimal);
}

}  // namespace hl
