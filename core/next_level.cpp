/*
 * Reports the saved level as complete to two receivers, the analytics and the level events, and
 * then opens the following scene. Either receiver may be absent; the scene change happens
 * regardless.
 */
#include "core/next_level.h"

#include <string>

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"
#include "services/level_events.h"

namespace hl {

HL_REGISTER_COMPONENT(NextLevel);

void NextLevel::NextLevelFunction() {
    const int32_t n = Eng().Store().GetInt("CurrentLevel", 0);
    if (AnalyticsServices* a = Eng().Analytics())
        a->Design().NewProgressionEvent(ProgressionStatus::Complete, "Level " + std::to_string(n));
    if (LevelEvents::instance) LevelEvents::instance->LogLevelCompleteEvent(Eng().Store().GetInt("CurrentLevel", 0));
    // Counts from the active scene, not from "CurrentLevel": with scene 3 active it opens 4.
    Eng().Loader().Open(Eng().Loader().ActiveIndex() + 1);
}

void NextLevel::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("NextLevelFunction", &NextLevel::NextLevelFunction);
}

}  // namespace hl
