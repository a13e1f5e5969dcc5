/*
 * Decides at start whether a prize day is due, then carries a claim through two steps.
 * OpenDailyPanel compares the saved stamp with the clock and shows the calendar; Claim fills the
 * congratulations panel for the stored day, then saves a new stamp and moves "Day" on. The prize
 * itself is paid later, when the collect button runs the listener that FillPrizePanel bound to it.
 * The four Add methods behind those listeners end in AfterGrant, which unbinds the button, marks
 * the claimed cells and closes the calendar.
 */
#include "rewards/daily_incoming.h"

#include <array>
#include <string>

#include "core/diamond.h"
#include "core/game_manager.h"
#include "core/reward_hooks.h"
#include "core/timed_boost.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(DailyIncoming);

namespace {

// Selects both the picture and the paying method in FillPrizePanel, so a new kind needs a SetShown
// line and a switch case there.
enum class DailyPrizeKind { Diamonds, Spins, TripleIncome, Gifts };

// One day of the calendar; the bonus claim pays `bonus`, twice `plain`.
struct DailyPrize {
    DailyPrizeKind kind;
    int32_t plain, bonus;
    const char* countPlain;
    const char* countBonus;
    const char* textPlain;
    const char* textBonus;
};

// Indexed by day - 1. Amounts are counts for Diamonds and Spins but seconds for TripleIncome and
// Gifts. The texts are not built from the numbers, so both change together. A missing row would
// still compile and leave a zeroed entry at the end.
constexpr std::array<DailyPrize, DailyIncoming::kDays> kPrizes{{
    {DailyPrizeKind::Diamonds, 3, 6, "+3", "+6", "Diamonds", "Diamonds"},
    {DailyPrizeKind::Spins, 2, 4, "+2", "+4", "Spin", "Spin"},
    {DailyPrizeKind::TripleIncome, 120, 240, "x3 Multipilier", "x3 Multipilier", "For 120 Seconds", "For 240 Seconds"},
    {DailyPrizeKind::Diamonds, 3, 6, "+3", "+6", "Diamonds", "Diamonds"},
    {DailyPrizeKind::Gifts, 30, 60, "+30 Seconds", "+60 Seconds", "For All Gifts", "For All Gifts"},
    {DailyPrizeKind::Spins, 3, 6, "+3", "+6", "Spin", "Spin"},
    {DailyPrizeKind::Diamonds, 20, 40, "+20", "+40", "Diamonds", "Diamonds"},
}};

constexpr int32_t kOneDay = 86400;
constexpr int32_t kTwoDays = 172800;

// Children of a day cell, by position.
constexpr size_t kHighlight = 0;
constexpr size_t kLabel = 1;
constexpr size_t kClaimedMark = 4;

// A missing button or one without a TimedBoost starts nothing, and the caller still finishes its
// grant.
void StartBoost(const SceneObject* button, float seconds) {
    if (!button) return;
    if (auto* boost = button->GetComponent<TimedBoost>()) boost->StartForSeconds(seconds);
}

}  // namespace

void DailyIncoming::Start() { OpenDailyPanel(); }

int32_t DailyIncoming::ReadDay() { return Eng().Store().GetInt("Day", 1); }

bool DailyIncoming::IsCalendarDay(int32_t day) { return day >= 1 && day <= kDays; }

// Day 3 is child 2. Checking the range first keeps a damaged day such as 0 from wrapping to a huge
// index in the cast.
SceneObject* DailyIncoming::Cell(int32_t day) const {
    if (!daysPanel || !IsCalendarDay(day)) return nullptr;
    return daysPanel->Child(static_cast<size_t>(day - 1));
}

void DailyIncoming::ShowToday(int32_t day) {
    SceneObject* cell = Cell(day);
    if (!cell) return;
    if (SceneObject* label = cell->Child(kLabel))
        if (auto* text = label->GetComponent<Text>()) text->text = "Today";
    SetShown(cell->Child(kHighlight), true);
}

void DailyIncoming::MarkClaimedBefore(int32_t day) {
    // Day 4 marks cells 1 to 3. The kDays bound ends the loop after seven cells when the stored
    // day is far too large.
    for (int32_t d = 1; d < day && d <= kDays; ++d)
        if (SceneObject* cell = Cell(d)) SetShown(cell->Child(kClaimedMark), true);
}

