#include "rewards/watching_ad_reward_x10.h"

#include "core/timed_boost.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(WatchingAdRewardX10, ProgressPeriodKeys);

bool WatchingAdRewardX10::SlidesAt(int32_t before) const { return before >= 5 && before <= 9; }

void WatchingAdRewardX10::PayReward() {
    if (!proffesorGiftButton) return;
    // The professor cycle (ProffesorBoosts) stops counting, and the gift (ProffesorGift) starts all
    // its bonuses: the gift's timed start is its EnableBonusesForSeconds.
    if (SceneObject* cycle = proffesorGiftButton->Parent())
        if (auto* boosts = cycle->GetComponent<BoostCycle>()) boosts->counterBool = false;
    if (auto* gift = proffesorGiftButton->GetComponent<TimedBoost>()) gift->StartForSeconds(kGiftSeconds);
}

void WatchingAdRewardX10::Describe(Fields& f) {
    ClaimProgressReward::Describe(f);
    f.Ref("proffesorGiftButton", proffesorGiftButton);
}

}  // namespace hl
