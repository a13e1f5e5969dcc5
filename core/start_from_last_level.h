// The start scene's start-up: keeps "CurrentLevel" and "Version", loads the level scene in the
// background and hands over when the intro animation calls AnimStart().
#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace hl {

class AsyncLoad;

class StartFromLastLevel : public Component {
    HL_COMPONENT(StartFromLastLevel)

    int32_t lastLevel = 1;
    std::shared_ptr<AsyncLoad> asyncLoad;  // held back until the hand-over

    void Start() override;
    // Called by an event of the intro animation.
    void AnimStart();
    // Progress of the background load, 0 to 1 (a held load stops at 0.9); 0 before it began.
    float LoadProgress() const;

    void Describe(Fields& f) override;

private:
    TimedRoutine HandOver();
};

}  // namespace hl
