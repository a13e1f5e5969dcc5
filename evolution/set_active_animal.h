// A slot display: shows the model of the animal placed in the slot this display stands for (the
// sibling index of its parent plus 1). Its children are the eight animals, one each.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace hl {

// The display child of an animal: Cat 0, Dog 1, Tiger 2, Flamingo 3, Panda 4, Horse 5, Frog 6,
// Turtle 7; -1 for a name that is not one of the eight.
int DisplayChildOf(const std::string& animal);
// Shows the display children of the animals of `names` saved in the display's slot; true when it
// showed one.
bool ShowAnimalsOfSlot(SceneObject& display, const std::vector<std::string>& names);

class SetActiveAnimal : public Component {
    HL_COMPONENT(SetActiveAnimal)

    std::vector<std::string> animalsList;

    void Start() override;
    void SelectAnimal(std::string animal);

    void Describe(Fields& f) override;
};

}  // namespace hl
