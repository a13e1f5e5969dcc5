// The action of the near-completion offer: completes every part of a container at once.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class FinishAnimal : public Component {
    HL_COMPONENT(FinishAnimal)

    Ref<SceneObject> characterContainer;  // set by the offer
    Ref<SceneObject> panel;               // the offer panel

    // Raises every part of the container to its needed count (no DNA, no experience), then hides
    // the offer. The reward of the offer's bonus-claim button.
    void ClickButton();
    void ClosePanel();

    void Describe(Fields& f) override;
};

}  // namespace hl
