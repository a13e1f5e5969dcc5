// The 10-claim progress panel: claims 6 to 10 of the period slide it out, each is counted when it
// arrives, and the tenth starts the professor's gift bonuses for 30 seconds.
#pragma once

#include "platform/scene/scene_singleton.h"
#include "rewards/progress_reward.h"

namespace hl {

class WatchingAdRewardX10 : public SceneSingleton<WatchingAdRewardX10, SecondInstance::LeavesTheFirst, ClaimProgressReward> {
    HL_COMPONENT(WatchingAdRewardX10)

    static inline const Ref<WatchingAdRewardX10>& instance = LiveInstance;
    static constexpr ProgressRules kRules{"WatchingAd", "GiftBoostGiven", 10, "/10", true, 3.0f};
    static constexpr float kGiftSeconds = 30;

    // Carries the ProffesorGift; its parent carries the professor cycle, ProffesorBoosts.
    Ref<SceneObject> proffesorGiftButton;

    WatchingAdRewardX10() : SceneSingleton(kRules) {}

    void Describe(Fields& f) override;

protected:
    bool SlidesAt(int32_t before) const override;
    void PayReward() override;
};

}  // namespace hl
