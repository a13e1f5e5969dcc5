#include "boosts/boost_count_script.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(BoostCountScript);

// Set up when waking, so that a triple-tap or auto-tap boost restored by the game manager's start,
// which may run first, keeps the cycle held.
void BoostCountScript::Awake() {
    count = 75;
    countBool = true;
}

void BoostCountScript::Update(float dt) {
    count = std::clamp(count, 0.0f, 300.0f);
    if (!countBool) return;
    count -= dt;
    if (count > 0) return;
    countBool = false;
    if (fatherObject)
        if (SceneObject* next = fatherObject->Child(static_cast<size_t>(std::max(turn, 0)))) next->SetActive(true);
    count = 75;
    turn = turn + 1 >= 2 ? 0 : turn + 1;
}

void BoostCountScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("countBool", countBool);
    f.Field("count", count);
    f.Field("turn", turn);
    f.Ref("fatherObject", fatherObject);
}

}  // namespace hl
