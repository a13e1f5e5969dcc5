/*
 * Supplies the assembly base with two drags, wings and then wasp back, built afresh from the scene
 * references at each call of Script.
 */
#include "showcase/ad_fail1.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdFail1);

std::vector<AssemblyShowcase::Drag> AdFail1::Script() {
    Drag wingDrag{.reachTarget = wingsImage.get(), .offset = {25, -80}, .press = PressKind::Plain,
                  .handTo = {0, 50, -10}, .loose = wings.get(), .partTo = {-0.02f, -1.55f, 80.64f},
                  .fitted = catWings.get(), .picture = wingsImage.get()};
    // Unlike the wings, this drag sets no fitted part, so that field keeps its default; as the
    // final entry it carries the last mark.
    Drag waspDrag{.reachTarget = waspbackImage.get(), .offset = {30, -10}, .press = PressKind::FlaggedAtOnce,
                  .handTo = {-115, 80, -10}, .loose = waspback.get(), .partTo = {-0.15f, -1.56f, 80.79453f},
                  .picture = waspbackImage.get(), .last = true};
    return {wingDrag, waspDrag};
}

void AdFail1::Describe(Fields& f) {
    AssemblyShowcase::Describe(f);
    f.Ref("failCat", failCat);
}

}  // namespace hl
