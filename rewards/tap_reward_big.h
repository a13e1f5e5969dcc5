// The 1000-tap progress panel: it slides out at every hundredth tap from 600 to 1000 and pays DNA
// worth 60 seconds of income at the slide that ends with at least 1000 taps.
#pragma once

#include "platform/scene/scene_singleton.h"
#include "rewards/progress_reward.h"

namespace hl {

class TapRewardBig : public SceneSingleton<TapRewardBig, SecondInstance::LeavesTheFirst, TapProgressReward> {
    HL_COMPONENT(TapRewardBig)

    static inline const Ref<TapRewardBig>& instance = LiveInstance;
    static constexpr ProgressRules kRules{"PressedTap", "InstantDnaBigGiven", 1000, "/1000", true, 2.5f};

    TapRewardBig() : SceneSingleton(kRules) {}

protected:
    bool SlidesAt(int32_t raised) const override;
};

}  // namespace hl
