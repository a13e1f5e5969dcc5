// What a wandering boost button needs from its motion: a switch its owner sets every frame, and the
// two parking places. The interface motion fills it in (UIStrolling), so the boosts do not depend on
// the interface helpers.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class WanderMotion : public Component {
public:
    static constexpr const char* kTypeName = "WanderMotion";

    bool moveBool = false;  // the element wanders; set and cleared by its owner each frame

    // Stops wandering and parks at the start position, or 150 units left of it.
    virtual void SetToStartPos() = 0;
    virtual void SetToStartPosLeft() = 0;

    void Describe(Fields& f) override;
};

}  // namespace hl