// Only the very first opening writes the stamp here. Later openings leave it alone, so an
// unclaimed day is offered again if the panel is opened once more within the window.
void DailyIncoming::OpenDailyPanel() {
    PrefStore& store = Eng().Store();
    const Clock& clock = Eng().GetClock();
    const std::string stamp = store.GetString("DailyIncomingTime", kNoStamp);
    const int32_t day = ReadDay();
    if (IsNoStamp(stamp, clock)) {
        // The very first opening: day 1 at once, and the window counts from now.
        SetShown(dailyIncomingPanel.get(), true);
        ShowToday(day);
        store.SetString("DailyIncomingTime", LocalStampNow(clock));
        return;
    }
    // The stamp is written with LocalStampNow, so it has to be read back on the local clock;
    // reading it as UTC would shift the window by the time zone.
    const int32_t elapsed = ElapsedSeconds(stamp, StampClock::Local, clock);
    // Both ends are included: 86400 s and 172800 s open the current day, 172801 s resets the
    // streak.
    if (elapsed >= kOneDay && elapsed <= kTwoDays) {
        SetShown(dailyIncomingPanel.get(), true);
        ShowToday(day);
        MarkClaimedBefore(day);
    } else if (elapsed > kTwoDays) {
        // Away too long: the streak starts again.
        store.SetInt("Day", 1);
        // The reset is stored and not just displayed, because Claim and FillPrizePanel read "Day"
        // again from the store.
        SetShown(dailyIncomingPanel.get(), true);
        ShowToday(1);
    }
    // Under a day, or a stamp still in the future: the panel stays closed.
}

void DailyIncoming::ClaimButtonClicked() { Claim(false); }

void DailyIncoming::AdClaimButtonClicked() { Claim(true); }

// Fills the panel first, since FillPrizePanel reads "Day" itself: with the steps swapped, a claim
// on day 2 would offer the prize of day 3.
void DailyIncoming::Claim(bool doubled) {
    PrefStore& store = Eng().Store();
    FillPrizePanel(doubled);
    store.SetString("DailyIncomingTime", LocalStampNow(Eng().GetClock()));
    // "Day" + 1 while that is below 8, else 1 (written so that no stored value overflows).
    const int32_t day = ReadDay();
    // Day 6 becomes 7, day 7 becomes 1, and a damaged 50 also becomes 1.
    store.SetInt("Day", day < kDays ? day + 1 : 1);
    // Both buttons go, whichever was pressed, so the plain and the doubled claim cannot both be
    // taken.
    if (adButton) adButton->Object().SetActive(false);
    if (claimButton) claimButton->Object().SetActive(false);
}

// Fills the panel for the stored day without writing the stamp or moving "Day"; only Claim does
// that.
void DailyIncoming::GivePrize() { FillPrizePanel(false); }

void DailyIncoming::AdGivePrize() { FillPrizePanel(true); }

// Pays nothing itself: it sets picture and texts and binds the payment to the collect button. On
// day 3 a doubled claim shows "For 240 Seconds" and binds AddInstancex3Mult(240).
void DailyIncoming::FillPrizePanel(bool doubled) {
    const int32_t day = ReadDay();
    if (!IsCalendarDay(day)) {
        // A day the calendar does not have pays nothing; the claim still moves "Day" on.
        if (!dayReported_) {
            RewardDevLog("saved \"Day\" is " + std::to_string(day) + "; no prize for it");
            dayReported_ = true;
        }
        return;
    }
    const DailyPrize& prize = kPrizes[static_cast<size_t>(day - 1)];
    SetShown(conguratulationsPanel.get(), true);
    SetShown(diamondImage.get(), prize.kind == DailyPrizeKind::Diamonds);
    SetShown(freeSpinImage.get(), prize.kind == DailyPrizeKind::Spins);
    SetShown(x3MultImage.get(), prize.kind == DailyPrizeKind::TripleIncome);
    SetShown(giftImage.get(), prize.kind == DailyPrizeKind::Gifts);
    if (prizeCounText) prizeCounText->text = doubled ? prize.countBonus : prize.countPlain;
    if (prizeText) prizeText->text = doubled ? prize.textBonus : prize.textPlain;
    if (!GetGiftButton) return;

    // The panel pays one prize: whatever an earlier fill bound is replaced.
    CallList& click = GetGiftButton->onClick;
    click.RemoveAllListeners();
    // Copied into the listener, so the prize stays that of the filled day although Claim moves
    // "Day" on before the player collects.
    const int32_t amount = doubled ? prize.bonus : prize.plain;
    // The listener runs long after this call returns, so it holds a Ref and tests it before
    // paying.
    Ref<DailyIncoming> self(this);
    switch (prize.kind) {
        case DailyPrizeKind::Diamonds:
            click.AddListener([self, amount] { if (self) self->AddDiamond(amount); });
            break;
        case DailyPrizeKind::Spins:
            click.AddListener([self, amount] { if (self) self->AddSpin(amount); });
            break;
        case DailyPrizeKind::TripleIncome:
            click.AddListener([self, amount] { if (self) self->AddInstancex3Mult(static_cast<float>(amount)); });
            break;
        case DailyPrizeKind::Gifts:
            click.AddListener([self, amount] { if (self) self->AddGift(static_cast<float>(amount)); });
            break;
    }
}

