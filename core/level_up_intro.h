// The first-run level-up button: on a player's very first level, with an empty bar, the level bar
// gives way to the level-up button with its pointing hand and caption; pressing it (LevelScript's
// LevelFinishedClicked) raises the level and brings the bar back. Later starts keep the bar.
#pragma once

#include "core/level_script.h"
#include "platform/scene/component.h"

namespace hl {

class LevelUpIntro : public Component {
    HL_COMPONENT(LevelUpIntro)

    Ref<LevelScript> levelScript;

    void Start() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
