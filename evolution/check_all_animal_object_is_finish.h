// The completion watcher of one slot, on the holder into which the slot's animal container is
// placed: when every part panel of the animal is finished it marks the slot complete and shows the
// prize panel, once per slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/store/pref_store.h"

namespace hl {

class AnimalProduct;

class CheckAllAnimalObjectIsFinish : public Component {
    HL_COMPONENT(CheckAllAnimalObjectIsFinish)

    std::string animal;  // the slot's tag: the slot number followed by "Order"
    int32_t count = 0;  // finished parts of the placed animal, recounted every frame
    Ref<SceneObject> panel;  // the completion panel, with its AnimalFinishPanel
    int32_t prizeDiamond = 0;
    float multipilier = 0;  // not a factor: the amount added to the completed-animal multiplier
    Ref<SceneObject> CompletedUI;
    Ref<SceneObject> collectionButton;

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    void Complete();
    void RefreshParts(SceneObject& container);

    // The part panels of the placed container, gathered again when the container changes.
    Ref<SceneObject> gatheredFrom_;
    size_t gatheredCount_ = 0;
    std::vector<Ref<AnimalProduct>> parts_;
    std::string keysFor_;
    PrefStore::Key finishKey_, panelKey_;
};

}  // namespace hl
