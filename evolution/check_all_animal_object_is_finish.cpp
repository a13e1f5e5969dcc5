/*
 * Each update counts the finished parts in the container, which is this object's first child, and
 * hands the prize values to the panel as soon as one part is finished. When the count equals the
 * number of children, Complete shows the completed state and saves it. A second saved flag limits
 * the analytics events and the prize panel to one time per animal.
 */
#include "evolution/check_all_animal_object_is_finish.h"

#include "evolution/animal_finish_panel.h"
#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {

HL_REGISTER_COMPONENT(CheckAllAnimalObjectIsFinish);

void CheckAllAnimalObjectIsFinish::Start() {
    if (SceneObject* slotPanel = Object().Parent()) CompletedUI = slotPanel->Child(2);
}

void CheckAllAnimalObjectIsFinish::RefreshParts(SceneObject& container) {
    if (gatheredFrom_.get() == &container && gatheredCount_ == container.ChildCount()) return;
    gatheredFrom_ = &container;
    gatheredCount_ = container.ChildCount();
    parts_.clear();
    // A child without an AnimalProduct still takes a place in the list but can never count as
    // finished: five children with four finished parts give 4 against 5, and the animal stays
    // incomplete.
    for (const auto& child : container.Children()) parts_.push_back(child->GetComponent<AnimalProduct>());
}

void CheckAllAnimalObjectIsFinish::Update(float) {
    count = 0;
    SceneObject* container = Object().Child(0);
    if (!container) return;
    RefreshParts(*container);
    AnimalFinishPanel* prize = panel ? panel->GetComponent<AnimalFinishPanel>() : nullptr;
    for (const auto& part : parts_) {
        if (!part || !part->isFinish) continue;
        if (prize) {
            prize->addDiamond = prizeDiamond;
            prize->addMultipilier = multipilier;
        }
        ++count;
    }
    // A container without parts has nothing to complete.
    if (!parts_.empty() && count == static_cast<int32_t>(parts_.size())) Complete();
}

void CheckAllAnimalObjectIsFinish::Complete() {
    SetShown(collectionButton.get(), true);
    SetShown(CompletedUI.get(), true);
    PrefStore& store = Eng().Store();
    // Both keys derive from the animal's name, so a changed name resolves them again.
    if (keysFor_ != animal || !finishKey_) {
        keysFor_ = animal;
        finishKey_ = store.Resolve(animal + "finish");
        panelKey_ = store.Resolve(animal + "panel");
    }
    store.SetInt(finishKey_, 1);
    // Complete runs on every update once all parts are finished. The first run finds 0, saves 1
    // and goes on; later ones stop here, having only refreshed the button, the completed view and
    // the finish flag.
    if (store.GetInt(panelKey_, 0) != 0) return;
    store.SetInt(panelKey_, 1);
    if (ParamEvents::instance) ParamEvents::instance->EvolvedAnimalsEvents(animal);
    if (DesignEvents::instance) DesignEvents::instance->AnimalCompleted(animal);
    SetShown(panel.get(), true);
}

void CheckAllAnimalObjectIsFinish::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("animal", animal);
    f.Field("count", count);
    f.Ref("panel", panel);
    f.Field("prizeDiamond", prizeDiamond);
    f.Field("multipilier", multipilier);
    f.Ref("CompletedUI", CompletedUI);
    f.Ref("collectionButton", collectionButton);
}

}  // namespace hl
