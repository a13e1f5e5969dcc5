#include "boosts/free_boost_counter.h"

#include "boosts/boost_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(FreeBoostCounter);

void FreeBoostCounter::Start() {
    counter = kSeconds;
    counterBool = true;
}

// Started again before it runs out, it goes on from where it was.
void FreeBoostCounter::Update(float dt) {
    if (!counterBool) return;
    counter -= dt;
    if (counter > 0) return;
    counter = kSeconds;
    Show(claimButton, true);
    Show(adButton, false);
    counterBool = false;
}

void FreeBoostCounter::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("counter", counter);
    f.Field("counterBool", counterBool);
    f.Ref("claimButton", claimButton);
    f.Ref("adButton", adButton);
}

}  // namespace hl
