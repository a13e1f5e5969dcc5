#include "boosts/free_boost_counter.h"

#include "boosts/boost_support.h"
#include "platform/base/countdown.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(FreeBoostCounter);

void FreeBoostCounter::Start() { Countdown(counter, counterBool).Start(kSeconds); }

// Started again before it runs out, it goes on from where it was.
void FreeBoostCounter::Update(float dt) {
    Countdown wait(counter, counterBool);
    if (!wait.Step(dt)) return;
    wait.Stop(kSeconds);
    Show(claimButton, true);
    Show(adButton, false);
}

void FreeBoostCounter::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("counter", counter);
    f.Field("counterBool", counterBool);
    f.Ref("claimButton", claimButton);
    f.Ref("adButton", adButton);
}

}  // namespace hl
