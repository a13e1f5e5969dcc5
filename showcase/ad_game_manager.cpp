#include "showcase/ad_game_manager.h"

#include <algorithm>

#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "showcase/glide.h"
#include "platform/scene/scene.h"

namespace hl {

HL_REGISTER_COMPONENT(AdGameManager);
HL_REGISTER_COMPONENT(AdPlayAnimation);
HL_REGISTER_COMPONENT(AdActiveObject);
HL_REGISTER_COMPONENT(AdPingPongShader);
HL_REGISTER_COMPONENT(AdWihtoutPingPongShader);
HL_REGISTER_COMPONENT(AdSetActiveWaspBack);
HL_REGISTER_COMPONENT(AdEyesAnim);
HL_REGISTER_COMPONENT(AdAnimIdle);
HL_REGISTER_COMPONENT(AdDogScale);

namespace {

constexpr Vec2 kHandFirstPoint{36, 10};
constexpr Vec2 kHandSecondPoint{144, -515.3f};
constexpr float kHandGlide = 0.1f;

float ProgressOf(int32_t owned, int32_t needed) {
    return needed == 0 ? 0.0f : static_cast<float>(owned) / static_cast<float>(needed);
}

// Copies the manager's counts into a follower's, the way every follower reads them each frame.
template <class T>
bool Follow(T& follower) {
    AdGameManager* m = AdGameManager::instance.get();
    if (!m) return false;
    follower.owned = m->clickTime;
    follower.needtoFinish = m->needtoFinish;
    return true;
}

}  // namespace

void AdGameManager::Awake() {
    ClaimInstance();
    if (particleObject) particleObject->Pause();
    if (cloudParticle) cloudParticle->Pause();
}

void AdGameManager::Start() {
    Ref<AdGameManager> self(this);
    if (button)
        button->onClick.AddListener([self] {
            if (self) ++self->clickTime;
        });
}

void AdGameManager::PlayHand(const char* state) {
    if (!hand) return;
    if (AnimationPlayer* a = hand->GetComponent<AnimationPlayer>()) a->Play(state);
}

void AdGameManager::Update(float dt) {
    // Time since the start, against which the automatic presses fall due: not a countdown.
    timer += dt;
    AutomaticStep();
    if (clickTime >= needtoFinish && playBool) {
        playBool = false;
        StartRoutine(Ending());
    }
    if (hand && handbool) Glide(*hand, kHandFirstPoint, kHandGlide);
    if (hand && handbool2) Glide(*hand, kHandSecondPoint, kHandGlide);
}

void AdGameManager::AutomaticStep() {
    if (clickTime >= needtoFinish || timer < clickPerTime) return;
    clickTime += 1;
    timer -= clickPerTime;
    if (clickTime == 0 || clickTime % kLightningEvery != 0) return;
    if (particleObject) particleObject->Play();
    if (animTime <= kLastAutomaticPress) {
        PlayHand("HandClickAnimation");
        animTime += 1;
        if (button) button->Submit();  // the press counts one more step
    }
    if (clickTime < kLightningBelow) Lightning();
}

void AdGameManager::Lightning() {
    if (particleObject) particleObject->Play();  // from the start again
    for (const char* name : {"Elektrik1", "Elektrik2"}) {
        SceneObject* bolt = GetScene().FindAnywhere(name, true);
        if (!bolt) continue;
        SceneObject* flash = bolt->Child(0);
        if (flash) flash->SetActive(true);
        if (AnimationPlayer* a = bolt->GetComponent<AnimationPlayer>()) a->Play("Lightiningx100");
        if (flash)
            if (ParticleEffect* p = flash->GetComponent<ParticleEffect>()) p->Play();
    }
}

TimedRoutine AdGameManager::Ending() {
    playBool = false;
    co_await Wait(2);
    handbool = true;
    co_await Wait(1);
    handbool = false;
    PlayHand("HandClickAnimation0");
    if (elephantParticle) elephantParticle->SetActive(false);
    if (cloudParticle) cloudParticle->Play();
    for (SceneObject* o : {animal.get(), animal1.get(), animal2.get()})
        if (o) o->SetActive(false);
    if (buttonText) {
        buttonText->fontSize = 100;
        buttonText->text = "Next Evolution";
    }
    co_await Wait(0.5f);
    handbool2 = true;
    co_await Wait(1.9f);
    handbool2 = false;
    PlayHand("HandClickAnimation1");
    if (button) button->Submit();
    if (scrollList1) scrollList1->SetActive(true);
    if (scrollList2) scrollList2->SetActive(true);
    co_await Wait(4.25f);
    if (cloudParticle) cloudParticle->Play();
    if (tigerAnimal) tigerAnimal->SetActive(true);
    co_await Wait(0.1f);
    if (hand) hand->SetActive(false);
}

void AdGameManager::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("clickTime", clickTime);
    f.Field("needtoFinish", needtoFinish);
    f.Field("clickPerTime", clickPerTime);
    f.Field("timer", timer);
    f.Field("animTime", animTime);
    f.Field("playBool", playBool);
    f.Field("handbool", handbool);
    f.Field("handbool2", handbool2);
    f.Ref("button", button);
    f.Ref("buttonText", buttonText);
    f.Ref("hand", hand);
    f.Ref("animal", animal);
    f.Ref("animal1", animal1);
    f.Ref("animal2", animal2);
    f.Ref("tigerAnimal", tigerAnimal);
    f.Ref("particleObject", particleObject);
    f.Ref("cloudParticle", cloudParticle);
    f.Ref("scrollList1", scrollList1);
    f.Ref("scrollList2", scrollList2);
    f.Ref("elephantParticle", elephantParticle);
}

