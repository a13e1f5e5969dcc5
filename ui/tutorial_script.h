// The tutorial: pointing hands lead a new player through three first actions, in an order saved under
// "EvolutionTutorial" (0 buy a part three times, 1 tap three times, 2 open the instant DNA offer, 3 claim
// it, 4 done), and a fourth hand points at the technology button once the player has 500000 DNA
// ("TechnologyHand" = 1 once followed). It only watches: it adds click counters of its own to buttons
// that keep their own handlers, and never blocks or performs an action.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace hl {

class Button;

class TutorialScript : public Component {
    HL_COMPONENT(TutorialScript)

    static constexpr float kTechnologyHandDna = 500000;
    static constexpr float kTapHandDelay = 2;
    static constexpr float kInstantDnaHandDelay = 3;

    Ref<SceneObject> evoHandImage, evoText;
    Ref<SceneObject> tapHandImage, tapText;
    Ref<SceneObject> ınstantDnaHandImage;
    Ref<SceneObject> technologyHandImage;
    Ref<SceneObject> evoButton;       // found every frame from firstContainer
    Ref<SceneObject> firstContainer;  // the first slot's holder
    Ref<SceneObject> tapButton;
    Ref<SceneObject> InstantDnaButton;
    Ref<SceneObject> claimButton;
    Ref<SceneObject> adButton, instantClaimButton;
    Ref<SceneObject> technologyPanel;  // the technology button

    int32_t evoClickTime = 0, tapClickTime = 0, InstantClickTime = 0, techClick = 0;
    bool evoclickbool = false, tapclickbool = false, instantclickbool = false, techClickBool = false;
    bool tapOpenBool = false, instantOpenBool = false;

    // A step that nothing starts; kept so that scenes written for it still load. It has no effect.
    Ref<SceneObject> twoXButton, TwoXPanelHandImage;
    int32_t twoXClickTime = 0;
    bool twoXclickbool = false, twoXopenBool = false;

    void Start() override;
    void Update(float dt) override;

    void EvoButtonClicked() { ++evoClickTime; }
    void TapButtonClicked() { ++tapClickTime; }
    void InstantDnaHandButtonClicked() { ++InstantClickTime; }
    void TechButtonClicked() { ++techClick; }
    void ClaimButtonClicked();

    void Describe(Fields& f) override;

private:
    int32_t Step() const;
    void EvolutionStep();
    void TapStep();
    void TechnologyHand();
    void InstantDnaStep();
    void ClaimStep();
    TimedRoutine ShowTapHand();
    TimedRoutine ShowInstantDnaHand();
    // Adds one of this tutorial's counters to the click listeners of a button object; false when the
    // object is missing or is no button (then the watcher stays to be attached).
    bool Watch(SceneObject* button, void (TutorialScript::*counter)());

    bool spinsGiven_ = false;         // "Spin" = 2 once per start of the level scene in step 0
    bool claimWatched_ = false;       // the claim watcher is on the claim button
    bool tapHandShown_ = false, instantHandShown_ = false;
    bool techHandRaised_ = false;
};

}  // namespace hl