void DailyIncoming::AddDiamond(int32_t d) {
    if (Diamond::Instance) Diamond::Instance->AddDiamond(d);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
    AfterGrant();
}

void DailyIncoming::AddSpin(int32_t d) {
    AddSpins(Eng().Store(), d);
    AfterGrant();
}

// The offer countdown on the button's parent is stopped before the boost begins; f is the boost's
// length in seconds.
void DailyIncoming::AddInstancex3Mult(float f) {
    if (X3Button) SetOfferCounting(X3Button->Parent(), false);
    StartBoost(X3Button.get(), f);
    AfterGrant();
}

void DailyIncoming::AddGift(float f) {
    // Stops the cycle on the parent before the boost starts, as AddInstancex3Mult does with its
    // offer.
    if (proffesorGiftButton && proffesorGiftButton->Parent())
        if (auto* cycle = proffesorGiftButton->Parent()->GetComponent<BoostCycle>()) cycle->counterBool = false;
    StartBoost(proffesorGiftButton.get(), f);
    AfterGrant();
}

void DailyIncoming::AfterGrant() {
    // Unbinding comes first, so another press of the collect button cannot pay the same prize
    // twice.
    if (GetGiftButton) GetGiftButton->onClick.RemoveAllListeners();
    SetShown(conguratulationsPanel.get(), false);
    // "Day" has moved on already, so the day just claimed is marked; after day 7 none is.
    MarkClaimedBefore(ReadDay());
    CloseDailyPanel();
}

void DailyIncoming::ClosePanel() { SetShown(dailyIncomingPanel.get(), false); }

// Returns at once; the panel stays up for one more second, with the fresh claimed mark in view,
// and ClosePanel then hides it.
void DailyIncoming::CloseDailyPanel() { StartRoutine(CloseAfterASecond()); }

TimedRoutine DailyIncoming::CloseAfterASecond() {
    co_await Wait(1.0f);
    ClosePanel();
}

// The strings repeat the member names exactly as spelled, so a renamed member needs its string
// considered too. dayReported_ is left out.
void DailyIncoming::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("dailyIncomingPanel", dailyIncomingPanel);
    f.Ref("daysPanel", daysPanel);
    f.Ref("claimButton", claimButton);
    f.Ref("adButton", adButton);
    f.Ref("conguratulationsPanel", conguratulationsPanel);
    f.Ref("GetGiftButton", GetGiftButton);
    f.Ref("diamondImage", diamondImage);
    f.Ref("freeSpinImage", freeSpinImage);
    f.Ref("x3MultImage", x3MultImage);
    f.Ref("giftImage", giftImage);
    f.Ref("prizeCounText", prizeCounText);
    f.Ref("prizeText", prizeText);
    f.Ref("X3Button", X3Button);
    f.Ref("proffesorGiftButton", proffesorGiftButton);
    f.Action("OpenDailyPanel", &DailyIncoming::OpenDailyPanel);
    f.Action("ClaimButtonClicked", &DailyIncoming::ClaimButtonClicked);
    f.Action("AdClaimButtonClicked", &DailyIncoming::AdClaimButtonClicked);
    f.Action("GivePrize", &DailyIncoming::GivePrize);
    f.Action("AdGivePrize", &DailyIncoming::AdGivePrize);
    f.Action("AddDiamond", &DailyIncoming::AddDiamond);
    f.Action("AddSpin", &DailyIncoming::AddSpin);
    f.Action("AddInstancex3Mult", &DailyIncoming::AddInstancex3Mult);
    f.Action("AddGift", &DailyIncoming::AddGift);
    f.Action("ClosePanel", &DailyIncoming::ClosePanel);
    f.Action("CloseDailyPanel", &DailyIncoming::CloseDailyPanel);
}

}  // namespace hl
