/*
 * Reports level starts, fails and completions to the app-event service, all through one helper
 * that does nothing without analytics.
 */
#include "services/level_events.h"

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(LevelEvents);

// The level number goes in as a parameter, with no value for the event itself. The nested braces
// make a JSON object: level 7 gives {"levelNumber": 7}, so the name stays the same for all levels.
void LevelEvents::Send(const char* name, int32_t levelNumber) {
    if (AnalyticsServices* a = Eng().Analytics())
        a->App().LogAppEvent(name, std::nullopt, nlohmann::json{{"levelNumber", levelNumber}});
}

void LevelEvents::LogLevelStartEvent(int32_t levelNumber) { Send("Level Start", levelNumber); }

void LevelEvents::LogLevelFailEvent(int32_t levelNumber) { Send("Level Fail", levelNumber); }

void LevelEvents::LogLevelCompleteEvent(int32_t levelNumber) { Send("Level Complete", levelNumber); }

void LevelEvents::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("LogLevelStartEvent", &LevelEvents::LogLevelStartEvent);
    f.Action("LogLevelFailEvent", &LevelEvents::LogLevelFailEvent);
    f.Action("LogLevelCompleteEvent", &LevelEvents::LogLevelCompleteEvent);
}

}  // namespace hl
