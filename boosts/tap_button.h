// The big tap button of the laboratory: every press pays the DNA per tap, which grows with the
// number of animal parts owned, with the tap upgrade and threefold while the triple-tap boost runs.
#pragma once

#include <cstdint>

#include "core/feature_hooks.h"
#include "core/timed_boost.h"
#include "platform/scene/scene_singleton.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class GainIncoming;

class TapButton : public SceneSingleton<TapButton, SecondInstance::DestroysItsObject>, public TapIncome {
    HL_COMPONENT(TapButton)

    static inline const Ref<TapButton>& Instance = LiveInstance;

    Ref<Button> button;      // found at start: the button on this object
    Ref<Text> buttonText;    // found at start: the text of the first child
    int32_t price = 0;       // not a price: N, the number of animal parts owned
    float purchase = 0;      // not a purchase: the DNA one tap earns
    float upgradeMult = 1;   // the tap upgrade multiplier, as saved
    Ref<GainIncoming> gainIncoming;
    Ref<SceneObject> tapImage;  // plays "TapImageAnim" on every tap
    int32_t multipilier = 1;    // 3 while the triple-tap boost runs
    Ref<TimedBoost> tapx3;      // the triple-tap boost

    void Start() override;
    void Update(float dt) override;

    // One tap, from the player or from the automatic tap boost.
    void ButtonClicked();

    // The DNA per tap: 1.002^N x (U x (multiplier x 5 x N)) in 32-bit floats, in that order.
    static float DnaPerTap(int32_t parts, float upgrade, int32_t multiplier);
    float DnaOfOneTap() const override { return purchase; }

    void Describe(Fields& f) override;

private:
    int32_t PartsOwned() const;

    PrefStore::Key upgradeKey_;
    float shownPurchase_ = -1;  // the value the label was last written for
};

}  // namespace hl
