// The seven-day calendar: one prize per visit day. At a start 24 to 48 hours after the last claim (or
// the last pause) the panel opens on the current day; a claim, plain or doubled through the bonus
// claim, fills the congratulations panel, whose collect button pays the prize. After day 7 the
// calendar starts again at day 1, and so it does after an absence of more than 48 hours.
//
// Saved: "Day" (1 to 7, the day the next claim pays) and "DailyIncomingTime" (a local stamp of the
// last claim, of the very first opening, or of the last pause).
#pragma once

#include <cstdint>

#include "core/feature_hooks.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"

namespace hl {

class DailyIncoming : public Component, public SwitchedOnAfterOfflineClaim {
    HL_COMPONENT(DailyIncoming)

    Ref<SceneObject> dailyIncomingPanel;
    Ref<SceneObject> daysPanel;  // children 0 to 6: the cells of days 1 to 7
    Ref<Button> claimButton;
    Ref<Button> adButton;
    Ref<SceneObject> conguratulationsPanel;
    Ref<Button> GetGiftButton;
    Ref<SceneObject> diamondImage, freeSpinImage, x3MultImage, giftImage;
    Ref<Text> prizeCounText;
    Ref<Text> prizeText;
    Ref<SceneObject> X3Button;             // carries the triple-income boost; its parent the offer countdown
    Ref<SceneObject> proffesorGiftButton;  // carries the gift bonuses; its parent the professor cycle

    static constexpr int32_t kDays = 7;

    void Start() override;

    void OpenDailyPanel();
    void ClaimButtonClicked();
    void AdClaimButtonClicked();
    void GivePrize();
    void AdGivePrize();

    void AddDiamond(int32_t d);
    void AddSpin(int32_t d);
    void AddInstancex3Mult(float f);
    void AddGift(float f);

    void ClosePanel();
    void CloseDailyPanel();

    void Describe(Fields& f) override;

private:
    // "Day" as stored; a value outside 1 to 7 (a damaged save) has no cell and no prize.
    int32_t ReadDay();
    static bool IsCalendarDay(int32_t day);
    void Claim(bool doubled);
    void FillPrizePanel(bool doubled);
    void ShowToday(int32_t day);
    // The claimed mark on the cells of days 1 to day - 1.
    void MarkClaimedBefore(int32_t day);
    SceneObject* Cell(int32_t day) const;
    // What every grant does after paying.
    void AfterGrant();
    TimedRoutine CloseAfterASecond();

    bool dayReported_ = false;
};

}  // namespace hl
