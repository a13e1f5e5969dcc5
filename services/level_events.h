// Level progression as app events.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace hl {

class LevelEvents : public Component {
    HL_COMPONENT(LevelEvents)

    static inline Ref<LevelEvents> instance;

    void Awake() override;

    void LogLevelStartEvent(int32_t levelNumber);
    void LogLevelFailEvent(int32_t levelNumber);
    void LogLevelCompleteEvent(int32_t levelNumber);

    void Describe(Fields& f) override;

private:
    void Send(const char* name, int32_t levelNumber);
};

}  // namespace hl
