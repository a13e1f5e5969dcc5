/*
 * Limits a repeatable diamond grant through a saved count and a saved time stamp. A start clears
 * the count if the stamped period is over, then loads it. While the count is zero each frame
 * renews the stamp; the first claim raises the count, which freezes the stamp as the period's
 * start. The frame update also brings the count text and the button's look into line with the
 * count.
 */
#include "rewards/instant_diamond.h"

#include "core/diamond.h"
#include "core/reward_hooks.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "rewards/instant_dna.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT_WITH_KEYS(InstantDiamond, InstantDiamondPeriodKeys);

namespace {

// Children of the button, by position.
constexpr size_t kCountLabel = 0;
constexpr size_t kShine = 1;
constexpr size_t kAmountLabel = 4;

// Accepts a null component, so callers pass lookups straight in, and writes only on a change.
void SetEnabledIf(Component* c, bool on) {
    if (c && c->IsEnabled() != on) c->SetEnabled(on);
}

}  // namespace

std::string InstantDiamond::PeriodKey() const {
    const SceneObject* parent = Object().Parent();
    return parent ? "LastTime" + parent->name : std::string();
}

std::vector<std::string> InstantDiamondPeriodKeys(Component& c) {
    std::string key = static_cast<InstantDiamond&>(c).PeriodKey();
    if (key.empty()) return {};
    return {key};
}

void InstantDiamond::Start() {
    PrefStore& store = Eng().Store();
    const Clock& clock = Eng().GetClock();
    if (const std::string key = PeriodKey(); !key.empty()) {
        // With no stamp saved the count is kept. The reset is made only here, so a period that
        // ends during play is noticed at the next start.
        const std::string stamp = store.GetString(key, kNoStamp);
        // A stamp that cannot be read tells nothing of the period: it counts as long over.
        const bool over = stamp != kNoStamp &&
                          (IsNoStamp(stamp, clock) || ElapsedSeconds(stamp, StampClock::Utc, clock) > kPeriodSeconds - 1);
        if (over) store.SetInt("DiamondLimit", 0);
    }
    // Read after the reset above, so that a cleared count is the one loaded.
    watchingAds = store.GetInt("DiamondLimit", 0);
}

void InstantDiamond::Update(float dt) {
    BadgeCountdown::Tick(freeText.get(), Object(), freeTextCounter, freeTextCounterBool, dt);
    // The period starts with the first claim after a reset: until then it is stamped every frame.
    if (watchingAds == 0)
        if (const std::string key = PeriodKey(); !key.empty())
            Eng().Store().SetString(key, UtcStampNow(Eng().GetClock()));
    if (limitText && watchingAds != shownCount_) {
        limitText->text = std::to_string(watchingAds) + " / 5";
        shownCount_ = watchingAds;
    }
    ApplyLimit(watchingAds >= kLimit);
}

void InstantDiamond::ApplyLimit(bool atLimit) {
    // The field starts at -1, which matches neither state, so the first frame writes the look in
    // full; later frames return here until the limit is reached or lifted.
    if (appliedLimit_ == static_cast<int32_t>(atLimit)) return;
    appliedLimit_ = atLimit;
    const bool on = !atLimit;
    SceneObject& button = Object();
    if (auto* b = button.GetComponent<Button>()) b->interactable = on;
    if (SceneObject* shine = button.Child(kShine)) {
        SetDecorationsOn(*shine, on);
        SetShown(shine->Child(0), on);
    }
    // The texts sit one level down, on the first child of each holder.
    for (size_t labelChild : {kCountLabel, kAmountLabel})
        if (SceneObject* holder = button.Child(labelChild))
            if (SceneObject* label = holder->Child(0)) SetEnabledIf(label->GetComponent<Text>(), on);
    for (const auto& child : button.Children()) SetEnabledIf(child->GetComponent<Image>(), on);
}

void InstantDiamond::AddDiamond(int32_t d) {
    PrefStore& store = Eng().Store();
    // Going from 0 to 1 ends the stamping in Update. The fifth claim makes the count 5, and the
    // next Update switches the button off.
    watchingAds += 1;
    // Saved at once, because Start reloads the count from the store.
    store.SetInt("DiamondLimit", watchingAds);
    if (Diamond::Instance) Diamond::Instance->AddDiamond(d);
    store.SetInt("InstantDiamondClickCount", store.GetInt("InstantDiamondClickCount", 0) + 1);
    BadgeCountdown::Restart(freeText.get(), Object(), freeTextCounter, freeTextCounterBool, InstantDna::kBadgeSeconds);
}

void InstantDiamond::OpenPanel() { SetShown(panel.get(), true); }

void InstantDiamond::ClosePanel() { SetShown(panel.get(), false); }

void InstantDiamond::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panel", panel);
    f.Field("watchingAds", watchingAds);
    f.Ref("limitText", limitText);
    f.Ref("freeText", freeText);
    f.Field("freeTextCounter", freeTextCounter);
    f.Field("freeTextCounterBool", freeTextCounterBool);
    f.Action("AddDiamond", &InstantDiamond::AddDiamond);
    f.Action("OpenPanel", &InstantDiamond::OpenPanel);
    f.Action("ClosePanel", &InstantDiamond::ClosePanel);
}

}  // namespace hl
