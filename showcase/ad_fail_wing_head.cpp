/*
 * Gives the shared assembly code this scene's two drags, the wasp back and then the wings.
 */
#include "showcase/ad_fail_wing_head.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdFailWingHead);

std::vector<AssemblyShowcase::Drag> AdFailWingHead::Script() {
    // The 0 in partTo is not the target z: partZFromWorld takes the part's current world z
    // instead.
    Drag waspDrag{.reachTarget = waspbackImage.get(), .offset = {50, -50}, .press = PressKind::PlainAtOnce,
                  .handTo = {100, 50, -10}, .loose = waspback.get(), .partTo = {0.12f, -1.55f, 0},
                  .partZFromWorld = true, .fitted = catwaspBack.get(), .picture = waspbackImage.get(),
                  .clickBackAfterAttach = true, .pauseAfterAttach = 0.25f};
    // No attach runs for the last drag, so endFits makes the end itself release, show catWings and
    // hide the picture.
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
