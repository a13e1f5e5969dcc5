// Watches the progress of one animal container and, once more than 90 % of all its part counts are
// bought, offers (once per animal panel, ever) to complete the animal at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/store/pref_store.h"

namespace hl {

class AnimalProduct;

class CloseToFinishAnimalScript : public Component {
    HL_COMPONENT(CloseToFinishAnimalScript)

    int32_t needFinish = 0;     // parts needed to finish the animal, over all its part panels
    int32_t currentUpdate = 0;  // parts owned, over all its part panels
    float percent = 0;          // currentUpdate / needFinish x 100
    Ref<SceneObject> adCompleteButton;  // the offer's bonus-claim button, with its FinishAnimal
    Ref<SceneObject> animalPanel;       // its name keys the offer
    Ref<SceneObject> AdPanel;

    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    size_t gatheredCount_ = SIZE_MAX;
    std::vector<Ref<AnimalProduct>> parts_;
    Ref<SceneObject> keyFor_;
    PrefStore::Key offeredKey_;
};

}  // namespace hl
