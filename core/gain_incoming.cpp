/*
 * Sums the revenue of the listed parts into a per-second figure, credits it to the money balance
 * during play, and offers a capped share of it for time spent away. Update credits first and
 * recomputes afterwards, so a credit uses the sum of an earlier calculation. A pause stores that
 * sum with a time stamp; a start with "Scene" at 0 reads both back in GetOfflineGain, which leaves
 * its offer in offlineGain for the claim methods. A claim that pays then closes the panel and
 * hands over to the daily rewards.
 */
#include "core/gain_incoming.h"

#include <algorithm>

#include "core/diamond.h"
#include "core/feature_hooks.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/number_text.h"
#include "core/product_class.h"
#include "platform/analytics/dev_log.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/date_stamp.h"
#include "platform/store/store_backend.h"

namespace hl {

namespace {
constexpr int32_t kSecondsPerDay = 24 * 60 * 60;
}  // namespace

HL_REGISTER_COMPONENT(GainIncoming);

GainIncoming* GainIncoming::OnGameManager(const Scene& scene) {
    SceneObject* manager = scene.FindAnywhere("GameManager", true);
    return manager ? manager->GetComponent<GainIncoming>() : nullptr;
}

float GainIncoming::GainsIn(const Scene& scene) {
    const GainIncoming* income = OnGameManager(scene);
    return income ? income->gains : 0.0f;
}

void GainIncoming::ResolveKeys() {
    // The three keys are resolved together, so percentKey_ stands for them all.
    // CalculateGainsPerSecond calls this too and so does not depend on Start having run.
    if (percentKey_) return;
    PrefStore& store = Eng().Store();
    percentKey_ = store.Resolve("GainPercent");
    timeKey_ = store.Resolve("GainTime");
    multiplierKey_ = store.Resolve("AnimalCompletedMultipilier");
}

void GainIncoming::Start() {
    ResolveKeys();
    PrefStore& store = Eng().Store();
    // The offline routine measures the time away at once; its payout waits a second, by when the
    // percentage and cap below are loaded.
    if (store.GetInt("Scene", 0) == 0) StartRoutine(GetOfflineGain());
    gainPercent = store.GetFloat(percentKey_, 10.0f);
    offlineTime = store.GetInt(timeKey_, 3600);
    multipilier = 1;
}

void GainIncoming::Update(float dt) {
    PrefStore& store = Eng().Store();
    // The fields are the live values and the store follows them each frame, so an upgrade has to
    // change the fields: a value changed only in the store is overwritten here.
    store.SetFloat(percentKey_, gainPercent);
    store.SetInt(timeKey_, offlineTime);
    // Time since the start, against which the credits fall due, one a second: not a countdown.
    gainTime += dt;
    // One credit per frame at most: after a long frame the credits trail and catch up.
    if (gainTime > nextActionTime) {
        // With gainTime at 3.5 and nextActionTime at 1, this frame and the next two each make one
        // credit, moving nextActionTime to 2, 3 and 4; then credits wait until play time passes 4.
        if (Money::Instance) Money::Instance->money += multipilier * gains;
        nextActionTime += 1;
    }
    CalculateGainsPerSecond();
}

void GainIncoming::CalculateGainsPerSecond() {
    ResolveKeys();
    PrefStore& store = Eng().Store();
    // Slots match productList by index and are not removed here. If another part comes to sit at
    // an index, the layer id test below resolves that slot again.
    if (layerKeys_.size() < productList.size()) layerKeys_.resize(productList.size());
    const float completed = store.GetFloat(multiplierKey_, 1.0f);
    float sum = 0;
    for (size_t i = 0; i < productList.size(); ++i) {
        ProductClass* p = productList[i].get();
        if (!p) continue;
        // Each part's layer names its revenue multiplier; the key is resolved once per layer name.
        LayerKey& lk = layerKeys_[i];
        const InternedName& layer = p->Object().layer;
        if (!lk.key || lk.layerId != layer.Id()) {
            lk.layer = layer.Str();
            lk.layerId = layer.Id();
            lk.key = store.Resolve(layer.Str());
        }
        // A completed factor of 2, a layer factor of 3 and a revenue of 50 add 300 to the sum.
        sum += completed * (LayerFactor(lk) * p->GetRevenue());
    }
    gains = sum;
}

// Reads the factor from the store on each call, so a changed one counts at the next calculation. A
// single NaN let through would spoil the whole sum and, with the next credit, the balance. The
// report is made once per layer because this runs every frame.
float GainIncoming::LayerFactor(const LayerKey& lk) {
    const float f = Eng().Store().GetFloat(lk.key, 1.0f);
    if (IsUsableLayerFactor(f)) return f;
    if (std::find(reportedLayers_.begin(), reportedLayers_.end(), lk.layer) == reportedLayers_.end()) {
        reportedLayers_.push_back(lk.layer);
        AnalyticsDevLog("income: the saved revenue factor of layer \"" + lk.layer + "\" is not a usable number (" +
                        std::to_string(f) + "); its parts earn with factor 1");
    }
    return 1.0f;
}

// Writes local time, which GetOfflineGain reads back with StampClock::Local. Both must use the
// same clock, or the time away would be wrong by the zone offset.
void GainIncoming::SaveLastTime() { Eng().Store().SetString("LastTime", LocalStampNow(Eng().GetClock())); }

void GainIncoming::OnApplicationPause(bool) {
    WritePauseState();
    Eng().Store().Save();
}

void GainIncoming::WritePauseState() {
    // Runs on pause and on resume alike: the next fresh start measures the time away from here.
    SaveLastTime();
    // A sum of 0 keeps the rate stored earlier, so a pause before the first calculation does not
    // wipe it.
    if (gains != 0) Eng().Store().SetFloat("Gains", gains);
}

TimedRoutine GainIncoming::GetOfflineGain() {
    PrefStore& store = Eng().Store();
    if (store.GetFloat("Gains", 0.0f) == 0) co_return;
    const std::string lastTime = store.GetString("LastTime", kNoStamp);
    // A stamp the game cannot have written is no time away, never the years since 0001.
    if (!IsReadableStamp(lastTime)) {
        StoreDevLog("\"LastTime\" is not a date stamp; no time away is counted and no offline earnings are offered");
        co_return;
    }
    // Taken before the wait, because a pause during that second rewrites "LastTime" and would
    // shorten the time away.
    const int32_t elapsed = ElapsedSeconds(lastTime, StampClock::Local, Eng().GetClock());
    co_await Wait(1.0f);
    const float rate = store.GetFloat("Gains", 0.0f) * gainPercent / 100.0f;
    if (maxOfflineTimeText) maxOfflineTimeText->text = TimeOfDayText(offlineTime);
    if (maxOfflineHeartsText) maxOfflineHeartsText->text = GeneralText(gainPercent) + "%";
    if (offlineAwayText) offlineAwayText->text = TimeOfDayText(elapsed);
    if (moreThanADayNote) moreThanADayNote->SetActive(elapsed >= kSecondsPerDay);
    const int32_t paid = elapsed > offlineTime ? offlineTime : elapsed;
    // With "Gains" at 200 and gainPercent at 10 the rate is 20 a second. An absence of 5000 s
    // under a cap of 3600 s pays 3600 seconds, so the offer is 72,000 and the other two labels
    // show 216,000 and 360,000.
    const float amount = rate * static_cast<float>(paid);
    if (amount < 0) co_return;  // the device clock went back before the last pause
    if (gainedMoneyPanel) gainedMoneyPanel->SetActive(true);
    // Runs as a routine of its own, so its two-second wait does not hold up the labels and
    // offlineGain below.
    StartRoutine(ShowNoThanksLater());
    if (gainedMoneyText) gainedMoneyText->text = ShortenedText(amount);
    if (x3DnaText) x3DnaText->text = ShortenedText(amount * 3.0f);
    if (x5DnaText) x5DnaText->text = ShortenedText(amount * 5.0f);
    // There is no wait between showing the panel and this line, so a button pressed on the panel
    // finds the offer already set.
    offlineGain = amount;
}

TimedRoutine GainIncoming::ShowNoThanksLater() {
    co_await Wait(2.0f);
    if (noThanksButton) noThanksButton->SetActive(true);
}

void GainIncoming::Claim() {
    Eng().GetHaptics().LightPulse();
    if (Money::Instance) Money::Instance->money += offlineGain;
    CloseAfterClaim();
}

void GainIncoming::Claimx5() {
    if (Money::Instance) Money::Instance->money += offlineGain * 5.0f;
    CloseAfterClaim();
}

void GainIncoming::Claimx3WithDiamond() {
    // With 9 diamonds nothing happens and the panel stays open for another choice; with 10 the
    // claim goes through and leaves 0.
    if (!Diamond::Instance || Diamond::Instance->numberOfDiamond < 10) return;
    Eng().GetHaptics().LightPulse();
    Diamond::Instance->SubstractionDiamond(10);
    if (Money::Instance) Money::Instance->money += offlineGain * 3.0f;
    CloseAfterClaim();
}

void GainIncoming::CloseAfterClaim() {
    if (gainedMoneyPanel) gainedMoneyPanel->SetActive(false);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    StartRoutine(DailyHandOver());
}

TimedRoutine GainIncoming::DailyHandOver() {
    co_await Wait(0.25f);
    // The daily rewards run their check when this first enables them.
    if (canvas) SwitchOnHook<SwitchedOnAfterOfflineClaim>(*canvas);
}

void GainIncoming::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("gains", gains);
    f.Field("multipilier", multipilier);
    f.Ref("productList", productList);
    // gainTime and nextActionTime belong together: moving gainTime alone to 100 would release a
    // credit per frame until nextActionTime caught up.
    f.Field("gainTime", gainTime);
    f.Field("nextActionTime", nextActionTime);
    f.Field("gainPercent", gainPercent);
    f.Field("offlineTime", offlineTime);
    f.Field("offlineGain", offlineGain);
    f.Ref("gainedMoneyPanel", gainedMoneyPanel);
    f.Ref("gainedMoneyText", gainedMoneyText);
    f.Ref("x3DnaText", x3DnaText);
    f.Ref("x5DnaText", x5DnaText);
    f.Ref("maxOfflineTimeText", maxOfflineTimeText);
    f.Ref("maxOfflineHeartsText", maxOfflineHeartsText);
    f.Ref("offlineAwayText", offlineAwayText);
    f.Ref("moreThanADayNote", moreThanADayNote);
    f.Ref("noThanksButton", noThanksButton);
    f.Ref("canvas", canvas);
    f.Action("CalculateGainsPerSecond", &GainIncoming::CalculateGainsPerSecond);
    f.Action("SaveLastTime", &GainIncoming::SaveLastTime);
    f.Action("Claim", &GainIncoming::Claim);
    f.Action("Claimx3WithDiamond", &GainIncoming::Claimx3WithDiamond);
    f.Action("Claimx5", &GainIncoming::Claimx5);
}

}  // namespace hl
