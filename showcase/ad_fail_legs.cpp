/*
 * Hands the shared assembly code two drags, horn then legs, and keeps the hybrid still until the
 * scene has ended. Start raises animaBool before the shared start, Update puts the poses back
 * every frame while it is set, and Ending lowers it a second later, so the animations then run on.
 */
#include "showcase/ad_fail_legs.h"

#include <array>

#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdFailLegs);

void AdFailLegs::Start() {
    animaBool = true;
    AssemblyShowcase::Start();
}

// Until the hybrid has been shown a second, every layer holds the first pose of its animation.
void AdFailLegs::Update(float) {
    if (!animaBool || !failCat) return;
    AnimationPlayer* a = failCat->GetComponent<AnimationPlayer>();
    if (!a) return;
    static const std::array<const char*, 8> kStates = {
        "Armature_Leg1_Armature_Leg1Action", "Armature_Leg2_001_Armature_Leg2", "Armature_Leg2_002_Armature_Leg2",
        "Armature_Leg2_003_Armature_Leg2",   "Armature_Leg2_Armature_Leg2Action", "Armature_Leg3_Armature_Leg3Action",
        "EyesCat_EyesCatAction",             "Tail_TailAction"};
    // The table index is the layer number, so the order of kStates matters. Playing again each
    // frame is what stops the pose from advancing.
    for (size_t layer = 0; layer < kStates.size(); ++layer) a->Play(kStates[layer], static_cast<int>(layer), 0.01f);
}

std::vector<AssemblyShowcase::Drag> AdFailLegs::Script() {
    Drag hornDrag{.reachTarget = hornImage.get(), .offset = {20, -50}, .press = PressKind::Plain,
                  .handTo = {-100, 50, -10}, .loose = horn.get(), .partTo = {-0.22f, -1.64f, 81.166f},
                  .fitted = catHorn.get(), .picture = hornImage.get()};
    // As the last drag this leads to the end instead of an attach, so no fitted part is given.
    Drag legDrag{.reachTarget = legsImage.get(), .offset = {20, -50}, .press = PressKind::Repeated, .presses = 4,
                 .label = clickText.get(), .showLabelParent = true, .handTo = {0, 50, -10}, .loose = legs.get(),
                 .partTo = {0, -1.75f, 81.16f}, .picture = legsImage.get(), .last = true, .releaseBeforeEnd = true};
    return {hornDrag, legDrag};
}

void AdFailLegs::Ending() {
    Ref<AdFailLegs> self(this);
    // The tween's value is unused; only its one second counts. The Ref is checked because the
    // component may be gone by then.
    Eng().Tweens().Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(Object()).OnComplete([self] {
        if (self) self->animaBool = false;
    });
}

void AdFailLegs::Describe(Fields& f) {
    AssemblyShowcase::Describe(f);
    f.Ref("failCat", failCat);
    f.Ref("clickText", clickText);
    f.Field("animaBool", animaBool);
}

}  // namespace hl
