/*
 * Builds the drag lists for the four assembly scenes and hands them to the AssemblyShowcase base
 * through Script(). Each list is filled from the scene's references at the moment Script() runs,
 * so these must be bound by then. List order is step order, and the final drag alone carries last
 * = true. AdFailLegs also controls a pose: Start() sets animaBool, Update() holds the pose while
 * it is set, and the tween from Ending() clears it.
 */
#include "showcase/ad_fail.h"

#include <array>

#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdFail1);
HL_REGISTER_COMPONENT(AdFailAll);
HL_REGISTER_COMPONENT(AdFailLegs);
HL_REGISTER_COMPONENT(AdFailWingHead);

namespace {

// Both helpers pass null on, so nesting them turns a null object or a null child into a null
// label.
SceneObject* FirstChild(SceneObject* o) { return o ? o->Child(0) : nullptr; }
Text* LabelOf(SceneObject* o) { return o ? o->GetComponent<Text>() : nullptr; }

}  // namespace

// Designated initialisers must follow the order in which Drag declares its fields. A field left
// out keeps its default, as fitted does in waspDrag.
std::vector<AssemblyShowcase::Drag> AdFail1::Script() {
    Drag wingDrag{.reachTarget = wingsImage.get(), .offset = {25, -80}, .press = PressKind::Plain,
                  .handTo = {0, 50, -10}, .loose = wings.get(), .partTo = {-0.02f, -1.55f, 80.64f},
                  .fitted = catWings.get(), .picture = wingsImage.get()};
    // When steps are reordered or added, last has to move to whichever drag then ends the list.
    Drag waspDrag{.reachTarget = waspbackImage.get(), .offset = {30, -10}, .press = PressKind::FlaggedAtOnce,
                  .handTo = {-115, 80, -10}, .loose = waspback.get(), .partTo = {-0.15f, -1.56f, 80.79453f},
                  .picture = waspbackImage.get(), .last = true};
    return {wingDrag, waspDrag};
}

void AdFail1::Describe(Fields& f) {
    AssemblyShowcase::Describe(f);
    f.Ref("failCat", failCat);
}

std::vector<AssemblyShowcase::Drag> AdFailAll::Script() {
    // This drag and legDrag reach for separate position objects instead of the pictures they
    // carry, and leave offset at its default.
    Drag wingDrag{.reachTarget = wingPos.get(), .press = PressKind::Plain, .handTo = {100, 65, -10},
                  .loose = wings.get(), .partTo = {0.1f, -1.6f, 80.691f}, .fitted = catWings.get(),
                  .picture = wingsImage.get()};
    // The label is looked up once, while the script is built: it is the Text on the first child of
    // legs, so that child's place in the hierarchy matters.
    Drag legDrag{.reachTarget = legPos.get(), .press = PressKind::Repeated, .presses = 3,
                 .label = LabelOf(FirstChild(legs.get())), .flaggedPressBeforeCarry = true,
                 .handTo = {0, 80, -10}, .loose = legs.get(), .partTo = {0, -1.8f, 81.43f},
                 .fitted = catlegs.get(), .picture = legsImage.get()};
    Drag waspDrag{.reachTarget = waspbackImage.get(), .offset = {100, -30}, .press = PressKind::FlaggedAtOnce,
                  .handTo = {-115, 80, -10}, .loose = waspback.get(), .partTo = {-0.15f, -1.56f, 80.79453f},
                  .picture = waspbackImage.get(), .last = true};
    return {wingDrag, legDrag, waspDrag};
}

void AdFailAll::Describe(Fields& f) {
    AssemblyShowcase::Describe(f);
    f.Ref("failCat", failCat);
    f.Ref("wingPos", wingPos);
    f.Ref("legPos", legPos);
}

void AdFailLegs::Start() {
    // Set before the base Start(), so the hold is already on whatever the base does there; it also
    // overrides a value set in the scene.
    animaBool = true;
    AssemblyShowcase::Start();
}

// Until the hybrid has been shown a second, every layer holds the first pose of its animation.
void AdFailLegs::Update(float) {
    if (!animaBool || !failCat) return;
    AnimationPlayer* a = failCat->GetComponent<AnimationPlayer>();
    if (!a) return;
    // The index in this list is the animation layer: the eyes are layer 6 and the tail layer 7.
    // Moving an entry would play its state on another layer.
    static const std::array<const char*, 8> kStates = {
        "Armature_Leg1_Armature_Leg1Action", "Armature_Leg2_001_Armature_Leg2", "Armature_Leg2_002_Armature_Leg2",
        "Armature_Leg2_003_Armature_Leg2",   "Armature_Leg2_Armature_Leg2Action", "Armature_Leg3_Armature_Leg3Action",
        "EyesCat_EyesCatAction",             "Tail_TailAction"};
    // Playing each state again at 0.01 every frame keeps the clips from advancing; one call would
    // let them run on.
    for (size_t layer = 0; layer < kStates.size(); ++layer) a->Play(kStates[layer], static_cast<int>(layer), 0.01f);
}

std::vector<AssemblyShowcase::Drag> AdFailLegs::Script() {
    Drag hornDrag{.reachTarget = hornImage.get(), .offset = {20, -50}, .press = PressKind::Plain,
                  .handTo = {-100, 50, -10}, .loose = horn.get(), .partTo = {-0.22f, -1.64f, 81.166f},
                  .fitted = catHorn.get(), .picture = hornImage.get()};
    // Here the label is the scene's own clickText reference, not a child of legs as in AdFailAll.
    Drag legDrag{.reachTarget = legsImage.get(), .offset = {20, -50}, .press = PressKind::Repeated, .presses = 4,
                 .label = clickText.get(), .showLabelParent = true, .handTo = {0, 50, -10}, .loose = legs.get(),
                 .partTo = {0, -1.75f, 81.16f}, .picture = legsImage.get(), .last = true, .releaseBeforeEnd = true};
    return {hornDrag, legDrag};
}

void AdFailLegs::Ending() {
    Ref<AdFailLegs> self(this);
    // The tween serves as a one-second timer, so its value callback is empty and just the
    // completion counts. Once animaBool is false, Update() returns early and the layers can run
    // on. The Ref is tested because the component may be gone by then.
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

std::vector<AssemblyShowcase::Drag> AdFailWingHead::Script() {
    // The depth in partTo is 0 and partZFromWorld is set, while the other drags in these scripts
    // give a depth between 80 and 82.
    Drag waspDrag{.reachTarget = waspbackImage.get(), .offset = {50, -50}, .press = PressKind::PlainAtOnce,
                  .handTo = {100, 50, -10}, .loose = waspback.get(), .partTo = {0.12f, -1.55f, 0},
                  .partZFromWorld = true, .fitted = catwaspBack.get(), .picture = waspbackImage.get(),
                  .clickBackAfterAttach = true, .pauseAfterAttach = 0.25f};
    Drag wingDrag{.reachTarget = wingsImage.get(), .offset = {60, -100}, .press = PressKind::Flagged,
                  .handTo = {-120, 80, -10}, .loose = wings.get(), .partTo = {-0.15f, -1.5f, 80.64f},
                  .fitted = catWings.get(), .picture = wingsImage.get(), .last = true, .endFits = true};
    return {waspDrag, wingDrag};
}

void AdFailWingHead::Describe(Fields& f) {
    AssemblyShowcase::Describe(f);
    f.Ref("failcat", failcat);
}

}  // namespace hl
