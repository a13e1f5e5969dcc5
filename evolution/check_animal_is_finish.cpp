/*
 * Mirrors a saved flag onto a model every frame: the model shows while the store holds 1 under
 * prefsName + "finish" and the intact tube is active in the hierarchy, and hides otherwise.
 */
#include "evolution/check_animal_is_finish.h"

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(CheckAnimalIsFinish);

void CheckAnimalIsFinish::Update(float) {
    const bool finished = Eng().Store().GetInt(prefsName + "finish", 0) == 1;
    SetShown(animal.get(), finished && saglamTup && saglamTup->ActiveInHierarchy());
}

void CheckAnimalIsFinish::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animal", animal);
    f.Field("prefsName", prefsName);
    f.Ref("saglamTup", saglamTup);
}

}  // namespace hl
