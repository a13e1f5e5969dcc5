// The evolution showcase: an animal is upgraded automatically, its look follows the progress, lightning
// flashes every 40 steps, and at the end a hand presses "Next Evolution", two picture lists scroll past
// and a tiger is shown. The visual followers read the progress from AdGameManager::instance.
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

// Plays its state at the progress; once the progress reaches eventFrame, EventBool stays true.
class AdPlayAnimation : public Component {
    HL_COMPONENT(AdPlayAnimation)
    Ref<AnimationPlayer> animator;
    std::string AnimName;
    int32_t layer = 0;
    float eventFrame = 1;
    bool EventBool = false;
    int32_t owned = 0, needtoFinish = 0;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Shows object1 once its animation has passed its event frame.
class AdActiveObject : public Component {
    HL_COMPONENT(AdActiveObject)
    Ref<AdPlayAnimation> playAnimation;
    Ref<SceneObject> object1;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Blends the material towards the upgraded look with the progress, to at most 0.7.
class AdPingPongShader : public Component {
    HL_COMPONENT(AdPingPongShader)
    Ref<SpriteRenderer> renderer;
    int32_t owned = 0, needtoFinish = 0;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Blends the material in over `time` seconds from the scene's start.
class AdWihtoutPingPongShader : public Component {
    HL_COMPONENT(AdWihtoutPingPongShader)
    Ref<SpriteRenderer> renderer;
    float time = 1;
    void Awake() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    double loadedAt_ = 0;
};

// The wasp back is drawn only once the animal is finished.
class AdSetActiveWaspBack : public Component {
    HL_COMPONENT(AdSetActiveWaspBack)
    int32_t owned = 0, needtoFinish = 0;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// The eyes move back with the progress: local z = p x -0.14 - 5.3.
class AdEyesAnim : public Component {
    HL_COMPONENT(AdEyesAnim)
    int32_t owned = 0, needtoFinish = 0;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Holds the first frame of its state.
class AdAnimIdle : public Component {
    HL_COMPONENT(AdAnimIdle)
    Ref<AnimationPlayer> animator;
    std::string AnimName;
    int32_t layer = 0;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Grows the object from nothing to its scene scale, ever more slowly.
class AdDogScale : public Component {
    HL_COMPONENT(AdDogScale)
    Vec3 lastScale;
    float lerp = 0;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
