/*
 * Shows the models of a slot display from the saved slot numbers. Start runs ShowAnimalsOfSlot
 * over animalsList, and SelectAnimal shows one animal directly without reading the store. Both
 * find the child through DisplayChildOf, and SetActiveIconImages shares the two functions.
 */
#include "evolution/set_active_animal.h"

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveAnimal);

// The position in this array is the child index, so it must follow the order of the display's
// children. An unknown name gives -1, which callers must test before casting to size_t.
int DisplayChildOf(const std::string& animal) {
    static const char* const order[] = {"CatContainer",   "DogContainer",   "TigerContainer", "FlamingoContainer",
                                        "PandaContainer", "HorseContainer", "FrogContainer",  "TurtleContainer"};
    for (int i = 0; i < 8; ++i)
        if (animal == order[i]) return i;
    return -1;
}

bool ShowAnimalsOfSlot(SceneObject& display, const std::vector<std::string>& names) {
    const SceneObject* parent = display.Parent();
    if (!parent) return false;
    bool shown = false;
    // A parent at sibling index 2 stands for slot 3. Slots therefore start at 1, and the stored
    // default of 0 for an unplaced animal matches no display.
    const int slot = parent->SiblingIndex() + 1;
    // A free function has no component to ask for the engine, so the store is reached through the
    // display's scene.
    PrefStore& store = display.GetScene()->GetEngine()->Store();
    for (const std::string& name : names) {
        const int child = DisplayChildOf(name);
        if (child < 0 || store.GetInt(name, 0) != slot) continue;
        SetShown(display.Child(static_cast<size_t>(child)), true);
        shown = true;
    }
    return shown;
}

void SetActiveAnimal::Start() { ShowAnimalsOfSlot(Object(), animalsList); }

// Adds to what is visible: children shown earlier are not hidden, and an unknown name is ignored.
void SetActiveAnimal::SelectAnimal(std::string animal) {
    const int child = DisplayChildOf(animal);
    if (child >= 0) SetShown(Object().Child(static_cast<size_t>(child)), true);
}

void SetActiveAnimal::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("animalsList", animalsList);
    f.Action("SelectAnimal", &SetActiveAnimal::SelectAnimal);
}

}  // namespace hl
