/*
 * The sliding rule of the 1000-tap panel; counting, sliding and paying come from
 * TapProgressReward.
 */
#include "rewards/tap_reward_big.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(TapRewardBig, ProgressPeriodKeys);

// Starting at 501 leaves 500 to the smaller panel, so 600 is the first hit.
bool TapRewardBig::SlidesAt(int32_t raised) const { return raised >= 501 && raised <= 1000 && raised % 100 == 0; }

}  // namespace hl
