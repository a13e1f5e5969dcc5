/*
 * The sliding rule of the 500-tap panel; the rest comes from TapProgressReward.
 */
#include "rewards/tap_reward_small.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(TapRewardSmall, ProgressPeriodKeys);

// Tap 300 slides it out, 301 doesn't, and 600 is left to the bigger panel.
bool TapRewardSmall::SlidesAt(int32_t raised) const { return raised <= 500 && raised % 100 == 0; }

}  // namespace hl
