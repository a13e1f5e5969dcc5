// The arrival timer of the triple-income button, on its parent: 60 s after the button went back to
// its waiting place it flies in to `target` and its click window opens.
#pragma once

#include "core/reward_hooks.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace hl {

class Multipilier;

class MultipilierCounter : public Component, public OfferCountdown {
    HL_COMPONENT(MultipilierCounter)

    Ref<SceneObject> target;
    Ref<SceneObject> button;  // the triple-income button
    static constexpr float kSeconds = 60;
    float counter = kSeconds;
    bool counterBool = false;

    void Awake() override;
    // The rewards stop the count when they hand the triple income out themselves.
    void SetCounting(bool on) override { counterBool = on; }
    void Update(float dt) override;

    // Puts the button back at its waiting place at once.
    void SetMoveToStartPos();

    void Describe(Fields& f) override;

private:
    Multipilier* Boost() const;
    Vec3 buttonStartPos_;
};

}  // namespace hl
