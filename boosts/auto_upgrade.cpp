#include "boosts/auto_upgrade.h"

#include "boosts/boost_count_script.h"
#include "boosts/boost_support.h"
#include "boosts/wander_motion.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AutoUpgrade);

void AutoUpgrade::Start() {
    flashImage = Object().Child(1);
    countBool = true;
    clickCountDown = kClickWindow;
    clickCountDownBool = true;
}

// A container counts when it and its grandparent, the slot panel, are shown: the boost buys in the
// slot the player sees, never in the hidden buttons of a slot behind another.
SceneObject* AutoUpgrade::QualifyingContainer() const {
    const Ref<SceneObject>* containers[] = {&character1Container, &character2Container, &character3Container,
                                            &character4Container, &character5Container, &character6Container};
    for (size_t i = 0; i < 6; ++i) {
        SceneObject* c = containers[i]->get();
        if (!c || !c->ActiveSelf()) continue;
        SceneObject* holder = c->Parent();
        SceneObject* slotPanel = holder ? holder->Parent() : nullptr;
        if (slotPanel && slotPanel->ActiveSelf()) return c;
    }
    return nullptr;
}

void AutoUpgrade::Update(float dt) {
    if (TapBool) {
        TapCount += dt;
        // Time left unused while nothing is affordable is spent one purchase a frame later on.
        if (TapCount >= kBuyEvery)
            if (SceneObject* container = QualifyingContainer()) ClickButton(Ref<SceneObject>(container));
    }
    Count(dt);
}

void AutoUpgrade::ClickButton(Ref<SceneObject> cont) {
    if (cont && presser_.PressFirstAffordablePart(*cont)) TapCount -= kBuyEvery;
}

void AutoUpgrade::Count(float dt) {
    if (TapBool) {
        Countdown(dt);
        return;
    }
    if (ClickWindowRunsOut(dt)) Object().SetActive(false);
}

void AutoUpgrade::Countdown(float dt) {
    if (WanderMotion* wander = Wander()) wander->SetToStartPos();
    ShowAndCountDown(dt);
    if (Multipletime > 0) return;
    Show(countdownTextBackGround, false);
    TapBool = false;
    SetTaptoNormal();
}

void AutoUpgrade::Run(float seconds) {
    TapBool = true;
    Show(flashImage, false);
    if (countImage) Show(&countImage->Object(), false);
    clickCountDownBool = false;
    Multipletime += seconds;
    clickCountDown = kClickWindow;
    if (BoostCountScript* cycle = Cycle()) cycle->count = 90;  // the cycle is not held
    Show(panel, false);
}

void AutoUpgrade::SetTaptoPerSecond() { Run(kClaimSeconds); }

void AutoUpgrade::SetTaptoNormal() {
    clickCountDown = kClickWindow;
    clickCountDownBool = true;
    Release(90);
    Show(flashImage, true);
    if (countImage) Show(&countImage->Object(), true);
    Show(panel, false);
    Object().SetActive(false);
}

void AutoUpgrade::OpenPanel() { Show(panel, true); }

void AutoUpgrade::ClosePanel() {
    if (!TapBool) {
        clickCountDown = kClickWindow;
        Release(90);
        Object().SetActive(false);
    }
    Show(panel, false);
}

void AutoUpgrade::Describe(Fields& f) {
    WanderingBoost::Describe(f);
    f.Field("TapBool", TapBool);
    f.Field("TapCount", TapCount);
    f.Ref("character1Container", character1Container);
    f.Ref("character2Container", character2Container);
    f.Ref("character3Container", character3Container);
    f.Ref("character4Container", character4Container);
    f.Ref("character5Container", character5Container);
    f.Ref("character6Container", character6Container);
    f.Action("SetTaptoPerSecond", &AutoUpgrade::SetTaptoPerSecond);
    f.Action("SetTaptoNormal", &AutoUpgrade::SetTaptoNormal);
    f.Action("OpenPanel", &AutoUpgrade::OpenPanel);
    f.Action("ClosePanel", &AutoUpgrade::ClosePanel);
    f.Action("SetImageDisability", &AutoUpgrade::SetImageDisability);
    f.Action("ClickButton", &AutoUpgrade::ClickButton);
}

}  // namespace hl
