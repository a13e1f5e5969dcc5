/*
 * Each frame this adds up the needed and owned counts of the part panels directly under its object
 * and turns them into a percentage. Above 90 it records the offer in the store under a key built
 * from the animal panel's name, shows the offer panel and hands the container to the button's
 * FinishAnimal.
 */
#include "evolution/close_to_finish_animal_script.h"

#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "evolution/finish_animal.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(CloseToFinishAnimalScript);

void CloseToFinishAnimalScript::Update(float) {
    const SceneObject& container = Object();
    // The count starts at SIZE_MAX, so the first frame gathers the panels even when the container
    // is empty.
    if (gatheredCount_ != container.ChildCount()) {
        gatheredCount_ = container.ChildCount();
        parts_.clear();
        for (const auto& child : container.Children())
            if (auto* part = child->GetComponent<AnimalProduct>()) parts_.push_back(part);
    }
    needFinish = 0;
    currentUpdate = 0;
    for (const auto& part : parts_) {
        if (!part || !part->Product()) continue;
        needFinish += part->needToFinish;
        currentUpdate += part->Product()->owned;
    }
    // With 46 of 50 parts owned this gives 92 and the offer is due; with no parts, 0 / 0 gives
    // NaN.
    percent = static_cast<float>(currentUpdate) / static_cast<float>(needFinish) * 100.0f;
    if (!animalPanel) return;
    PrefStore& store = Eng().Store();
    if (keyFor_ != animalPanel || !offeredKey_) {
        keyFor_ = animalPanel;
        offeredKey_ = store.Resolve(animalPanel->name + "CloseToComplete");
    }
    // The negated comparison also returns for NaN, which a plain `percent <= 90` would let
    // through.
    if (store.GetInt(offeredKey_, 0) != 0 || !(percent > 90.0f)) return;
    store.SetInt(offeredKey_, 1);
    // One purchase can take the animal from under 90 % to complete: its celebration comes first, and
    // an offer to finish what is finished is never shown (it counts as made).
    if (currentUpdate >= needFinish) return;
    SetShown(AdPanel.get(), true);
    if (adCompleteButton)
        if (auto* finish = adCompleteButton->GetComponent<FinishAnimal>()) finish->characterContainer = &Object();
}

void CloseToFinishAnimalScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("needFinish", needFinish);
    f.Field("currentUpdate", currentUpdate);
    f.Field("percent", percent);
    f.Ref("adCompleteButton", adCompleteButton);
    f.Ref("animalPanel", animalPanel);
    f.Ref("AdPanel", AdPanel);
}

}  // namespace hl
