// Small notes on the reward buttons that tell a player what waits for them: the wheel's count of free
// spins, when the instant diamonds come back after the fifth claim of a period, and when the instant
// DNA offer's free claim comes back. Each only reads the feature's own state; none changes it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class FreeBoostCounter;
class InstantDiamond;

// The lucky wheel button's badge: shown with the number of stored spins ("Spin") while there are any.
class SpinCountBadge : public Component {
    HL_COMPONENT(SpinCountBadge)

    Ref<SceneObject> badge;
    Ref<Text> countText;

    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    int32_t shown_ = -1;
    bool reported_ = false;
};

// Beside the instant diamond button, while its five claims of the period are used: the time until
// 24 h after the period's first claim, then that they come back at the next start (the period is
// only renewed when the laboratory starts).
class InstantDiamondReturnNote : public Component {
    HL_COMPONENT(InstantDiamondReturnNote)

    Ref<InstantDiamond> instantDiamond;
    Ref<SceneObject> note;
    Ref<Text> label;

    void Update(float dt) override;
    void Describe(Fields& f) override;

    // The note's text for `secondsLeft` of the period (0 or less: the period is over).
    std::string NoteText(int64_t secondsLeft) const;
};

// Beside the instant DNA button, while its free claim is away: the countdown of the FreeBoostCounter
// that brings it back, in minutes and seconds.
class FreeClaimCountdown : public Component {
    HL_COMPONENT(FreeClaimCountdown)

    Ref<FreeBoostCounter> freeBoostCounter;
    Ref<SceneObject> note;
    Ref<Text> label;

    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// A phrase with "{time}" replaced by `time`.
std::string PhraseWithTime(const Component& c, const std::string& key, const std::string& time);

}  // namespace hl
