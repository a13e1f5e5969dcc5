// A note on a reward button that tells a player what waits for them; it only reads the feature's
// own state and never changes it.
// Beside the instant diamond button, while its five claims of the period are used: the time until
// 24 h after the period's first claim, then that they come back at the next start (the period is
// only renewed when the laboratory starts).
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class InstantDiamond;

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

}  // namespace hl
