/*
 * Plays the slot scene as a chain of timed routines joined by flags. HandIn raises _handSpinBool,
 * on which Update glides the hand and starts Spin; Spin starts Pick, which raises _moveContainer,
 * on which Update glides hand and picture and starts Drop. The flags stay up for many frames, so
 * spinStarted_ and dropStarted_ make sure each routine is started once.
 */
#include "showcase/ad_game_manager_slot.h"

#include "platform/scene/animation.h"
#include "platform/scene/registry.h"
#include "showcase/glide.h"

namespace hl {

HL_REGISTER_COMPONENT(AdGameManagerSlot);

namespace {

constexpr Vec2 kSpinButton{-150, -503.3f};
constexpr Vec2 kHandParking{50, -503.3f};
constexpr Vec2 kFrame{-150, -333};

bool StripShown(const Ref<LoopListHorizontal>& list) {
    SceneObject* strip = list ? list->Strip() : nullptr;
    return strip && strip->ActiveSelf();
}

}  // namespace

void AdGameManagerSlot::Start() { StartRoutine(HandIn()); }

TimedRoutine AdGameManagerSlot::HandIn() {
    co_await Wait(1);
    _handSpinBool = true;
}

void AdGameManagerSlot::Update(float) {
    if (_handSpinBool) {
        if (handImage1) Glide(*handImage1, kSpinButton, 0.125f);
        if (!spinStarted_) {
            spinStarted_ = true;
            StartRoutine(Spin());
        }
    }
    // Nothing here lowers _clickBool, so the scale is written again on every frame from the pick
    // on.
    if (_clickBool && handImage1) handImage1->transform.localScale = {0.15f, 0.15f, 0.15f};
    if (_moveContainer) {
        if (handImage1) Glide(*handImage1, kFrame, 0.05f);
        if (targetImage1 && animalSprite1BackGround) {
            // The picture changes parent once, before the glide, so that {0, 0} is meant relative
            // to the frame.
            if (targetImage1->Parent() != animalSprite1BackGround.get()) targetImage1->SetParent(animalSprite1BackGround.get());
            Glide(*targetImage1, {0, 0}, 0.05f);
        }
        if (!dropStarted_) {
            dropStarted_ = true;
            StartRoutine(Drop());
        }
    }
}

void AdGameManagerSlot::PlayHand(const char* state) {
    if (!handImage1) return;
    if (AnimationPlayer* a = handImage1->GetComponent<AnimationPlayer>()) a->Play(state);
}

void AdGameManagerSlot::SetHandBool(const char* name, bool value) {
    if (!handImage1) return;
    if (AnimationPlayer* a = handImage1->GetComponent<AnimationPlayer>()) a->SetBool(name, value);
}

void AdGameManagerSlot::ParkHand() {
    if (handImage1) handImage1->SetAnchoredPosition(kHandParking);
}

TimedRoutine AdGameManagerSlot::Spin() {
    co_await Wait(0.15f);
    // Falls back to the second list when the first has no strip or its strip is hidden.
    LoopListHorizontal* visible = StripShown(loopList1) ? loopList1.get() : loopList2.get();
    if (visible) visible->SetEnabled(true);
    // Ends the glide in Update, which would otherwise pull the hand away from its parking place.
    _handSpinBool = false;
    co_await Wait(0.5f);
    if (handImage1) handImage1->SetActive(false);
    ParkHand();
    StartRoutine(Pick());
}

TimedRoutine AdGameManagerSlot::Pick() {
    // The hand returns 5 s after the strip was switched on; a strip starting at x = 0 has stopped
    // after about 3.8 s.
    co_await Wait(4.5f);
    if (handImage1) handImage1->SetActive(true);
    co_await Wait(0.5f);
    _clickBool = true;
    PlayHand("HandSelectAnimalAnim");
    co_await Wait(0.75f);
    _moveContainer = true;
}

TimedRoutine AdGameManagerSlot::Drop() {
    if (_selectAnimalBoolOnContainer) co_return;
    co_await Wait(0.75f);
    _selectAnimalBoolOnContainer = true;
    // Stops both glides where they are. At 60 frames a second, 0.75 s at a share of 0.05 leaves
    // about a tenth of the way.
    _moveContainer = false;
    SetHandBool("exitBool", true);
    co_await Wait(0.5f);
    PlayHand("HandUnselectAnimalAnim");
    SetHandBool("exitBool", true);
    co_await Wait(1);
    SetHandBool("exitBool", false);
    SceneObject* second = loopList2 ? loopList2->Strip() : nullptr;
    SceneObject* first = loopList1 ? loopList1->Strip() : nullptr;
    // The second strip is tested before the first. In the other order, the strip just shown in
    // place of the first would be hidden again at once.
    if (second && second->ActiveSelf()) {
        second->SetActive(false);
        ParkHand();
    }
    if (first && first->ActiveSelf()) {
        first->SetActive(false);
        if (second) second->SetActive(true);
        ParkHand();
    }
}

void AdGameManagerSlot::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("loopList1", loopList1);
    f.Ref("loopList2", loopList2);
    f.Ref("handImage1", handImage1);
    f.Ref("targetImage1", targetImage1);
    f.Ref("animalSprite1BackGround", animalSprite1BackGround);
    f.Ref("targetImage2", targetImage2);
    f.Ref("animalSprite2BackGround", animalSprite2BackGround);
    f.Field("_handSpinBool", _handSpinBool);
    f.Field("_moveContainer", _moveContainer);
    f.Field("_clickBool", _clickBool);
    f.Field("_selectAnimalBoolOnContainer", _selectAnimalBoolOnContainer);
}

}  // namespace hl
