// The 5-claim progress panel: each of the first five bonus claims of the period slides it out, the
// claim is counted when it arrives, and the fifth pays 10 diamonds.
#pragma once

#include "rewards/progress_reward.h"

namespace hl {

class WatchingAdReward : public ClaimProgressReward {
    HL_COMPONENT(WatchingAdReward)

    static inline Ref<WatchingAdReward> instance;
    // Its own count is not read back every frame: only its slides raise it.
    static constexpr ProgressRules kRules{"WatchingAd", "DiamondGiven", 5, "/5", false, 3.0f};

    WatchingAdReward() : ClaimProgressReward(kRules) {}

    void Awake() override;

protected:
    bool SlidesAt(int32_t before) const override;
    void PayReward() override;
};

}  // namespace hl
