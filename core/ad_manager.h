// Pays bonus claims: every bonus-claim button's click is bound to ShowRewardAd with itself.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class AdButton;

class AdManager : public Component {
    HL_COMPONENT(AdManager)

    static inline Ref<AdManager> instance;

    void Awake() override;

    // Records the button on the game manager and pays it at once.
    void ShowRewardAd(AdButton* o);
    void GiveReward();

    void Describe(Fields& f) override;
};

}  // namespace hl
