#include "rewards/free_claim_countdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "boosts/free_boost_counter.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(FreeClaimCountdown);

void FreeClaimCountdown::Update(float) {
    // The timer also runs from the start; the note shows only while the free claim is away.
    const FreeBoostCounter* counter = freeBoostCounter.get();
    const bool away = counter && counter->claimButton && !counter->claimButton->ActiveSelf();
    const bool waiting = away && counter->counterBool;
    SetShown(note.get(), waiting);
    if (!waiting || !label) return;
    // Whole seconds, rounded up: the free claim is back when the note would read 00:00.
    const int left = static_cast<int>(std::ceil(std::max(counter->counter, 0.0f)));
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", left / 60, left % 60);
    label->text = PhraseWithTime(*this, "instant.dna.free_in", time);
}

void FreeClaimCountdown::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("freeBoostCounter", freeBoostCounter);
    f.Ref("note", note);
    f.Ref("label", label);
}

}  // namespace hl
