/*
 * Keeps a progress panel's count, its 24-hour period and its slide. Start clears an expired period
 * in the store before loading the count, and Update then keeps the stamp, bar and text in step
 * with it. MovePanel starts a slide whose arrival calls the RewardStep of the derived class. The
 * tap panels raise their count at the tap and use the slide to pay, while the claim panels raise
 * theirs on arrival, so a claim without a slide adds nothing here.
 */
#include "rewards/progress_reward.h"

#include <string>

#include "core/game_manager.h"
#include "core/gain_incoming.h"
#include "core/money.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/store/date_stamp.h"

namespace hl {

namespace {

constexpr float kSlideDelay = 0.1f;
constexpr float kPanelSlideSeconds = 1.0f;

}  // namespace

// Renaming the parent object changes the saved key: Start then finds no stamp and leaves the old
// count uncleared. Panels whose parents have the same name share one stamp.
std::string ProgressReward::PeriodKey() const {
    const SceneObject* parent = Object().Parent();
    return parent ? "LastTime" + parent->name : std::string();
}

// The cast is unchecked, so `c` must be a ProgressReward.
std::vector<std::string> ProgressPeriodKeys(Component& c) {
    const std::string key = static_cast<ProgressReward&>(c).PeriodKey();
    if (key.empty()) return {};
    return {key};
}

// Methods here fetch the store through this call before they use a key, because a tap can arrive
// from Awake on, before Start has run. Without a parent periodKey_ stays unset, and both Start and
// Update skip the period.
PrefStore& ProgressReward::Store() {
    PrefStore& store = Eng().Store();
    if (!keysResolved_) {
        countKey_ = store.Resolve(rules_->countKey);
        paidKey_ = store.Resolve(rules_->paidKey);
        if (const std::string period = PeriodKey(); !period.empty()) periodKey_ = store.Resolve(period);
        keysResolved_ = true;
    }
    return store;
}

void ProgressReward::Start() {
    PrefStore& store = Store();
    if (periodKey_) {
        const std::string stamp = store.GetString(periodKey_, kNoStamp);
        // At 86399 elapsed seconds the count is kept, at 86400 it is cleared. The paid mark goes
        // with it, so the new period can pay again.
        if (stamp != kNoStamp &&
            ElapsedSeconds(stamp, StampClock::Utc, Eng().GetClock()) > kPeriodSeconds - 1) {
            store.SetInt(countKey_, 0);
            store.SetInt(paidKey_, 0);
        }
    }
    Count() = store.GetInt(countKey_, 0);
    startPos = Object().WorldPosition();
}

void ProgressReward::Update(float) {
    PrefStore& store = Store();
    int32_t& count = Count();
    // The period starts with the first count after a reset: until then it is stamped every frame.
    // The stamp's text is made only when the clock has moved since the last one.
    if (count == 0 && periodKey_) {
        const int64_t now = Eng().GetClock().UtcNowTicks();
        if (now != stampedTicks_ || !stampWritten_) {
            store.SetString(periodKey_, UtcStampNow(Eng().GetClock(), stampText_));
            stampedTicks_ = now;
            stampWritten_ = true;
        }
    } else {
        // Forgets the last write, so that a count that returns to 0 is stamped again even if the
        // clock reads the same ticks.
        stampWritten_ = false;
    }
    // Picks up a count that another panel with the same key has saved. It comes after the stamp
    // check, which therefore still sees the count of the frame before.
    if (rules_->reloadsEachFrame) count = store.GetInt(countKey_, 0);
    // Both sides are made float first: 250 of 500 fills 0.5, where whole-number division would
    // give 0.
    if (bar) bar->SetFill(static_cast<float>(count) / static_cast<float>(rules_->goal));
    if (watchingText && count != shownCount_) {
        watchingText->text = std::to_string(count) + rules_->suffix;
        shownCount_ = count;
    }
}

void ProgressReward::MovePanel() { StartRoutine(Slide()); }

TimedRoutine ProgressReward::Slide() {
    SceneObject& panel = Object();
    // Without a target the panel stays where it is, and its reward still comes when the slide would end.
    const Vec3 to = target ? target->WorldPosition() : panel.WorldPosition();
    Ref<ProgressReward> self(this);
    // The slide arrives 0.1 + 1.0 = 1.1 seconds after it is set up, and the reward hangs on that
    // arrival, not on the pause below.
    Eng().Tweens().Move(panel, to, kPanelSlideSeconds).SetDelay(kSlideDelay).OnComplete([self] {
        if (self) self->RewardStep();
    });
    // The pause runs alongside the first slide. Below 1.0 second, the way back would begin before
    // the panel has arrived.
    co_await Wait(rules_->pause);
    Eng().Tweens().Move(panel, startPos, kPanelSlideSeconds).SetDelay(kSlideDelay);
}

void ProgressReward::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("bar", bar);
    f.Ref("watchingText", watchingText);
    f.Ref("target", target);
    f.Field("startPos", startPos);
    f.Action("MovePanel", &ProgressReward::MovePanel);
}

// ---------------------------------------------------------------------------------------------

void TapProgressReward::IncreaseTapNumber() {
    PrefStore& store = Store();
    numberOfPressedTap += 1;
    // Saved at every tap, so a tap counts even if the slide it starts is never finished.
    store.SetInt(countKey_, numberOfPressedTap);
    if (SlidesAt(numberOfPressedTap)) MovePanel();
}

void TapProgressReward::RewardStep() {
    PrefStore& store = Store();
    // Slides below the goal just show progress. The paid mark is set before the payment, so a
    // later slide in the same period ends here.
    if (numberOfPressedTap < Rules().goal || store.GetInt(paidKey_, 0) != 0) return;
    store.SetInt(paidKey_, 1);
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(GainIncoming::GainsIn(GetScene()) * 60.0f);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
}

void TapProgressReward::Describe(Fields& f) {
    ProgressReward::Describe(f);
    f.Field("numberOfPressedTap", numberOfPressedTap);
    f.Action("IncreaseTapNumber", &TapProgressReward::IncreaseTapNumber);
}

// ---------------------------------------------------------------------------------------------

void ClaimProgressReward::IncreaseWatchingNumber() {
    // Asks with the count before this claim, since RewardStep raises it later: the third claim is
    // judged by a count of 2.
    if (SlidesAt(numberOfWatchingAd)) MovePanel();
}

void ClaimProgressReward::RewardStep() {
    PrefStore& store = Store();
    // Raised before the goal is tested, so with a goal of 5 the slide that arrives at a count of 4
    // pays. It is saved at once, as a member that reloads would otherwise overwrite it in the next
    // frame.
    numberOfWatchingAd += 1;
    store.SetInt(countKey_, numberOfWatchingAd);
    if (numberOfWatchingAd < Rules().goal || store.GetInt(paidKey_, 0) != 0) return;
    store.SetInt(paidKey_, 1);
    PayReward();
}

void ClaimProgressReward::Describe(Fields& f) {
    ProgressReward::Describe(f);
    f.Field("numberOfWatchingAd", numberOfWatchingAd);
    f.Action("IncreaseWatchingNumber", &ClaimProgressReward::IncreaseWatchingNumber);
}

}  // namespace hl
