#include "core/start_from_last_level.h"

#include <string>

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(StartFromLastLevel);

void StartFromLastLevel::Start() {
    PrefStore& store = Eng().Store();
    SceneLoader& loader = Eng().Loader();
    lastLevel = store.HasKey("CurrentLevel") ? store.GetInt("CurrentLevel", 0) : 0;
    // Only a level scene other than this one will do: a missing key, one of another type or an
    // index outside the build would otherwise reload the start scene for ever.
    const int32_t self = loader.ActiveIndex();
    if (lastLevel < 0 || lastLevel >= loader.SceneCount() || lastLevel == self) {
        lastLevel = 1;
        store.SetInt("CurrentLevel", 1);
    }
    if (!store.HasKey("Version")) store.SetString("Version", Eng().AppVersion());
    asyncLoad = loader.BeginLoad(lastLevel);
    if (AnalyticsServices* analytics = Eng().Analytics()) analytics->Design().Initialize();
}

void StartFromLastLevel::AnimStart() { StartRoutine(HandOver()); }

TimedRoutine StartFromLastLevel::HandOver() {
    const std::shared_ptr<AsyncLoad> load = asyncLoad;  // keeps the load alive for the routine
    if (!load) co_return;
    // A plain pointer in the predicate: GCC 12 destroys non-trivial captures of a lambda inside a
    // co_await expression twice. The wait is a named local, so the routine's frame holds no lambda
    // (whose type has no linkage, which GCC warns of when this file is built in a batch).
    AsyncLoad* pending = load.get();
    WaitUntil loaded{[pending] { return pending->Progress() >= 0.9f; }};
    co_await loaded;
    co_await Wait(0.2f);
    load->allowSceneActivation = true;
}

float StartFromLastLevel::LoadProgress() const { return asyncLoad ? asyncLoad->Progress() : 0.0f; }

void StartFromLastLevel::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("lastLevel", lastLevel);
    f.Computed("asyncLoad", "float", [](StartFromLastLevel& s) { return Value(s.LoadProgress()); });
    f.Action("AnimStart", &StartFromLastLevel::AnimStart);
}

}  // namespace hl
