// Shows a finished animal in its tube of the tube room, once the tube is repaired.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace hl {

class CheckAnimalIsFinish : public Component {
    HL_COMPONENT(CheckAnimalIsFinish)

    Ref<SceneObject> animal;  // the finished animal's model in the tube
    std::string prefsName;  // a slot's tag: the slot number followed by "Order"
    Ref<SceneObject> saglamTup;  // the repaired (intact) tube of the tube room

    void Update(float dt) override;

    void Describe(Fields& f) override;
};

}  // namespace hl
