// The progress panels: each counts what the player does in a 24-hour period (taps on the tap
// button, or bonus claims), shows a bar and a count, slides into view at certain counts and pays
// its reward at the end of such a slide, at most once per period.
//
// The period of a panel is kept under "LastTime" followed by the name of the panel's parent object:
// stamped (UTC) in every frame in which the count is 0, so a period starts with its first count, and
// cleared at the first start of the scene 86400 s or more after that stamp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boosts/tap_counter.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "services/bonus_claim_counter.h"

namespace hl {

// What tells the members of the family apart.
struct ProgressRules {
    const char* countKey;  // shared by the two members that count the same thing
    const char* paidKey;   // 1 once the reward has been paid in this period
    int32_t goal;
    const char* suffix;      // after the count in the text: "/500"
    bool reloadsEachFrame;   // the count is read back from its key in every frame
    float pause;             // seconds from the start of a slide to the slide back
};

class ProgressReward : public Component {
public:
    static constexpr int32_t kPeriodSeconds = 86400;

    Ref<Image> bar;           // filled from 0 to 1
    Ref<Text> watchingText;   // the count and the goal
    Ref<SceneObject> target;  // where the panel slides to
    Vec3 startPos;            // where it slides back to: its position at start

    void Start() override;
    void Update(float dt) override;

    // Slides the panel to `target` and back; the reward step runs when it arrives.
    void MovePanel();

    // "LastTime" + the parent's name; empty for a panel without a parent, which keeps no period
    // rather than overwrite the offline earnings' "LastTime".
    std::string PeriodKey() const;
    const ProgressRules& Rules() const { return *rules_; }

    void Describe(Fields& f) override;

protected:
    explicit ProgressReward(const ProgressRules& rules) : rules_(&rules) {}

    virtual int32_t& Count() = 0;
    // Runs when a slide has reached its target.
    virtual void RewardStep() = 0;

    PrefStore& Store();  // with the keys resolved on first use
    PrefStore::Key countKey_, paidKey_, periodKey_;
    int64_t stampedTicks_ = 0;
    bool stampWritten_ = false;
    StampBuffer stampText_;  // the period's stamp, renewed in every frame of a count of 0

private:
    TimedRoutine Slide();

    const ProgressRules* rules_;  // a pointer, so that a pooled copy can take the values of its prefab
    bool keysResolved_ = false;
    int32_t shownCount_ = -1;  // the count the text was last written for
};

// The two panels that count taps on the tap button; each tap raises the count at once.
class TapProgressReward : public ProgressReward, public TapCounter {
public:
    int32_t numberOfPressedTap = 0;

    // From its wake on, taps reach it, shown or not.
    void Awake() override { JoinTaps(*this); }
    void IncreaseTapNumber() override;
    int32_t CountingGoal() const override { return Rules().goal; }
    void Describe(Fields& f) override;

protected:
    using ProgressReward::ProgressReward;
    int32_t& Count() override { return numberOfPressedTap; }
    // Whether the count just reached makes the panel slide out.
    virtual bool SlidesAt(int32_t raised) const = 0;
    // DNA worth 60 seconds of income, then the DNA fly-out.
    void RewardStep() override;
};

// The two panels that count bonus claims; a claim is counted when its slide arrives.
class ClaimProgressReward : public ProgressReward, public BonusClaimCounter {
public:
    int32_t numberOfWatchingAd = 0;

    void IncreaseWatchingNumber() override;
    int32_t CountingGoal() const override { return Rules().goal; }
    void Describe(Fields& f) override;

protected:
    using ProgressReward::ProgressReward;
    int32_t& Count() override { return numberOfWatchingAd; }
    // Whether the count before this claim makes the panel slide out.
    virtual bool SlidesAt(int32_t before) const = 0;
    virtual void PayReward() = 0;
    void RewardStep() override;
};

// The saved keys a member forms from object names, for the content check.
std::vector<std::string> ProgressPeriodKeys(Component& c);

}  // namespace hl
