/*
 * Decides which claims slide the 5-claim panel out and pays its diamonds.
 */
#include "rewards/watching_ad_reward.h"

#include "core/diamond.h"
#include "core/game_manager.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(WatchingAdReward, ProgressPeriodKeys);

// The count doesn't yet include this claim: the fifth claim arrives here with 4, the sixth with 5.
bool WatchingAdReward::SlidesAt(int32_t before) const { return before <= 4; }

void WatchingAdReward::PayReward() {
    if (Diamond::Instance) Diamond::Instance->numberOfDiamond += 10;
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
}

}  // namespace hl
