// The 5-claim progress panel: each of the first five bonus claims of the period slides it out, the
// claim is counted when it arrives, and the fifth pays 10 diamonds.
#pragma once

#include "platform/scene/scene_singleton.h"
#include "rewards/progress_reward.h"

namespace hl {

class WatchingAdReward : public SceneSingleton<WatchingAdReward, SecondInstance::LeavesTheFirst, ClaimProgressReward> {
    HL_COMPONENT(WatchingAdReward)

    static inline const Ref<WatchingAdReward>& instance = LiveInstance;
    // Its own count is not read back every frame: only its slides raise it.
    static constexpr ProgressRules kRules{"WatchingAd", "DiamondGiven", 5, "/5", false, 3.0f};

    WatchingAdReward() : SceneSingleton(kRules) {}

protected:
    bool SlidesAt(int32_t before) const override;
    void PayReward() override;
};

}  // namespace hl
