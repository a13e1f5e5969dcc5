/*
 * Brings in the professor whose gift starts several boosts together. A tap on him presses the
 * offer button; a claim or a timed grant ends in Run, which passes the same seconds to the triple
 * tap, the triple income and the auto tap, halves the part prices through ProfessorTube and turns
 * on automatic part buying. His own countdown later takes back the price factor, the buying, the
 * icon and the particle.
 */
#include "boosts/proffesor_gift.h"

#include "boosts/auto_tap.h"
#include "boosts/boost_support.h"
#include "boosts/multipilier.h"
#include "boosts/professor_tube.h"
#include "boosts/proffesor_boosts.h"
#include "boosts/tapx3.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {

HL_REGISTER_COMPONENT(ProffesorGift);

void ProffesorGift::Start() {
    // SlideOut returns the panel to this place, so it is read before any slide has moved it.
    if (boostPanel) panelStartPos = boostPanel->WorldPosition();
}

void ProffesorGift::Update(float dt) {
    // Tested every frame because the canvas can be hidden and shown again while a bonus runs.
    Show(particle, particleBool && canvas && canvas->ActiveInHierarchy());
    MoveToInSide();
    CheckObjectIsClicked();
    ClickWindowStep(dt);
    if (enableBool) Countdown(dt);
    if (TapBool) SetTapPerSecond(dt);
    if (TapBool2) AutoTap(dt);
}

void ProffesorGift::MoveToInSide() {
    if (!moveBool) return;
    // Cleared at once: left set, it would restart the walk on each frame and he would not arrive.
    moveBool = false;
    Ref<ProffesorGift> self(this);
    WalkTo(kInsideX, 0, [self] {
        // animBool is true again only after a finished walk out, so an arrival opens the click
        // window once per visit.
        if (!self || !self->animBool) return;
        self->animBool = false;
        self->clickCountDownBool = true;
        self->clickBool = true;
        self->EnableAnimation(true);
        if (auto* animation = self->GetComponent<AnimationPlayer>()) {
            animation->Play("Armature_ArmatureAction");
            animation->Play("GiftBox_Bot_GiftBox_BotAction");
            animation->Play("GiftBox_Top_GiftBox_BotAction");
        }
    });
}

void ProffesorGift::MoveToOutSide() {
    // Cleared before the walk begins, so a tap on his way out does nothing.
    clickBool = false;
    Ref<ProffesorGift> self(this);
    WalkTo(kOutsideX, 0.1f, [self] {
        if (!self) return;
        self->EnableAnimation(false);
        self->animBool = true;
    });
}

void ProffesorGift::CheckObjectIsClicked() {
    // The flag is tested first, which spares the raycast while he cannot be tapped.
    if (!clickBool || !TappedOn("ProffesorGift")) return;
    if (DesignEvents::instance) DesignEvents::instance->WatchAd("PROFESSOR GIFT");
    if (ParamEvents::instance) ParamEvents::instance->AdsButtonEvents("Professor Gift");
    // The tap grants nothing by itself; it acts as a press on this button.
    if (button) button->Submit();
}

// Calls add up: a grant of 30 s with 20 s left makes 50. A boost whose reference is empty is
// skipped and the others still start.
void ProffesorGift::Run(float seconds) {
    ResetBadgeNow();
    Show(iconSprite, true);
    particleBool = true;
    Show(particle, true);
    Multipletime += seconds;
    if (tapx3) tapx3->SetMultipiliertox3WithFloat(seconds);
    // The triple-income button has to be the first child of this panel.
    if (MultipilierPanel)
        if (SceneObject* first = MultipilierPanel->Child(0))
            if (auto* triple = first->GetComponent<Multipilier>()) triple->SetMultipilerToX3WithWheels(seconds);
    if (autoTap) autoTap->SetTaptoPerSecondWithFloat(seconds);
    // Set directly, without starting a countdown in the tube, so DisableBonuses has to put it back
    // to 1.
    if (ProfessorTube::instance) ProfessorTube::instance->halfPurchase = 0.5f;
    enableBool = true;
    TapBool = true;
    // An open window would later run out, reset the cycle's counter and send him walking out a
    // second time.
    clickCountDownBool = false;
    clickCountDown = kClickWindow;
    MoveToOutSide();
    ClosePanel();
}

void ProffesorGift::EnableBonuses() {
    Eng().GetHaptics().LightPulse();
    Run(kClaimSeconds);
}

void ProffesorGift::EnableBonusesForSeconds(float f) {
    spinBool = true;
    Run(f);
}

void ProffesorGift::DisableBonuses() {
    ResetBadgeNow();
    // The next visit is counted from the end of the bonus, not from his walk out.
    SetCycleCounter(kNextAfterEnd);
    particleBool = false;
    TapBool = false;
    if (ProfessorTube::instance) ProfessorTube::instance->halfPurchase = 1;
    Show(iconSprite, false);
}

