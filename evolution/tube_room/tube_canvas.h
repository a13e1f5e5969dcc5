// The interface of one tube of the tube room: repair for 5 diamonds, then one diamond per full hour
// since the last collection (at most five, plus the speed-boost bonus), counted when the room is
// entered. It sits on child 0 of the tube, whose name leads the tube's saved keys; its own child 0
// is the repair interface and child 1 the production interface.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class TubeCanvas : public Component {
    HL_COMPONENT(TubeCanvas)

    static constexpr int32_t kRepairPrice = 5;
    static constexpr int32_t kSecondsPerDiamond = 3600;
    static constexpr int32_t kMostDiamonds = 5;

    int32_t gainedDiamond = 0;
    Ref<Text> gainedText, topText, timeToClaimText;
    Ref<SceneObject> claimButton, adButton;
    int32_t speedBoostMult = 0;
    bool animalBool = false;

    void Start() override;
    void Update(float dt) override;

    void RepairButtonPressed();
    void ClaimButton();
    void AdClaimButton();
    void SpeedBoostMultClicked();
    void CheckTubeIsRepaired();

    // The tube's name: the saved key of its repair, and the end of its other keys.
    std::string TubeName() const;
    SceneObject* Tube() const;

    void Describe(Fields& f) override;

private:
    void Collect(int32_t diamonds);
    void ShowCountdown();
    // Seconds since a stamp key of this tube; false when the key holds "0". A stamp that is not one
    // this room writes, lies in the future or before 1970 pays nothing: a production stamp starts
    // its period again from now (true, 0 s), a speed-boost stamp is cleared to "0" (false).
    bool SecondsSince(const std::string& key, bool restartWhenBad, int32_t& seconds);
    std::string shownEarned_;
};

// The countdown form: hours, minutes and seconds, two digits each at least, no sign.
std::string TubeCountdownText(int64_t seconds);

}  // namespace hl
