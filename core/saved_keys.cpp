/*
 * Gathers the fixed saved keys into one list, so that names made from scene objects can be checked
 * against them.
 */
#include "core/saved_keys.h"

namespace hl {

const std::vector<std::string>& FixedSavedKeys() {
    using namespace saved_keys;
    // Built once, on the first call, and then shared, so the returned reference stays valid
    // between calls. The list is written by hand: a constant added to the header must be added
    // here too, or a scene-made key with the same name would pass the check unnoticed.
    static const std::vector<std::string> keys = {
        kAnimalCompletedMultipilier, kAutoTapTime, kCharacterFinishedHand, kClickedTime, kCurrentLevel,
        kDailyIncomingTime, kDay, kDiamondGiven, kDiamondLimit, kDiamonds,
        kEvolutionTutorial, kGainPercent, kGainTime, kGains, kGiftBoostGiven,
        kInAppRating, kIncreaseOfflinePercentLevel, kIncreaseOfflinePercentMoney, kIncreaseOfflineTimeLevel, kIncreaseOfflineTimeMoney,
        kInstantDiamondClickCount, kInstantDnaBigGiven, kInstantDnaSmallGiven, kLastTime, kLevel,
        kMoney, kPressedTap, kProffesorBoostTime, kProffesorGiftTime, kProffesorMultipilierx3Time,
        kProffesorTubeTime, kProffesorTurn, kScene, kScientist, kSpin,
        kSpinIncomingTime, kTapx3MultTime, kTechnologyHand, kTutorial, kUpgradeMultiplier,
        kUpgradeMultiplierLevel, kVersion, kWatchingAd, kWholeSalePurchase, kMusicSetting,
        kSoundSetting, kVibrationSetting, kXpOfLevel, kCatContainer, kDogContainer,
        kTigerContainer, kFlamingoContainer, kPandaContainer, kHorseContainer, kTurtleContainer,
        kFrogContainer,
    };
    return keys;
}

}  // namespace hl
