/*
 * Runs one tube from saved time stamps. Start turns the time since the last collection into
 * claimable diamonds, and Update shows the repair state, starts production once an animal is
 * visible, and refreshes the countdown and the claim buttons. Both claim buttons go through
 * Collect, which pays and begins a new period. The saved keys are built from the tube's name, so
 * renaming a tube detaches it from its saved state.
 */
#include "evolution/tube_room/tube_canvas.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/diamond.h"
#include "evolution/evolution_support.h"
#include "evolution/tube_room/slide_tubes.h"
#include "platform/analytics/dev_log.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"

namespace hl {

namespace {
// Tells the registry which saved keys a tube forms, and must stay in step with the keys built
// below. A tube named "Tube1" gives "Tube1", "LastTimeTube1", "SpeedBoostLastTimeTube1" and
// "SpeedBoostTimeTube1".
std::vector<std::string> TubeKeys(Component& c) {
    const std::string t = static_cast<TubeCanvas&>(c).TubeName();
    return {t, "LastTime" + t, "SpeedBoostLastTime" + t, "SpeedBoostTime" + t};
}

// A stamp is a 64-bit number whose top two bits hold the kind of time and whose lower 62 bits hold
// the ticks; 01 in the top bits marks UTC.
constexpr int64_t kKindMask = int64_t(3) << 62;
constexpr int64_t kUtcKind = int64_t(1) << 62;
}  // namespace

HL_REGISTER_COMPONENT_WITH_KEYS(TubeCanvas, &TubeKeys);

// 3725 seconds give "01:02:05". The sign is dropped, so -125 gives "00:02:05" and an overdue
// countdown counts upward. Hours do not wrap at a day: 90000 seconds give "25:00:00".
std::string TubeCountdownText(int64_t seconds) {
    if (seconds < 0) seconds = -seconds;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}

SceneObject* TubeCanvas::Tube() const { return Object().Parent(); }

// Without a parent, the object's own name stands in, so the keys still have an ending.
std::string TubeCanvas::TubeName() const { return Tube() ? Tube()->name : Object().name; }

bool TubeCanvas::SecondsSince(const std::string& key, bool restartWhenBad, int32_t& seconds) {
    PrefStore& store = Eng().Store();
    const std::string text = store.GetString(key, kNoStamp);
    if (text == kNoStamp) return false;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so trailing characters make a stamp unusable. The kind
    // bits are masked off before the ticks are compared with 1970.
    const bool wellFormed = ec == std::errc() && end == text.data() + text.size() && (value & kKindMask) == kUtcKind &&
                            (value & ~kKindMask) >= kUnixEpochTicks;
    seconds = wellFormed ? ElapsedSeconds(text, StampClock::Utc, Eng().GetClock()) : 0;
    if (wellFormed && seconds >= 0) return true;
    AnalyticsDevLog("tube room: " + key + " holds " + (wellFormed ? "a time in the future" : "no usable stamp") +
                    " (\"" + text + "\"); " + (restartWhenBad ? "its period starts again now" : "it is cleared"));
    // The bad stamp is overwritten, so the next read finds either a fresh stamp or "0" and does
    // not log the same problem again.
    store.SetString(key, restartWhenBad ? UtcStampNow(Eng().GetClock()) : std::string(kNoStamp));
    seconds = 0;
    return restartWhenBad;
}

void TubeCanvas::Start() {
    PrefStore& store = Eng().Store();
    const std::string t = TubeName();
    int32_t sinceBoost = 0;
    // A boost stamp less than an hour old restores its label; an older one resets the counter and
    // starts a new stamp from now.
    if (SecondsSince("SpeedBoostLastTime" + t, /*restartWhenBad=*/false, sinceBoost)) {
        if (sinceBoost < kSecondsPerDiamond) {
            if (topText) topText->text = "3 / ";
        } else {
            store.SetInt("SpeedBoostTime" + t, 0);
            store.SetString("SpeedBoostLastTime" + t, UtcStampNow(Eng().GetClock()));
        }
    } else {
        speedBoostMult = 0;
    }
    // Diamonds are counted here only: time spent inside the room adds nothing until the next entry.
    int32_t s = 0;
    if (SecondsSince("LastTime" + t, /*restartWhenBad=*/true, s)) {
        if (s >= kSecondsPerDiamond) {
            // Whole hours only: 7300 seconds give 2. The cap applies before speedBoostMult is
            // added, so the bonus can lift the total above kMostDiamonds.
            gainedDiamond = speedBoostMult + std::min(s / kSecondsPerDiamond, kMostDiamonds);
            // The countdown gives way while diamonds wait; Collect shows it again.
            SetShown(timeToClaimText ? &timeToClaimText->Object() : nullptr, false);
        }
    } else {
        gainedDiamond = 0;
    }
}

// Works on the tube's children 1 (intact), 2 (broken) and 3 (the animal holder). The production
// interface needs both a repaired tube and a holder that is active in the scene. Update calls this
// each time, so a repair shows without any further call.
void TubeCanvas::CheckTubeIsRepaired() {
    SceneObject* tube = Tube();
    if (!tube) return;
    SceneObject* intact = tube->Child(1);
    SceneObject* broken = tube->Child(2);
    SceneObject* holder = tube->Child(3);
    const bool repaired = Eng().Store().GetInt(TubeName(), 0) != 0;
    SetShown(Object().Child(0), !repaired);
    SetShown(intact, repaired);
    SetShown(broken, !repaired);
    SetShown(Object().Child(1), repaired && holder && holder->ActiveInHierarchy());
}

void TubeCanvas::Update(float) {
    CheckTubeIsRepaired();
    PrefStore& store = Eng().Store();
    const std::string stampKey = "LastTime" + TubeName();
    SceneObject* countdown = timeToClaimText ? &timeToClaimText->Object() : nullptr;
    SceneObject* grandparent = countdown && countdown->Parent() ? countdown->Parent()->Parent() : nullptr;
    if (countdown && countdown->ActiveInHierarchy() && (!grandparent || grandparent->ActiveInHierarchy())) {
        SceneObject* holder = Tube() ? Tube()->Child(3) : nullptr;
        // Production begins here: the first stamp is written only while none exists and some child
        // of the holder is active. Without the test for "0", each frame would restart the hour.
        if (store.GetString(stampKey, kNoStamp) == kNoStamp && holder && holder->ActiveInHierarchy()) {
            const bool animalShown = std::any_of(holder->Children().begin(), holder->Children().end(),
                                                 [](const auto& c) { return c->ActiveSelf(); });
            if (animalShown) {
                animalBool = true;
                store.SetString(stampKey, UtcStampNow(Eng().GetClock()));
            }
        }
        // Before production starts there is no period to count down: the full hour shows.
        const std::string stamp = store.GetString(stampKey, kNoStamp);
        const int32_t since = stamp == kNoStamp ? 0 : ElapsedSeconds(stamp, StampClock::Utc, Eng().GetClock());
        // With 600 seconds elapsed, 3600 - 600 leaves 3000, shown as "00:50:00".
        std::string left = TubeCountdownText(int64_t(kSecondsPerDiamond) - since);
        if (timeToClaimText->text != left) timeToClaimText->text = std::move(left);
    }
    if (gainedText) {
        std::string earned = Eng().Texts().Get("earned") + ": " + std::to_string(gainedDiamond);
        // Compares with the last text written from here, not with the label itself, so the label
        // is assigned only when the count or the translated word changes.
        if (earned != shownEarned_) gainedText->text = shownEarned_ = std::move(earned);
    }
    SetShown(claimButton.get(), gainedDiamond > 0);
    SetShown(adButton.get(), gainedDiamond > 0);
}

void TubeCanvas::RepairButtonPressed() {
    if (!Diamond::Instance || Diamond::Instance->numberOfDiamond < kRepairPrice) return;
    SceneObject* strip = Tube() ? Tube()->Parent() : nullptr;
    if (SlideTubes* room = strip ? strip->GetComponent<SlideTubes>() : nullptr)
        if (ParticleEffect* effect = room->magicParticle.get()) {
            SetShown(&effect->Object(), true);
            effect->Play();
        }
    // Only the repair flag is saved. The production stamp is left to Update, which waits for an
    // animal.
    Eng().Store().SetInt(TubeName(), 1);
    Diamond::Instance->SubstractionDiamond(kRepairPrice);
    gainedDiamond = 0;
}

// Pays the given number, then restarts the period from now. A part of an hour is not carried over:
// collecting after 7300 seconds pays for 2 hours and drops the other 100 seconds. Clearing the
// boost stamp and counter ends a running boost, and zeroing gainedDiamond keeps a repeated press
// from paying twice.
void TubeCanvas::Collect(int32_t diamonds) {
    if (Diamond::Instance) Diamond::Instance->AddDiamond(diamonds);
    PrefStore& store = Eng().Store();
    const std::string t = TubeName();
    store.SetString("LastTime" + t, UtcStampNow(Eng().GetClock()));
    store.SetString("SpeedBoostLastTime" + t, kNoStamp);
    ShowCountdown();
    store.SetInt("SpeedBoostTime" + t, 0);
    gainedDiamond = 0;
}

void TubeCanvas::ShowCountdown() { SetShown(timeToClaimText ? &timeToClaimText->Object() : nullptr, true); }

void TubeCanvas::ClaimButton() { Collect(gainedDiamond); }

// Triples the whole count, bonus included: 2 waiting diamonds pay 6.
void TubeCanvas::AdClaimButton() { Collect(gainedDiamond * 3); }

void TubeCanvas::SpeedBoostMultClicked() {
    PrefStore& store = Eng().Store();
    const std::string t = TubeName();
    const int32_t was = store.GetInt("SpeedBoostTime" + t, 0);
    // Successive presses save 2, 5 and 8, and the label shows one more: "3 / ", "6 / ", "9 / ".
    // The first matches the label Start restores.
    const int32_t counter = was == 0 ? 2 : was + 3;
    store.SetInt("SpeedBoostTime" + t, counter);
    store.SetString("SpeedBoostLastTime" + t, UtcStampNow(Eng().GetClock()));
    if (topText) topText->text = std::to_string(counter + 1) + " / ";
}

void TubeCanvas::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("gainedDiamond", gainedDiamond);
    f.Ref("gainedText", gainedText);
    f.Ref("topText", topText);
    f.Ref("timeToClaimText", timeToClaimText);
    f.Ref("claimButton", claimButton);
    f.Ref("adButton", adButton);
    f.Field("speedBoostMult", speedBoostMult);
    f.Field("animalBool", animalBool);
    f.Action("RepairButtonPressed", &TubeCanvas::RepairButtonPressed);
    f.Action("ClaimButton", &TubeCanvas::ClaimButton);
    f.Action("AdClaimButton", &TubeCanvas::AdClaimButton);
    f.Action("SpeedBoostMultClicked", &TubeCanvas::SpeedBoostMultClicked);
    f.Action("CheckTubeIsRepaired", &TubeCanvas::CheckTubeIsRepaired);
}

}  // namespace hl
