/*
 * Holds the one list of animal names that the lookups and content checks share. It is built on the
 * first call and handed out by reference, and IsAnimalName accepts only an exact, case-sensitive
 * match.
 */
#include "evolution/evolution_support.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/store/pref_store.h"

namespace hl {

const std::array<std::string, 8>& AnimalContainerNames() {
    static const std::array<std::string, 8> names = {"CatContainer",   "DogContainer",   "TigerContainer",
                                                     "FlamingoContainer", "PandaContainer", "HorseContainer",
                                                     "TurtleContainer", "FrogContainer"};
    return names;
}

bool IsAnimalName(std::string_view name) {
    const auto& names = AnimalContainerNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void PlayEffectIfSoundOn(Engine& engine, const std::string& effect) {
    // A stored value other than 1 silences the effect.
    if (engine.Store().GetInt("soundSetting", 1) == 1) engine.Audio().PlayNamedEffect(effect);
}

}  // namespace hl
