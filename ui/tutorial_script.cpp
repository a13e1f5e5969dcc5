/*
 * Runs the tutorial as a state machine whose current step is read from the store, so it resumes
 * there after a restart. Update looks up the first buy button again and calls the step methods,
 * each of which returns at once unless its own step is current; the technology hand runs apart
 * from the steps. Watch adds listeners that raise counters, or store the final step for the claim
 * button, and the step methods check the counters in Update. The tap and instant DNA hands appear
 * through delayed routines, which a flag lets start once.
 */
#include "ui/tutorial_script.h"

#include "core/money.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(TutorialScript);

namespace {

constexpr const char* kStepKey = "EvolutionTutorial";
constexpr const char* kTechnologyKey = "TechnologyHand";

// The step methods may ask for the same state every frame, so SetActive is called only when the
// state differs.
void SetShown(const Ref<SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

void TutorialScript::Start() {
    // These flags are also scene fields, so Start overrides whatever was loaded. A true value
    // means the listener or routine it guards has still to be set up.
    evoclickbool = true;
    techClickBool = true;
    tapOpenBool = true;
    instantOpenBool = true;
    twoXopenBool = true;
}

int32_t TutorialScript::Step() const { return Eng().Store().GetInt(kStepKey, 0); }

bool TutorialScript::Watch(SceneObject* object, void (TutorialScript::*counter)()) {
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button) return false;
    Ref<TutorialScript> self(this);
    // The member pointer lets one listener body serve every counter, and the reference is tested
    // because the button may still call it after this component is gone.
    button->onClick.AddListener([self, counter] {
        if (self) (self.get()->*counter)();
    });
    return true;
}

void TutorialScript::Update(float) {
    // The first part's buy button of the animal in the first slot: holder / container / part / button.
    SceneObject* container = firstContainer ? firstContainer->Child(0) : nullptr;
    SceneObject* part = container ? container->Child(0) : nullptr;
    // Each link is tested, so a null anywhere in the chain leaves evoButton empty, and Watch then
    // returns false until a later frame finds the button.
    evoButton = part ? part->Child(0) : nullptr;

    // A step that ends stores the next number, and the calls after it see that in the same frame:
    // when EvolutionStep moves from 0 to 1, TapStep starts its wait at once.
    EvolutionStep();
    TapStep();
    TechnologyHand();
    InstantDnaStep();
    ClaimStep();
}

void TutorialScript::EvolutionStep() {
    if (Step() != 0) return;
    SetShown(evoHandImage, true);
    SetShown(evoText, true);
    // The value is set, not added, and only once per instance, so spins used during this step are
    // not filled up again on the next frame.
    if (!spinsGiven_) {
        spinsGiven_ = true;
        Eng().Store().SetInt("Spin", 2);
    }
    // Attached as soon as the first slot's animal is there to be bought from.
    if (evoclickbool && Watch(evoButton.get(), &TutorialScript::EvoButtonClicked)) evoclickbool = false;
    // Several presses within one frame still end the step.
    if (evoClickTime >= 3) {
        SetShown(evoHandImage, false);
        SetShown(evoText, false);
        Eng().Store().SetInt(kStepKey, 1);
    }
}

void TutorialScript::TapStep() {
    if (Step() != 1) return;
    // Lowered before the routine starts, so the wait begins once although this method runs every
    // frame.
    if (tapOpenBool) {
        tapOpenBool = false;
        StartRoutine(ShowTapHand());
    }
    // Waiting for tapHandShown_ keeps the step from ending during the delay; the routine would
    // otherwise raise the hand afterwards, with nothing left to hide it.
    if (tapHandShown_ && tapClickTime >= 3) {
        SetShown(tapHandImage, false);
        SetShown(tapText, false);
        Eng().Store().SetInt(kStepKey, 2);
    }
}

TimedRoutine TutorialScript::ShowTapHand() {
    co_await Wait(kTapHandDelay);
    SetShown(tapHandImage, true);
    SetShown(tapText, true);
    tapHandShown_ = true;
    // Attached only after the delay, so this listener does not count taps made before the hand was
    // shown.
    Watch(tapButton.get(), &TutorialScript::TapButtonClicked);
}

void TutorialScript::TechnologyHand() {
    // Without a Money instance the amount counts as 0, which keeps the hand down.
    const float dna = Money::Instance ? Money::Instance->money : 0.0f;
    PrefStore& store = Eng().Store();
    if (techClickBool && dna >= kTechnologyHandDna && store.GetInt(kTechnologyKey, 0) == 0 && technologyPanel) {
        // Lowered so that the hand is raised and the listener added once per start. The key is
        // stored only after a press, so a restart before that can show the hand again.
        techClickBool = false;
        techHandRaised_ = true;
        SetShown(technologyHandImage, true);
        Watch(technologyPanel.get(), &TutorialScript::TechButtonClicked);
    }
    // Once followed it is gone for good, however many presses the frame held.
    if (techHandRaised_ && techClick >= 1) {
        techHandRaised_ = false;
        SetShown(technologyHandImage, false);
        store.SetInt(kTechnologyKey, 1);
    }
}

void TutorialScript::InstantDnaStep() {
    if (Step() != 2) return;
    if (instantOpenBool) {
        instantOpenBool = false;
        StartRoutine(ShowInstantDnaHand());
    }
    if (instantHandShown_ && InstantClickTime >= 1) {
        // The first press swaps the ad button for the claim button and moves on to step 3.
        SetShown(adButton, false);
        SetShown(instantClaimButton, true);
        SetShown(ınstantDnaHandImage, false);
        Eng().Store().SetInt(kStepKey, 3);
    }
}

TimedRoutine TutorialScript::ShowInstantDnaHand() {
    co_await Wait(kInstantDnaHandDelay);
    // Without the offer's button in the scene there is nothing to point at: the step waits for it.
    if (!InstantDnaButton) co_return;
    SetShown(ınstantDnaHandImage, true);
    instantHandShown_ = true;
    Watch(InstantDnaButton.get(), &TutorialScript::InstantDnaHandButtonClicked);
    // The flag is shared with ClaimStep, so the claim button gets one listener from the two of
    // them. If the button is missing the flag stays false, and ClaimStep tries again each frame in
    // step 3.
    if (!claimWatched_) claimWatched_ = Watch(claimButton.get(), &TutorialScript::ClaimButtonClicked);
}

// A start in step 3 (the offer opened, then a restart) still ends the tutorial at the next claim.
void TutorialScript::ClaimStep() {
    if (Step() != 3 || claimWatched_) return;
    claimWatched_ = Watch(claimButton.get(), &TutorialScript::ClaimButtonClicked);
}

void TutorialScript::ClaimButtonClicked() { Eng().Store().SetInt(kStepKey, 4); }

void TutorialScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("evoHandImage", evoHandImage);
    f.Ref("evoText", evoText);
    f.Ref("tapHandImage", tapHandImage);
    f.Ref("tapText", tapText);
    f.Ref("ınstantDnaHandImage", ınstantDnaHandImage);
    f.Ref("technologyHandImage", technologyHandImage);
    f.Ref("evoButton", evoButton);
    f.Ref("firstContainer", firstContainer);
    f.Ref("tapButton", tapButton);
    f.Ref("InstantDnaButton", InstantDnaButton);
    f.Ref("claimButton", claimButton);
    f.Ref("adButton", adButton);
    f.Ref("instantClaimButton", instantClaimButton);
    f.Ref("technologyPanel", technologyPanel);
    f.Field("evoClickTime", evoClickTime);
    f.Field("tapClickTime", tapClickTime);
    f.Field("InstantClickTime", InstantClickTime);
    f.Field("techClick", techClick);
    f.Field("evoclickbool", evoclickbool);
    f.Field("tapclickbool", tapclickbool);
    f.Field("instantclickbool", instantclickbool);
    f.Field("techClickBool", techClickBool);
    f.Field("tapOpenBool", tapOpenBool);
    f.Field("instantOpenBool", instantOpenBool);
    f.Ref("twoXButton", twoXButton);
    f.Ref("TwoXPanelHandImage", TwoXPanelHandImage);
    f.Field("twoXClickTime", twoXClickTime);
    f.Field("twoXclickbool", twoXclickbool);
    f.Field("twoXopenBool", twoXopenBool);
    f.Action("EvoButtonClicked", &TutorialScript::EvoButtonClicked);
    f.Action("TapButtonClicked", &TutorialScript::TapButtonClicked);
    f.Action("InstantDnaHandButtonClicked", &TutorialScript::InstantDnaHandButtonClicked);
    f.Action("TechButtonClicked", &TutorialScript::TechButtonClicked);
    f.Action("ClaimButtonClicked", &TutorialScript::ClaimButtonClicked);
}

}  // namespace hl
