/*
 * Carries the timed boosts from one scene to the next through the store, tidies the panels just
 * after the start, and spawns short-lived icons for rewards, purchases and taps. SaveBoosts writes
 * the countdowns when this component is destroyed or the app pauses, and Start restores them only
 * when "Scene" is 1. A pause sets "Scene" to 0, so a start that still finds 0 skips the restore,
 * and GainIncoming looks for offline earnings instead. Saving and restoring share the table
 * kKeptBoosts, except for the professor's counter and turn, which have their own code.
 */
#include "core/game_manager.h"

#include <array>
#include <limits>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/feature_hooks.h"
#include "core/number_text.h"
#include "core/saved_keys.h"
#include "platform/base/portable.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "services/ad_button.h"
#include "services/reward_fly_out.h"

namespace hl {

HL_REGISTER_COMPONENT(GameManager);

std::string GameManager::GetShortenedText(double numb) { return ShortenedText(numb); }

// ---------------------------------------------------------------------------------------------
// Life cycle

void GameManager::Start() {
    StartRoutine(SetFalseCanvas());
    StartRoutine(InAppRatingRoutine());
    StartRoutine(SetActiveAnimals());
    if (Eng().Store().GetInt("Scene", 0) == 1) SetActiveBoosts();
}

// Leaves "Scene" alone, unlike a pause, so that boosts saved while switching scenes can still be
// restored by the next start.
void GameManager::OnDestroy() { SaveBoosts(); }

void GameManager::OnApplicationPause(bool) {
    WritePauseState();
    // The flush comes last so that it includes what WritePauseState has just set.
    Eng().Store().Save();
}

void GameManager::WritePauseState() {
    // Pausing and resuming do the same: the next start of the laboratory is a fresh one.
    PrefStore& store = Eng().Store();
    SaveBoosts();
    store.SetInt("Scene", 0);
    store.SetInt("WholeSalePurchase", 1);
    // kNoStamp is the fallback for a missing key: a daily time that was never stamped stays that
    // way, while an existing one is moved to the present.
    if (store.GetString("DailyIncomingTime", kNoStamp) != kNoStamp)
        store.SetString("DailyIncomingTime", LocalStampNow(Eng().GetClock()));
}

TimedRoutine GameManager::SetFalseCanvas() {
    // Far shorter than a frame: it takes the tidying out of Start itself rather than measuring
    // time.
    co_await Wait(0.00000005f);
    if (characterPanel) {
        // Switching all children off before the first one on leaves just that one showing,
        // whatever state the scene was saved in.
        for (const auto& child : characterPanel->Children()) child->SetActive(false);
        if (SceneObject* first = characterPanel->Child(0)) first->SetActive(true);
    }
    if (wholeSaleButton) wholeSaleButton->SetActive(true);
}

TimedRoutine GameManager::SetActiveAnimals() {
    // A longer wait than the one in SetFalseCanvas, and started after it, which puts the character
    // switch behind the tidying.
    co_await Wait(0.00001f);
    // The character switch belongs to the animal slots, built on the economy.
    SwitchOnHook<SwitchedOnByGameManager>(Object());
}

void GameManager::InAppRating() { StartRoutine(InAppRatingRoutine()); }

TimedRoutine GameManager::InAppRatingRoutine() {
    co_await Wait(20.0f);
    // Written only when absent, so a value already stored survives and calling InAppRating again
    // does no harm.
    if (!Eng().Store().HasKey("InAppRating")) Eng().Store().SetInt("InAppRating", 1);
}

// ---------------------------------------------------------------------------------------------
// Boosts across scene switches

namespace {

// A countdown that ended at -0.02 is stored as 0, which SetActiveBoosts skips; 35.5 is stored as
// it is. NaN fails the comparison and also becomes 0.
float SavedTime(const TimedBoost& boost) { return boost.Multipletime > 0 ? boost.Multipletime : 0.0f; }

// The timed boosts kept across scenes, each under its saved key, in the order they are restored: the
// discount resets the professor countdown to 140 s, and the gift adds its seconds to the triple
// income, triple tap and automatic tap restored before it.
struct KeptBoost {
    const char* key;
    // A pointer to member names the field without an instance, so one constant table serves the
    // GameManager that applies it with this->*.
    Ref<TimedBoost> GameManager::*boost;
};
constexpr KeptBoost kKeptBoosts[] = {
    {saved_keys::kProffesorMultipilierx3Time, &GameManager::multipilierX3},
    {saved_keys::kTapx3MultTime, &GameManager::tapx3},
    {saved_keys::kAutoTapTime, &GameManager::autoTap},
    {saved_keys::kProffesorTubeTime, &GameManager::proffessorTube},
    {saved_keys::kProffesorGiftTime, &GameManager::proffesorGift},
};

}  // namespace

void GameManager::SaveBoosts() {
    // Saved apart from the table because it keeps a turn number beside its countdown.
    SaveProfBoost();
    for (const KeptBoost& kept : kKeptBoosts) SaveKept(kept.boost);
}

// A boost that is not in the scene has nothing to save: its key keeps what it held.
void GameManager::SaveProfBoost() {
    if (!proffesorBoosts) return;
    Eng().Store().SetFloat(saved_keys::kProffesorBoostTime, proffesorBoosts->counter > 0 ? proffesorBoosts->counter : 0.0f);
    Eng().Store().SetInt(saved_keys::kProffesorTurn, proffesorBoosts->turn);
}

// Finds the table row by comparing member pointers, so the store keys are written down in the
// table alone. A member without a row saves nothing.
void GameManager::SaveKept(Ref<TimedBoost> GameManager::*which) {
    for (const KeptBoost& kept : kKeptBoosts)
        if (kept.boost == which)
            if (const TimedBoost* boost = (this->*which).get()) Eng().Store().SetFloat(kept.key, SavedTime(*boost));
}

// These five give each kept boost a method without arguments, which Describe can register as an
// action.
void GameManager::SaveMultipilierX3() { SaveKept(&GameManager::multipilierX3); }
void GameManager::SaveTapx3() { SaveKept(&GameManager::tapx3); }
void GameManager::SaveAutoTap() { SaveKept(&GameManager::autoTap); }
void GameManager::SaveProfDiscount() { SaveKept(&GameManager::proffessorTube); }
void GameManager::SaveProfGift() { SaveKept(&GameManager::proffesorGift); }

void GameManager::SetActiveBoosts() {
    PrefStore& store = Eng().Store();
    if (proffesorBoosts) {
        const float counter = store.GetFloat(saved_keys::kProffesorBoostTime, 0.0f);
        // A missing, spent or infinite countdown starts again at 200 s, while a saved 42.5 is
        // resumed. The kept boosts below differ: without time left they are not started.
        proffesorBoosts->counter = counter > 0 && std::isfinite(counter) ? counter : 200.0f;
        proffesorBoosts->turn = store.GetInt(saved_keys::kProffesorTurn, 0);
    }
    for (const KeptBoost& kept : kKeptBoosts) {
        TimedBoost* boost = (this->*kept.boost).get();
        const float t = store.GetFloat(kept.key, 0.0f);
        // A damaged or tampered time (not a number, infinite) restores nothing.
        if (!boost || !(t > 0) || !std::isfinite(t)) continue;
        // The object is shown before the countdown starts, so a boost that asks for this starts on
        // an object already switched on.
        if (boost->ShowObjectOnRestore()) boost->Object().SetActive(true);
        boost->StartForSeconds(t);
    }
}

// ---------------------------------------------------------------------------------------------
// Fly-outs and icons

void GameManager::ShowUIBonusDNA() { FlyOut(rewardObjDna, rewardTargetDna); }

void GameManager::ShowUIBonusDiamond() { FlyOut(rewardObjDiamond, rewardTargetDiamond); }

// Spawning and removing are passed in as functions, and copies go under the canvas. The removing
// one takes the scene from the copy itself and captures nothing, so it does not depend on this
// component.
void GameManager::FlyOut(const Ref<SceneObject>& icon, const Ref<SceneObject>& target) {
    const RewardFlyOut flyOut{
        [this](const SceneObject& prefab) -> SceneObject& { return GetScene().Spawn(prefab, canvas.get()); },
        [](SceneObject& copy) { copy.GetScene()->Despawn(copy); }};
    flyOut.Fly(Eng(), fromImage.get(), icon.get(), target.get());
}

void GameManager::CreateLikeIcon(Ref<SceneObject> tr) { StartRoutine(LikeIconRoutine(tr)); }

TimedRoutine GameManager::LikeIconRoutine(Ref<SceneObject> tr) {
    if (!likeIcon || !tr) co_return;
    // Found by name once: a purchase (five a second under the automatic purchases) needs it each time.
    if (!likeIconParent_) likeIconParent_ = GetScene().FindAnywhere("Canvas", true);
    SceneObject* canvasRoot = likeIconParent_.get();
    SceneObject& copy = GetScene().Spawn(*likeIcon, canvasRoot);
    copy.transform.localEulerAngles = {};
    // Placed by world position, since tr may sit under another parent, where local coordinates
    // would mean a different spot.
    copy.SetWorldPosition(tr->WorldPosition());
    copy.SetActive(true);
    // The copy may be destroyed during the wait, for instance with its scene. The Ref can be
    // tested afterwards, where the plain reference would dangle.
    Ref<SceneObject> icon(&copy);
    co_await Wait(0.6f);
    if (icon) icon->GetScene()->Despawn(*icon);
}

void GameManager::TapLike(Ref<SceneObject> tr) { StartRoutine(TapLikeRoutine(tr)); }

// The DNA one tap earns: `purchase` of the first shown tap button. Found once, and again only when
// the one found is gone or hidden (an automatic tap asks five times a second).
double GameManager::TapPurchase() {
    if (!tapOwner_ || !tapOwner_->IsActiveAndEnabled()) {
        tap_ = GetScene().FirstOfType<TapIncome>();
        // TapIncome cannot tell whether its component is enabled, so the same object is also kept
        // as a Component and tested through that before tap_ is called. With no tap button found
        // the result is 0.
        tapOwner_ = dynamic_cast<Component*>(tap_);
    }
    return tapOwner_ && tap_ ? tap_->DnaOfOneTap() : 0;
}

TimedRoutine GameManager::TapLikeRoutine(Ref<SceneObject> tr) {
    if (!tapLikeIcon || !tr || tapLikeIcon->ChildCount() == 0) co_return;
    // pick is used directly as a child index, so three children allow 0, 1 or 2. The ChildCount
    // test above keeps the range from being empty.
    const int pick = Eng().Rng().Range(0, static_cast<int32_t>(tapLikeIcon->ChildCount()));
    if (!tapIconParent_) tapIconParent_ = GetScene().FindAnywhere("IconPanel", true);
    SceneObject* iconPanel = tapIconParent_.get();
    SceneObject& copy = GetScene().Spawn(*tapLikeIcon->Child(static_cast<size_t>(pick)), iconPanel);
    copy.transform.localEulerAngles = {};
    copy.SetWorldPosition(tr->WorldPosition());
    copy.transform.localScale = Vec3::One();
    // The label is filled while the copy is not yet switched on by this routine; a template
    // without a child or a Text still flies, just without the amount.
    if (SceneObject* label = copy.Child(0))
        if (Text* text = label->GetComponent<Text>()) text->text = ShortenedText(TapPurchase());
    copy.SetActive(true);
    Ref<SceneObject> icon(&copy);
    co_await Wait(1.0f);
    if (icon) icon->GetScene()->Despawn(*icon);
}

// ---------------------------------------------------------------------------------------------

void GameManager::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("characterPanel", characterPanel);
    f.Ref("likeIcon", likeIcon);
    f.Ref("tapLikeIcon", tapLikeIcon);
    f.Ref("wholeSaleButton", wholeSaleButton);
    f.Ref("button", button);
    f.Ref("fromImage", fromImage);
    f.Ref("rewardObjDna", rewardObjDna);
    f.Ref("rewardTargetDna", rewardTargetDna);
    f.Ref("rewardObjDiamond", rewardObjDiamond);
    f.Ref("rewardTargetDiamond", rewardTargetDiamond);
    f.Ref("canvas", canvas);
    f.Ref("proffesorBoosts", proffesorBoosts);
    // This name has a double s where proffesorBoosts and proffesorGift have a single one; the
    // registered strings follow the members letter by letter.
    f.Ref("proffessorTube", proffessorTube);
    f.Ref("proffesorGift", proffesorGift);
    f.Ref("multipilierX3", multipilierX3);
    f.Ref("tapx3", tapx3);
    f.Ref("autoTap", autoTap);
    f.Action("SaveBoosts", &GameManager::SaveBoosts);
    f.Action("SaveProfBoost", &GameManager::SaveProfBoost);
    f.Action("SaveMultipilierX3", &GameManager::SaveMultipilierX3);
    f.Action("SaveTapx3", &GameManager::SaveTapx3);
    f.Action("SaveAutoTap", &GameManager::SaveAutoTap);
    f.Action("SaveProfDiscount", &GameManager::SaveProfDiscount);
    f.Action("SaveProfGift", &GameManager::SaveProfGift);
    f.Action("SetActiveBoosts", &GameManager::SetActiveBoosts);
    f.Action("ShowUIBonusDNA", &GameManager::ShowUIBonusDNA);
    f.Action("ShowUIBonusDiamond", &GameManager::ShowUIBonusDiamond);
    f.Action("CreateLikeIcon", &GameManager::CreateLikeIcon);
    f.Action("TapLike", &GameManager::TapLike);
    f.Action("InAppRating", &GameManager::InAppRating);
    f.Action("GetShortenedText", &GameManager::GetShortenedText);
}

}  // namespace hl
