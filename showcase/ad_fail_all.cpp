/*
 * Supplies the assembly base with three drags: wings, legs, then the wasp back. The first two
 * reach for the scene's own position objects, wingPos and legPos, and set no offset, while the
 * wasp drag reaches for its picture with an offset.
 */
#include "showcase/ad_fail_all.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdFailAll);

namespace {

// Both helpers pass null on, so the chained lookup of the legs' label gives null instead of
// failing when legs is not set.
SceneObject* FirstChild(SceneObject* o) { return o ? o->Child(0) : nullptr; }
Text* LabelOf(SceneObject* o) { return o ? o->GetComponent<Text>() : nullptr; }

}  // namespace

std::vector<AssemblyShowcase::Drag> AdFailAll::Script() {
    Drag wingDrag{.reachTarget = wingPos.get(), .press = PressKind::Plain, .handTo = {100, 65, -10},
                  .loose = wings.get(), .partTo = {0.1f, -1.6f, 80.691f}, .fitted = catWings.get(),
                  .picture = wingsImage.get()};
    // The one drag with repeated presses: it asks for three and takes its label from the Text on
    // the first child of legs.
    Drag legDrag{.reachTarget = legPos.get(), .press = PressKind::Repeated, .presses = 3,
                 .label = LabelOf(FirstChild(legs.get())), .flaggedPressBeforeCarry = true,
                 .handTo = {0, 80, -10}, .loose = legs.get(), .partTo = {0, -1.8f, 81.43f},
                 .fitted = catlegs.get(), .picture = legsImage.get()};
    // The list must end with this drag, since it alone is marked last.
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

}  // namespace hl
