#include "rewards/instant_diamond_return_note.h"

#include <cstdio>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "rewards/instant_diamond.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(InstantDiamondReturnNote);

std::string InstantDiamondReturnNote::NoteText(int64_t secondsLeft) const {
    if (secondsLeft <= 0) return Phrase(*this, "instant.diamond.back_next_start");
    // Up to 24 hours left: the hours are not folded into days.
    char time[24];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", static_cast<long long>(secondsLeft / 3600),
                  static_cast<long long>(secondsLeft / 60 % 60), static_cast<long long>(secondsLeft % 60));
    return PhraseWithTime(*this, "instant.diamond.back_in", time);
}

void InstantDiamondReturnNote::Update(float) {
    const InstantDiamond* button = instantDiamond.get();
    const bool used = button && button->watchingAds >= InstantDiamond::kLimit;
    SetShown(note.get(), used);
    if (!used || !label) return;
    const std::string key = button->PeriodKey();
    const std::string stamp = key.empty() ? std::string(kNoStamp) : Eng().Store().GetString(key, kNoStamp);
    // A period whose start cannot be read comes back at the next start, as the button's start rule has it.
    int64_t left = 0;
    if (!IsNoStamp(stamp, Eng().GetClock()))
        left = InstantDiamond::kPeriodSeconds - ElapsedSeconds(stamp, StampClock::Utc, Eng().GetClock());
    label->text = NoteText(left);
}

void InstantDiamondReturnNote::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("instantDiamond", instantDiamond);
    f.Ref("note", note);
    f.Ref("label", label);
}

}  // namespace hl
