#include "rewards/free_claim_badge.h"

#include "boosts/free_boost_counter.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(FreeClaimBadge);

void FreeClaimBadge::Update(float) {
    // The counter shows its claim button when the free claim is back and hides it once claimed.
    const FreeBoostCounter* counter = freeBoostCounter.get();
    const bool waiting = counter && counter->claimButton && counter->claimButton->ActiveSelf();
    SetShown(badge.get(), waiting);
}

void FreeClaimBadge::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("freeBoostCounter", freeBoostCounter);
    f.Ref("badge", badge);
}

}  // namespace hl
