// The scientist's introduction at the very first launch: two presses anywhere, then the first draw.
// While no animal has been confirmed ("Scientist" is 0) the interface is hidden and income is off.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace hl {

class ScientistScript : public Component {
    HL_COMPONENT(ScientistScript)

    Ref<SceneObject> canvas;
    Ref<SceneObject> gameManager;
    Ref<SceneObject> text1, text2, text3, clickText;
    int32_t clickTime = 0;
    Ref<SceneObject> proffesorBoosts;

    void Start() override;
    void Update(float dt) override;

    void CheckScientist();
    // The second press: the interface and income come back and the first box opens.
    void IncreaseScientistPref();

    void Describe(Fields& f) override;
};

}  // namespace hl
