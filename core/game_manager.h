// The central component of the laboratory: it carries the running boosts across scene switches,
// handles pause and resume, tidies the interface at start, plays the reward fly-outs and like icons,
// holds the bonus-claim button being paid and offers the short number format (core/number_text.h).
#pragma once

#include <string>

#include "core/timed_boost.h"
#include "platform/scene/scene_singleton.h"
#include "platform/scene/routine.h"

namespace hl {

class AdButton;
class TapIncome;

class GameManager : public SceneSingleton<GameManager> {
    HL_COMPONENT(GameManager)

    static inline const Ref<GameManager>& instance = LiveInstance;

    Ref<SceneObject> characterPanel;
    Ref<SceneObject> likeIcon;
    Ref<SceneObject> tapLikeIcon;
    Ref<SceneObject> wholeSaleButton;
    Ref<AdButton> button;  // the bonus-claim button pressed last
    Ref<SceneObject> fromImage;
    Ref<SceneObject> rewardObjDna, rewardTargetDna;
    Ref<SceneObject> rewardObjDiamond, rewardTargetDiamond;
    Ref<SceneObject> canvas;

    Ref<BoostCycle> proffesorBoosts;
    Ref<TimedBoost> proffessorTube;
    Ref<TimedBoost> proffesorGift;
    Ref<TimedBoost> multipilierX3;
    Ref<TimedBoost> tapx3;
    Ref<TimedBoost> autoTap;

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // What the pause handler writes, without its flush (the app's autosave writes it too).
    void WritePauseState();

    void SaveBoosts();
    void SaveProfBoost();
    void SaveMultipilierX3();
    void SaveTapx3();
    void SaveAutoTap();
    void SaveProfDiscount();
    void SaveProfGift();
    void SetActiveBoosts();

    // Reward fly-outs: a burst of icons flying to the balance. Visual only.
    void ShowUIBonusDNA();
    void ShowUIBonusDiamond();
    // The like icon over a bought part, and the tap icon with the DNA of one tap.
    void CreateLikeIcon(Ref<SceneObject> tr);
    void TapLike(Ref<SceneObject> tr);
    void InAppRating();

    std::string GetShortenedText(double numb);

    void Describe(Fields& f) override;

private:
    // Saves one of the timed boosts kept across scenes under its key.
    void SaveKept(Ref<TimedBoost> GameManager::*which);
    double TapPurchase();
    void FlyOut(const Ref<SceneObject>& icon, const Ref<SceneObject>& target);
    TimedRoutine SetFalseCanvas();
    TimedRoutine SetActiveAnimals();
    TimedRoutine InAppRatingRoutine();
    TimedRoutine LikeIconRoutine(Ref<SceneObject> tr);
    TimedRoutine TapLikeRoutine(Ref<SceneObject> tr);

    Ref<SceneObject> likeIconParent_;  // "Canvas", where like icons appear
    Ref<SceneObject> tapIconParent_;   // "IconPanel", where tap icons appear
    Ref<Component> tapOwner_;         // the tap button whose DNA per tap the tap icons show
    TapIncome* tap_ = nullptr;        // the same, through its hook
};

}  // namespace hl
