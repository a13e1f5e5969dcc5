// A slot icon: shows the icon of the animal placed in the slot this icon stands for (the sibling
// index of its parent plus 1) and hides the empty-slot icon, its child 8.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace hl {

class SetActiveIconImages : public Component {
    HL_COMPONENT(SetActiveIconImages)

    std::vector<std::string> animalsList;

    void Start() override;
    void SelectAnimal(std::string animal);

    void Describe(Fields& f) override;
};

}  // namespace hl
