// The first-run level-up button: on a player's very first level, with an empty bar at the start, the
// level bar gives way to the level-up button with its pointing hand and caption; pressing it
// (LevelScript's LevelFinishedClicked) raises the level and brings the bar back. A new player meets
// one goal at a time, so while the tutorial runs ("EvolutionTutorial" below 4) the bar stays and the
// button waits for the tutorial's end, if the first level is still unfinished then. Later starts keep
// the bar.
#pragma once

#include "core/level_script.h"
#include "platform/scene/component.h"

namespace hl {

class LevelUpIntro : public Component {
    HL_COMPONENT(LevelUpIntro)

    static constexpr int32_t kTutorialDone = 4;

    Ref<LevelScript> levelScript;
    bool waitingForTutorial = false;  // a first level whose button waits for the tutorial's end

    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    bool TutorialRunning() const;
    void ShowButton(bool shown);
};

}  // namespace hl
