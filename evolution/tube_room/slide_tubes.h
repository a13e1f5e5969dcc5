// The tube room's strip of six tubes and the swipes that move between them. It sits on the room's
// strip object, whose children 0 to 5 are the tubes, 2 units apart along x.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

class SlideTubes : public Component {
    HL_COMPONENT(SlideTubes)

    static constexpr float kSwipePixels = 100;  // a swipe is a drag of more than this
    static constexpr float kTubeSpacing = 2;
    static constexpr float kSpeed = 3;  // units per second

    float min = -11, max = 3;  // the strip's x range
    bool pressBool = true;     // the current press may still take a swipe
    Vec3 target;
    Vec2 firstPressPos;
    int32_t childOrder = 0;  // the tube in front, 0 to 5
    Ref<ParticleEffect> magicParticle;
    Ref<SceneObject> SwipeLeft;
    bool swipeLeftBool = true;
    Ref<SceneObject> repairedTubes;
    Ref<Button> AdButton;  // pressed once at start
    bool setPref = false;  // "Scene" was written again in the first frame

    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;

    void SwipeMechanic();

    void Describe(Fields& f) override;

private:
    void Move(float dt);
};

}  // namespace hl
