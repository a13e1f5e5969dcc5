// The slot showcase's picture strip.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

// A horizontal strip of pictures that scrolls left, fast at first and ever slower, until it has gone
// 2250 units. It starts switched off; the slot script switches it on.
class LoopListHorizontal : public Component {
    HL_COMPONENT(LoopListHorizontal)
    static constexpr float kStartSpeed = 1000;
    static constexpr float kEndX = -2250;
    float speed = 0;  // interface units a second
    void Start() override { speed = kStartSpeed; }
    void Update(float dt) override;
    // The strip: the object the scrolling component's parent hangs on.
    SceneObject* Strip() const;
    void Describe(Fields& f) override;
};

}  // namespace hl
