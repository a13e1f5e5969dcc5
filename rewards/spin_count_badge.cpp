/*
 * Polls the stored spin count on each update, shows the badge while it is above zero and rewrites
 * the label only when the number differs from the last one written.
 */
#include "rewards/spin_count_badge.h"

#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(SpinCountBadge);

void SpinCountBadge::Update(float) {
    const int32_t spins = ReadSpins(Eng().Store(), reported_);
    SetShown(badge.get(), spins > 0);
    // shown_ starts at -1, so even a first count of 0 is written.
    if (countText && spins != shown_) {
        shown_ = spins;
        countText->text = std::to_string(spins);
    }
}

void SpinCountBadge::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("badge", badge);
    f.Ref("countText", countText);
}

}  // namespace hl
