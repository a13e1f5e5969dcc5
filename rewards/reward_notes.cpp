#include "rewards/reward_notes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "boosts/free_boost_counter.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "rewards/instant_diamond.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(SpinCountBadge);
HL_REGISTER_COMPONENT(InstantDiamondReturnNote);
HL_REGISTER_COMPONENT(FreeClaimCountdown);

std::string PhraseWithTime(const Component& c, const std::string& key, const std::string& time) {
    std::string text = Phrase(c, key);
    const std::string slot = "{time}";
    if (const size_t at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), time);
    return text;
}

void SpinCountBadge::Update(float) {
    const int32_t spins = ReadSpins(Eng().Store(), reported_);
    SetShown(badge.get(), spins > 0);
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
