// The laboratory as the benchmarks measure it: past the first launch, with an animal in each of the
// eight slots, loaded on an in-memory store.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/host/game_app.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

namespace hl {

// Seven-part animals in slots 1, 3 and 6, six-part ones in 2, 5 and 7, as the draws place them.
inline constexpr const char* kAnimalBySlot[] = {"CatContainer",    "DogContainer",   "TigerContainer",
                                                "FlamingoContainer", "TurtleContainer", "PandaContainer",
                                                "FrogContainer",   "HorseContainer"};

// `moreKeys` writes whatever else the benchmark wants saved before the laboratory opens.
inline std::unique_ptr<GameApp> LaboratoryWithEverySlotPlaced(const std::function<void(PrefStore&)>& moreKeys = {}) {
    AppOptions o;
    o.memoryStore = true;
    o.manualClock = true;
    std::string error;
    auto app = GameApp::Create(o, error);
    if (!app) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return nullptr;
    }
    PrefStore& store = app->Store();
    store.SetInt("Scientist", 8);
    for (int slot = 1; slot <= 8; ++slot) store.SetInt(kAnimalBySlot[slot - 1], slot);
    if (moreKeys) moreKeys(store);
    if (!app->Eng().Loader().OpenNow(1)) {
        std::fprintf(stderr, "the laboratory did not open\n");
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) app->Frame(1.0f / 60);  // wake, start, settle
    return app;
}

}  // namespace hl
