/*
 * Triples the income for a limited time and puts it back afterwards. A claim or a grant goes
 * through Run, which adds seconds, sets the factor of GainIncoming to 3 and swaps the visuals.
 * Update then counts down for as long as that factor reads 3, and at the end SetMultipilerToNormal
 * reverses the swap. Both the end of a run and an expired click window send the button back to its
 * waiting place and start the parent's MultipilierCounter, which brings it in again.
 */
#include "boosts/multipilier.h"

#include <algorithm>

#include "boosts/boost_support.h"
#include "boosts/multipilier_counter.h"
#include "core/gain_incoming.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"

namespace hl {

HL_REGISTER_COMPONENT(Multipilier);

namespace {
constexpr Color kPureRed{1, 0, 0, 1};
}

// Found once.
GainIncoming* Multipilier::Income() {
    // Searched again on each call while the Ref is empty, so an early call that finds nothing does
    // no lasting harm.
    if (!income_) income_ = GainIncoming::OnGameManager(GetScene());
    return income_.get();
}

MultipilierCounter* Multipilier::Counter() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<MultipilierCounter>() : nullptr;
}

void Multipilier::Start() {
    flashImage = Object().Child(1);
    countBool = true;
    // The income engine sets its factor back to 1 when it starts, which may be after the game
    // manager restored this boost: a restored run keeps the income tripled.
    if (Multipletime > 0)
        if (GainIncoming* income = Income()) income->multipilier = 3;
}

void Multipilier::Update(float dt) {
    Count(dt);
    if (!ClickWindowStep(dt)) return;
    if (countImage) countImage->SetFill(1);
    if (MultipilierCounter* counter = Counter()) {
        counter->SetMoveToStartPos();
        counter->counterBool = true;
    }
}

void Multipilier::Count(float dt) {
    // The factor doubles as the running flag: once something sets it to 1, the countdown halts
    // with the rest of the time still in Multipletime.
    if (GainIncoming* income = Income(); income && income->multipilier == 3) Countdown(dt);
}

void Multipilier::Countdown(float dt) {
    ShowTime(/*withHours=*/false);
    // The cap is applied here rather than in Run: 9950 s plus a claim of 120 is 10070 until the
    // next counted frame cuts it to 10000.
    Multipletime = std::clamp(Multipletime - dt, 0.0f, kLongestRun);
    // Measured against a single claim, so 60 s left gives 0.5.
    if (mult3CountDownImage) mult3CountDownImage->SetFill(Multipletime / kClaimSeconds);
    TintLastSeconds(uıCountDownText.get(), Multipletime, kPureRed);
    // The last tenth of a second is dropped; the run ends here and not at exactly 0.
    if (Multipletime > 0.1f) return;
    Multipletime = 0;
    // Takes no press from here until the counter's flight lands or a timed grant enables it again.
    if (Button* own = OwnButton()) own->SetEnabled(false);
    if (uıCountDownText) uıCountDownText->color = Color{};
    SetMultipilerToNormal();
}

void Multipilier::Run(float seconds) {
    // Which lightning pair shows tells the part panels which one to play.
    Show(lightining1, false);
    Show(lightining2, false);
    Show(boostlightining1, true);
    Show(boostlightining2, true);
    if (countImage) {
        countImage->SetFill(1);
        countImage->SetEnabled(false);
    }
    Show(playImage, false);
    Show(descriptionText, false);
    Show(x3Image, false);
    Show(x3ImageAfterPressed, true);
    if (GainIncoming* income = Income()) income->multipilier = 3;
    clickCountDown = kClickWindow;
    // Added, not assigned, so a grant during a run extends it: 50 s left plus 120 makes 170.
    Multipletime += seconds;
    // Without this the click window would go on during the run, and its end would send the button
    // away.
    clickCountDownBool = false;
}

void Multipilier::SetMultipilerToX3() { Run(kClaimSeconds); }

void Multipilier::SetMultipilerToX3WithWheels(float f) {
    if (Button* own = OwnButton()) own->SetEnabled(true);
    MultipilierCounter* counter = Counter();
    if (counter && counter->target) {
        // A flight still under way would keep moving the button and open the click window on
        // landing, in the middle of the run.
        Eng().Tweens().KillAll(Object());
        Object().SetWorldPosition(counter->target->WorldPosition());
    }
    Run(f);
    // Otherwise the arrival timer could run out during the boost and fly the button in again.
    if (counter) counter->counterBool = false;
}

// The mirror image of Run: an object switched there needs its counterpart here, or it stays in its
// boost state.
void Multipilier::SetMultipilerToNormal() {
    if (GainIncoming* income = Income()) income->multipilier = 1;
    Show(lightining1, true);
    Show(lightining2, true);
    Show(boostlightining1, false);
    Show(boostlightining2, false);
    if (countImage) countImage->SetEnabled(true);
    Show(playImage, true);
    Show(descriptionText, true);
    Show(x3Image, true);
    Show(x3ImageAfterPressed, false);
    clickCountDown = kClickWindow;
    if (MultipilierCounter* counter = Counter()) {
        counter->SetMoveToStartPos();
        counter->counterBool = true;  // from where it stood: 60 after an arrival, less after a grant
    }
}

void Multipilier::Describe(Fields& f) {
    BoostButton::Describe(f);
    f.Ref("x3Image", x3Image);
    f.Ref("playImage", playImage);
    f.Ref("descriptionText", descriptionText);
    f.Ref("x3ImageAfterPressed", x3ImageAfterPressed);
    f.Ref("mult3CountDownImage", mult3CountDownImage);
    f.Ref("lightining1", lightining1);
    f.Ref("lightining2", lightining2);
    f.Ref("boostlightining1", boostlightining1);
    f.Ref("boostlightining2", boostlightining2);
    f.Ref("target", target);
    f.Field("multSpriteStartPos", multSpriteStartPos);
    f.Action("SetMultipilerToX3", &Multipilier::SetMultipilerToX3);
    f.Action("SetMultipilerToX3WithWheels", &Multipilier::SetMultipilerToX3WithWheels);
    f.Action("SetMultipilerToNormal", &Multipilier::SetMultipilerToNormal);
    f.Action("ClosePanel", &Multipilier::ClosePanel);
    f.Action("SetImageDisability", &Multipilier::SetImageDisability);
}

}  // namespace hl
