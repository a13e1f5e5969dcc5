#include "evolution/evolution_support.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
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
    if (engine.Store().GetInt("soundSetting", 1) == 1) engine.Audio().PlayEffect(effect);
}

float ForeignNumber::Read(const Scene& scene) {
    if (resolvedFor_ != &scene) {
        resolvedFor_ = &scene;
        source_ = nullptr;
        get_ = nullptr;
        if (Component* c = scene.FindComponentByTypeName(typeName_, /*includeHidden=*/true)) {
            Fields f(c);
            c->Describe(f);
            if (const FieldEntry* entry = f.FindField(field_)) {
                source_ = c;
                get_ = [get = entry->get] {
                    double d = 0;
                    return get().ToDouble(d) ? static_cast<float>(d) : 0.0f;
                };
            }
        }
    }
    if (!source_ || !get_) return fallback_;
    return get_();
}

}  // namespace hl
