// The 500-tap progress panel: it slides out at every hundredth tap up to 500 and pays DNA worth 60
// seconds of income at the slide that ends with at least 500 taps.
#pragma once

#include "platform/scene/scene_singleton.h"
#include "rewards/progress_reward.h"

namespace hl {

class TapRewardSmall : public SceneSingleton<TapRewardSmall, SecondInstance::LeavesTheFirst, TapProgressReward> {
    HL_COMPONENT(TapRewardSmall)

    static inline const Ref<TapRewardSmall>& instance = LiveInstance;
    static constexpr ProgressRules kRules{"PressedTap", "InstantDnaSmallGiven", 500, "/500", true, 2.5f};

    TapRewardSmall() : SceneSingleton(kRules) {}

protected:
    bool SlidesAt(int32_t raised) const override;
};

}  // namespace hl
