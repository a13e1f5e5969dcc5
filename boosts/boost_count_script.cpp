#include "boosts/boost_count_script.h"

#include <algorithm>

#include "platform/base/countdown.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(BoostCountScript);

// Set up when waking, so that a triple-tap or auto-tap boost restored by the game manager's start,
// which may run first, keeps the cycle held.
void BoostCountScript::Awake() {
    Countdown(count, countBool).Start(kSeconds);
}

void BoostCountScript::Update(float dt) {
    count = std::clamp(count, 0.0f, 300.0f);
    Countdown next(count, countBool);
    if (!next.Step(dt)) return;
    if (fatherObject)
        if (SceneObject* button = fatherObject->Child(static_cast<size_t>(std::max(turn, 0)))) button->SetActive(true);
    next.Stop(kSeconds);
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
