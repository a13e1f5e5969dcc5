// Level progression as app events.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/scene_singleton.h"

namespace hl {

// Offers a level's start, failure and completion as three calls on one shared instance, each
// taking the level number, with a private Send that takes an event name and that number.
class LevelEvents : public SceneSingleton<LevelEvents> {
    HL_COMPONENT(LevelEvents)

    static inline const Ref<LevelEvents>& instance = LiveInstance;

    void LogLevelStartEvent(int32_t levelNumber);
    void LogLevelFailEvent(int32_t levelNumber);
    void LogLevelCompleteEvent(int32_t levelNumber);

    void Describe(Fields& f) override;

private:
    void Send(const char* name, int32_t levelNumber);
};

}  // namespace hl
