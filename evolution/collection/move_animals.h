// A finished animal the player drags on its horizontal plane; dropped into a tube's zone (tag
// "Tubes") it shows in that tube's holder and leaves the display, and the room's TubeDropConfirmation
// (when it has one) shows the animal in the tube and confirms the drop.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/physics3d.h"

namespace hl {

class MoveAnimals : public Component, public TriggerReceiver3D {
    HL_COMPONENT(MoveAnimals)
    float mzCoord = 0;
    Vec3 moffset;
    void Update(float dt) override;
    void OnTriggerEnter(SceneObject& other) override;
    void Describe(Fields& f) override;

private:
    bool dragging_ = false;  // the press that is held started on an "Animal"
};

}  // namespace hl
