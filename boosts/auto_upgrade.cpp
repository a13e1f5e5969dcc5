#include "boosts/auto_upgrade.h"

#include "boosts/boost_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AutoUpgrade);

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
        // Counts up, not down: a purchase takes its second off and the rest carries over.
        TapCount += dt;
        // Time left unused while nothing is affordable is spent one purchase a frame later on.
        if (TapCount >= kBuyEvery)
            if (SceneObject* container = QualifyingContainer()) ClickButton(Ref<SceneObject>(container));
    }
    // Comes after the purchase, so the frame in which the time runs out can still buy.
    Count(dt);
}

void AutoUpgrade::ClickButton(Ref<SceneObject> cont) {
    // Only a successful press costs time. After a second with nothing affordable, about five
    // purchases are owed and follow one a frame.
    if (cont && presser_.PressFirstAffordablePart(*cont)) TapCount -= kBuyEvery;
}

void AutoUpgrade::EndRun() {
    TapBool = false;
    SetTaptoNormal();
}

void AutoUpgrade::OpenPanel() { Show(panel, true); }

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
