// The diamond balance: the hard currency, a 32-bit integer, shown and saved every frame.
#pragma once

#include <cstdint>

#include "platform/scene/scene_singleton.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class Diamond : public SceneSingleton<Diamond, SecondInstance::DestroysItsObject> {
    HL_COMPONENT(Diamond)

    static inline const Ref<Diamond>& Instance = LiveInstance;

    int32_t numberOfDiamond = 0;
    Ref<Text> diamondText;

    void Start() override;
    void Update(float dt) override;

    void AddDiamond(int32_t d);
    void SubstractionDiamond(int32_t d);

    void Describe(Fields& f) override;

private:
    PrefStore::Key diamondsKey_;
};

}  // namespace hl
