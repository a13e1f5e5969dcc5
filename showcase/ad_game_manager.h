// The evolution showcase: an animal is upgraded automatically, its look follows the progress, lightning
// flashes every 40 steps, and at the end a hand presses "Next Evolution", two picture lists scroll past
// and a tiger is shown. The visual followers (showcase_source.h) read the progress from
// AdGameManager::instance.
#pragma once

#include <cstdint>

#include "platform/scene/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_singleton.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

class AdGameManager : public SceneSingleton<AdGameManager> {
    HL_COMPONENT(AdGameManager)

    static inline const Ref<AdGameManager>& instance = LiveInstance;
    static constexpr int32_t kLightningEvery = 40;
    static constexpr int32_t kLightningBelow = 240;
    static constexpr int32_t kLastAutomaticPress = 4;

    int32_t clickTime = 0;
    int32_t needtoFinish = 0;
    float clickPerTime = 0;
    float timer = 0;
    int32_t animTime = 0;
    bool playBool = true;
    bool handbool = false, handbool2 = false;
    Ref<Button> button;
    Ref<Text> buttonText;
    Ref<SceneObject> hand;
    Ref<SceneObject> animal, animal1, animal2;
    Ref<SceneObject> tigerAnimal;
    Ref<ParticleEffect> particleObject, cloudParticle;
    Ref<SceneObject> scrollList1, scrollList2;
    Ref<SceneObject> elephantParticle;

    // The progress p = clickTime / needtoFinish that the followers show.
    float Progress() const { return needtoFinish == 0 ? 0.0f : static_cast<float>(clickTime) / static_cast<float>(needtoFinish); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    void AutomaticStep();
    void Lightning();
    void PlayHand(const char* state);
    TimedRoutine Ending();
};

}  // namespace hl
