// The hand that points at the reel button in the very first selection box.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class RandomSelectManager;

class BoxTutorial : public Component {
    HL_COMPONENT(BoxTutorial)

    Ref<SceneObject> hand;
    Ref<RandomSelectManager> randomSelectManager;

    void Start() override;
    void OpenHand();
    void CloseHand();

    void Describe(Fields& f) override;
};

}  // namespace hl
