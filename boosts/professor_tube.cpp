/*
 * Runs the tube's visit and the price factor it grants. The cycle sets moveBool, the finished walk
 * in opens the click window, and a tap presses `button`; a claim or a lapsed window sends him out
 * again. The gift writes halfPurchase too, so the countdown runs by the factor, while ending the
 * discount also depends on this boost's own icon.
 */
#include "boosts/professor_tube.h"

#include "boosts/boost_support.h"
#include "boosts/proffesor_boosts.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {

HL_REGISTER_COMPONENT(ProfessorTube);

void ProfessorTube::Start() {
    if (discountPanel) panelStartPos = discountPanel->WorldPosition();
}

void ProfessorTube::Update(float dt) {
    MoveToInSide();
    CheckObjectIsClicked();
    ClickWindowStep(dt);
    // Whoever set the factor, the discount's time runs while it is halved.
    if (halfPurchase == 0.5f) Countdown(dt);
}

// One walk per call from the cycle: the move runs once however many frames moveBool stays set.
void ProfessorTube::MoveToInSide() {
    // moveBool stays set until the walk ends, so without walkingIn_ every frame would kill the
    // walk and start it anew.
    if (!moveBool || walkingIn_) return;
    walkingIn_ = true;
    EnableAnimation(true);
    Ref<ProfessorTube> self(this);
    WalkTo(kInsideX, 0.1f, [self] {
        if (!self) return;
        self->walkingIn_ = false;
        self->clickCountDownBool = true;
        self->moveBool = false;
        self->clickBool = true;
    });
}

void ProfessorTube::MoveToOutSide() {
    // The walk out replaces a walk in still under way, whose completion would have cleared this
    // flag. Left set, it would block the next visit.
    walkingIn_ = false;
    Ref<ProfessorTube> self(this);
    WalkTo(kOutsideX, 0.1f, [self] {
        if (self) self->EnableAnimation(false);
    });
}

void ProfessorTube::CheckObjectIsClicked() {
    if (!clickBool || !TappedOn("ProffesorTube")) return;
    if (DesignEvents::instance) DesignEvents::instance->WatchAd("PROFESSOR TUBE");
    if (ParamEvents::instance) ParamEvents::instance->AdsButtonEvents("Professor Tube");
    if (button) button->onClick.Invoke();
}

void ProfessorTube::Run(float seconds) {
    ResetBadgeNow();
    SetCycleCounter(kNextAfterEnd);
    Show(iconSprite, true);
    // Stops the click window, whose lapse would otherwise send him out a second time.
    clickCountDownBool = false;
    halfPurchase = 0.5f;
    clickCountDown = kClickWindow;
    MoveToOutSide();
    // Time is added, not replaced: a 60 s claim with 20 s left makes 80 s.
    Multipletime += seconds;
    ClosePanel();
}

void ProfessorTube::SetEvolvePurchaseToHalf() {
    Eng().GetHaptics().LightPulse();
    Run(kClaimSeconds);
}

void ProfessorTube::SetEvolvePurchaseToHalfWithLuckyWheel(float time) {
    spinBool = true;
    Run(time);
}

void ProfessorTube::SetEvolvePurchaseToOne() {
    ResetBadgeNow();
    halfPurchase = 1;
    Show(iconSprite, false);
}

void ProfessorTube::Countdown(float dt) {
    // When the gift alone has halved the prices, Multipletime is 0 here and the countdown reports
    // its end every frame. The hidden icon keeps that from cancelling the gift's discount.
    if (CountdownRunsOut(dt) && iconSprite && iconSprite->ActiveSelf()) SetEvolvePurchaseToOne();
}

void ProfessorTube::OpenPanel() { SlideIn(discountPanel.get()); }

void ProfessorTube::ClosePanel() { SlideOut(discountPanel.get()); }

void ProfessorTube::PanelSetActiveFalse() { Show(discountPanel, false); }

void ProfessorTube::Describe(Fields& f) {
    SceneSingleton::Describe(f);
    f.Field("halfPurchase", halfPurchase);
    f.Ref("discountPanel", discountPanel);
    f.Action("SetEvolvePurchaseToHalf", &ProfessorTube::SetEvolvePurchaseToHalf);
    f.Action("SetEvolvePurchaseToHalfWithLuckyWheel", &ProfessorTube::SetEvolvePurchaseToHalfWithLuckyWheel);
    f.Action("SetEvolvePurchaseToOne", &ProfessorTube::SetEvolvePurchaseToOne);
    f.Action("OpenPanel", &ProfessorTube::OpenPanel);
    f.Action("ClosePanel", &ProfessorTube::ClosePanel);
    f.Action("PanelSetActiveFalse", &ProfessorTube::PanelSetActiveFalse);
    f.Action("MoveToInSide", &ProfessorTube::MoveToInSide);
    f.Action("MoveToOutSide", &ProfessorTube::MoveToOutSide);
    f.Action("CheckObjectIsClicked", &ProfessorTube::CheckObjectIsClicked);
}

}  // namespace hl