// The boosts the gift granted end by their own countdowns.
void ProffesorGift::Countdown(float dt) {
    if (!CountdownRunsOut(dt)) return;
    enableBool = false;
    // Run shows the icon, so a hidden one means the bonus was already undone, for example by a
    // direct call of DisableBonuses, and it is not undone twice.
    if (!iconSprite || !iconSprite->ActiveSelf()) return;
    spinBool = false;
    DisableBonuses();
}

// The first container that is shown, whose grandparent is shown and whose parent is not named
// "AnimalsContainer".
SceneObject* ProffesorGift::QualifyingContainer() const {
    // The order matters: when several containers qualify, the first in this list gets the
    // purchases.
    const Ref<SceneObject>* containers[] = {&character1Container, &character2Container, &character3Container,
                                            &character4Container, &character5Container, &character6Container,
                                            &character7Container, &character8Container};
    for (const Ref<SceneObject>* ref : containers) {
        SceneObject* c = ref->get();
        if (!c || !c->ActiveSelf() || !c->Parent()) continue;
        SceneObject* grandparent = c->Parent()->Parent();
        // The parent's own shown state is not tested, only its name and the state of the
        // grandparent.
        if (grandparent && grandparent->ActiveSelf() && c->Parent()->name != "AnimalsContainer") return c;
    }
    return nullptr;
}

void ProffesorGift::SetTapPerSecond(float dt) {
    // Both count up, not down: a purchase or a tap takes its time off and the rest carries over.
    TapCount += dt;
    // While no container qualifies or nothing is affordable, no time is taken off and the attempt
    // repeats each frame. After a wait of three times kEvery, up to three purchases can follow in
    // successive frames.
    if (TapCount < kEvery) return;
    if (SceneObject* container = QualifyingContainer()) ClickButton(Ref<SceneObject>(container));
}

void ProffesorGift::ClickButton(Ref<SceneObject> cont) {
    // Time is paid for a successful press only.
    if (cont && presser_.PressFirstAffordablePart(*cont)) TapCount -= kEvery;
}

void ProffesorGift::AutoTap(float dt) {
    TapCount2 += dt;
    if (TapCount2 < kEvery) return;
    // Unlike a purchase, a tap is paid for before the press and even without a button, so no
    // backlog builds up from a missing one.
    TapCount2 -= kEvery;
    if (tapButton) tapButton->Submit();
}

void ProffesorGift::OpenPanel() { SlideIn(boostPanel.get()); }

// Hides the panel and also sends it back to panelStartPos, whereas PanelSetActiveFalse leaves it
// where it is.
void ProffesorGift::ClosePanel() {
    Show(boostPanel, false);
    SlideOut(boostPanel.get());
}

void ProffesorGift::PanelSetActiveFalse() { Show(boostPanel, false); }

void ProffesorGift::Describe(Fields& f) {
    Professor::Describe(f);
    f.Field("enableBool", enableBool);
    f.Field("TapBool", TapBool);
    f.Field("TapCount", TapCount);
    f.Field("TapBool2", TapBool2);
    f.Field("TapCount2", TapCount2);
    f.Field("animBool", animBool);
    f.Ref("character1Container", character1Container);
    f.Ref("character2Container", character2Container);
    f.Ref("character3Container", character3Container);
    f.Ref("character4Container", character4Container);
    f.Ref("character5Container", character5Container);
    f.Ref("character6Container", character6Container);
    f.Ref("character7Container", character7Container);
    f.Ref("character8Container", character8Container);
    f.Ref("tapButton", tapButton);
    f.Ref("MultipilierPanel", MultipilierPanel);
    f.Ref("tapx3", tapx3);
    f.Ref("autoTap", autoTap);
    f.Ref("boostPanel", boostPanel);
    f.Ref("canvas", canvas);
    f.Ref("particle", particle);
    f.Field("particleBool", particleBool);
    f.Action("EnableBonuses", &ProffesorGift::EnableBonuses);
    f.Action("EnableBonusesForSeconds", &ProffesorGift::EnableBonusesForSeconds);
    f.Action("DisableBonuses", &ProffesorGift::DisableBonuses);
    f.Action("OpenPanel", &ProffesorGift::OpenPanel);
    f.Action("ClosePanel", &ProffesorGift::ClosePanel);
    f.Action("PanelSetActiveFalse", &ProffesorGift::PanelSetActiveFalse);
    f.Action("MoveToInSide", &ProffesorGift::MoveToInSide);
    f.Action("MoveToOutSide", &ProffesorGift::MoveToOutSide);
    f.Action("CheckObjectIsClicked", &ProffesorGift::CheckObjectIsClicked);
}

}  // namespace hl
