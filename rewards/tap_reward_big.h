// The 1000-tap progress panel: it slides out at every hundredth tap from 600 to 1000 and pays DNA
// worth 60 seconds of income at the slide that ends with at least 1000 taps.
#pragma once

#include "rewards/progress_reward.h"

namespace hl {

class TapRewardBig : public TapProgressReward {
    HL_COMPONENT(TapRewardBig)

    static inline Ref<TapRewardBig> instance;
    static constexpr ProgressRules kRules{"PressedTap", "InstantDnaBigGiven", 1000, "/1000", true, 2.5f};

    TapRewardBig() : TapProgressReward(kRules) {}

    void Awake() override;

protected:
    bool SlidesAt(int32_t raised) const override;
};

}  // namespace hl
