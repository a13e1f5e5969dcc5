// The triple-income boost, on the triple-income button: while it runs the income per second is
// tripled; a claim adds 120 s, up to 10000 s. The button flies in from its waiting place (its
// parent's MultipilierCounter) and waits 55 s for a claim.
#pragma once

#include "boosts/boost_button.h"

namespace hl {

class GainIncoming;
class MultipilierCounter;

class Multipilier : public BoostButton {
    HL_COMPONENT(Multipilier)

    static constexpr float kClickWindow = 55, kClaimSeconds = 120, kLongestRun = 10000;

    Ref<SceneObject> x3Image, playImage, descriptionText;  // shown while offered
    Ref<SceneObject> x3ImageAfterPressed;                  // shown while running
    Ref<Image> mult3CountDownImage;                        // filled by the remaining time
    Ref<SceneObject> lightining1, lightining2;             // the lab's normal lightning pair
    Ref<SceneObject> boostlightining1, boostlightining2;   // the boost pair
    Ref<SceneObject> target;
    Vec3 multSpriteStartPos;

    Multipilier() : BoostButton(kClickWindow) {}

    void Start() override;
    void Update(float dt) override;

    void SetMultipilerToX3();
    void SetMultipilerToX3WithWheels(float f);
    void SetMultipilerToNormal();
    void Count(float dt);
    void Countdown(float dt);
    void ClosePanel() {}
    void SetImageDisability() { SwitchImages(); }

    void StartForSeconds(float seconds) override { SetMultipilerToX3WithWheels(seconds); }

    void Describe(Fields& f) override;

private:
    void Run(float seconds);
    GainIncoming* Income();
    MultipilierCounter* Counter() const;
    Button* OwnButton() const { return GetComponent<Button>(); }

    Ref<GainIncoming> income_;
};

}  // namespace hl
