// Pays bonus claims: every bonus-claim button's click is bound to ShowRewardAd with itself.
#pragma once

#include "platform/scene/scene_singleton.h"

namespace hl {

class AdButton;

class AdManager : public SceneSingleton<AdManager> {
    HL_COMPONENT(AdManager)

    static inline const Ref<AdManager>& instance = LiveInstance;

    // Records the button on the game manager and pays it at once.
    void ShowRewardAd(AdButton* o);
    void GiveReward();

    void Describe(Fields& f) override;
};

}  // namespace hl
