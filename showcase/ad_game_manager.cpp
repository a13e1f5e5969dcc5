/*
 * Counts clickTime up to needtoFinish, one step per clickPerTime seconds plus one per button
 * press, and then plays the closing scene once. Update drives everything: it takes the automatic
 * step, starts Ending when the count is full, and glides the hand. Ending only raises and lowers
 * handbool and handbool2 between its waits; the movement itself happens in Update.
 */
#include "showcase/ad_game_manager.h"

#include <algorithm>

#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "showcase/glide.h"
#include "platform/scene/scene.h"

namespace hl {

HL_REGISTER_COMPONENT(AdGameManager);

namespace {

constexpr Vec2 kHandFirstPoint{36, 10};
constexpr Vec2 kHandSecondPoint{144, -515.3f};
// A share per frame, not per second: after 60 frames about 0.2% of the way is left.
constexpr float kHandGlide = 0.1f;

}  // namespace

void AdGameManager::Awake() {
    ClaimInstance();
    if (particleObject) particleObject->Pause();
    if (cloudParticle) cloudParticle->Pause();
}

void AdGameManager::Start() {
    Ref<AdGameManager> self(this);
    // Automatic presses also arrive here through Submit, so every press adds its step in one
    // place.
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
    // The test is >= because an automatic step and its press can carry the count past needtoFinish
    // in one frame. Clearing playBool keeps the routine from starting again.
    if (clickTime >= needtoFinish && playBool) {
        playBool = false;
        StartRoutine(Ending());
    }
    if (hand && handbool) Glide(*hand, kHandFirstPoint, kHandGlide);
    if (hand && handbool2) Glide(*hand, kHandSecondPoint, kHandGlide);
}

void AdGameManager::AutomaticStep() {
    // At most one step is taken per frame, and the remainder stays in the timer. With clickPerTime
    // 0.05 and timer 0.12, this frame leaves 0.07 and the next frame steps again.
    if (clickTime >= needtoFinish || timer < clickPerTime) return;
    clickTime += 1;
    timer -= clickPerTime;
    if (clickTime == 0 || clickTime % kLightningEvery != 0) return;
    if (particleObject) particleObject->Play();
    // With animTime starting at 0, five presses are made, at steps 40, 80, 120, 160 and 200. Each
    // press moves the count on, from 40 to 41, so the same multiple is not met twice.
    if (animTime <= kLastAutomaticPress) {
        PlayHand("HandClickAnimation");
        animTime += 1;
        if (button) button->Submit();  // the press counts one more step
    }
    // Reads the count after the press: 201 still flashes, while step 240 plays only the particle
    // effect.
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
    // This press lifts the count above needtoFinish, which is harmless to the flow: playBool is
    // already false and AutomaticStep returns early.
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

}  // namespace hl
