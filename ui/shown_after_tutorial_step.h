// Keeps an element of the laboratory out of a new player's way: hidden while the tutorial has not
// passed `step` ("EvolutionTutorial" below it), shown once when the tutorial gets there, or at the
// start when it is there already. After that the element shows and hides itself as its owner decides.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

class ShownAfterTutorialStep : public Component {
    HL_COMPONENT(ShownAfterTutorialStep)

    Ref<SceneObject> target;
    int32_t step = 0;
    bool released = false;  // the target was shown (or the tutorial was past the step at the start)

    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    bool Reached() const;
};

}  // namespace hl
