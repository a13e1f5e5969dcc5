// The professor cycle: every 120 s of counting it sends a professor into the lab, the tube and the
// gift in turn. It stands still, with both professors and the clock hidden, while the animal
// selection screen is up.
#pragma once

#include <cstdint>

#include "core/timed_boost.h"

namespace hl {

class ProffesorBoosts : public BoostCycle {
    HL_COMPONENT(ProffesorBoosts)

    static constexpr float kEvery = 120;

    int32_t boxselectCanvasInt = 0;  // shown children of SelectCnvas, counted every frame
    Ref<SceneObject> SelectCnvas;
    Ref<SceneObject> instanceDnaClock;

    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    void SendIn();
};

}  // namespace hl