void AdPlayAnimation::Update(float) {
    if (!Follow(*this)) return;
    const float p = ProgressOf(owned, needtoFinish);
    if (animator) animator->Play(AnimName, layer, p);
    if (p >= eventFrame) EventBool = true;
}

void AdPlayAnimation::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animator", animator);
    f.Field("AnimName", AnimName);
    f.Field("layer", layer);
    f.Field("eventFrame", eventFrame);
    f.Field("EventBool", EventBool);
    f.Field("owned", owned);
    f.Field("needtoFinish", needtoFinish);
}

void AdActiveObject::Update(float) {
    if (playAnimation && playAnimation->EventBool && object1 && !object1->ActiveSelf()) object1->SetActive(true);
}

void AdActiveObject::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("playAnimation", playAnimation);
    f.Ref("object1", object1);
}

void AdPingPongShader::Update(float) {
    if (!Follow(*this) || !renderer) return;
    renderer->SetMaterialFloat("_Blend", std::clamp(ProgressOf(owned, needtoFinish) / 1.42f, 0.0f, 0.7f));
}

void AdPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("renderer", renderer);
    f.Field("owned", owned);
    f.Field("needtoFinish", needtoFinish);
}

void AdWihtoutPingPongShader::Awake() { loadedAt_ = Eng().Time(); }

void AdWihtoutPingPongShader::Update(float) {
    if (!renderer || time <= 0) return;
    const float since = static_cast<float>(Eng().Time() - loadedAt_);
    renderer->SetMaterialFloat("_Blend", std::clamp(since / time, 0.0f, 1.0f));
}

void AdWihtoutPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("renderer", renderer);
    f.Field("time", time);
}

void AdSetActiveWaspBack::Update(float) {
    if (!Follow(*this)) return;
    if (SpriteRenderer* mesh = GetComponent<SpriteRenderer>()) mesh->SetEnabled(owned >= needtoFinish);
}

void AdSetActiveWaspBack::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("owned", owned);
    f.Field("needtoFinish", needtoFinish);
}

void AdEyesAnim::Update(float) {
    if (!Follow(*this)) return;
    Object().transform.localPosition.z = ProgressOf(owned, needtoFinish) * -0.14f - 5.3f;
}

void AdEyesAnim::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("owned", owned);
    f.Field("needtoFinish", needtoFinish);
}

void AdAnimIdle::Start() { animator = GetComponent<AnimationPlayer>(); }

void AdAnimIdle::Update(float) {
    if (animator) animator->Play(AnimName, layer, 0);
}

void AdAnimIdle::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animator", animator);
    f.Field("AnimName", AnimName);
    f.Field("layer", layer);
}

void AdDogScale::Start() {
    lastScale = Object().transform.localScale;
    Object().transform.localScale = {0, 0, 0};
}

void AdDogScale::Update(float dt) {
    lerp = std::min(1.0f, lerp + dt / 15);
    Vec3& s = Object().transform.localScale;
    s = {s.x + lerp * (lastScale.x - s.x), s.y + lerp * (lastScale.y - s.y), s.z + lerp * (lastScale.z - s.z)};
}

void AdDogScale::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("lastScale", lastScale);
    f.Field("lerp", lerp);
}

}  // namespace hl
