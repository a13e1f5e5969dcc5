// The fixed saved keys of the game, one named constant each: every key whose name does not come from
// a scene object. Names that the scenes contribute to keys (tubes, layers, parts) must not collide
// with these. The keys are the saved game's own: a new one is added here, an old one never renamed.
#pragma once

#include <string>
#include <vector>

namespace hl {

namespace saved_keys {
inline constexpr const char kAnimalCompletedMultipilier[] = "AnimalCompletedMultipilier";
inline constexpr const char kAutoTapTime[] = "AutoTapTime";
inline constexpr const char kCharacterFinishedHand[] = "CharacterFinishedHand";
inline constexpr const char kClickedTime[] = "ClickedTime";
inline constexpr const char kCurrentLevel[] = "CurrentLevel";
inline constexpr const char kDailyIncomingTime[] = "DailyIncomingTime";
inline constexpr const char kDay[] = "Day";
inline constexpr const char kDiamondGiven[] = "DiamondGiven";
inline constexpr const char kDiamondLimit[] = "DiamondLimit";
inline constexpr const char kDiamonds[] = "Diamonds";
inline constexpr const char kEvolutionTutorial[] = "EvolutionTutorial";
inline constexpr const char kGainPercent[] = "GainPercent";
inline constexpr const char kGainTime[] = "GainTime";
inline constexpr const char kGains[] = "Gains";
inline constexpr const char kGiftBoostGiven[] = "GiftBoostGiven";
inline constexpr const char kInAppRating[] = "InAppRating";
inline constexpr const char kIncreaseOfflinePercentLevel[] = "IncreaseOfflinePercentLevel";
inline constexpr const char kIncreaseOfflinePercentMoney[] = "IncreaseOfflinePercentMoney";
inline constexpr const char kIncreaseOfflineTimeLevel[] = "IncreaseOfflineTimeLevel";
inline constexpr const char kIncreaseOfflineTimeMoney[] = "IncreaseOfflineTimeMoney";
inline constexpr const char kInstantDiamondClickCount[] = "InstantDiamondClickCount";
inline constexpr const char kInstantDnaBigGiven[] = "InstantDnaBigGiven";
inline constexpr const char kInstantDnaSmallGiven[] = "InstantDnaSmallGiven";
inline constexpr const char kLastTime[] = "LastTime";
inline constexpr const char kLevel[] = "Level";
inline constexpr const char kMoney[] = "Money";
inline constexpr const char kPressedTap[] = "PressedTap";
inline constexpr const char kProffesorBoostTime[] = "ProffesorBoostTime";
inline constexpr const char kProffesorGiftTime[] = "ProffesorGiftTime";
inline constexpr const char kProffesorMultipilierx3Time[] = "ProffesorMultipilierx3Time";
inline constexpr const char kProffesorTubeTime[] = "ProffesorTubeTime";
inline constexpr const char kProffesorTurn[] = "ProffesorTurn";
inline constexpr const char kScene[] = "Scene";
inline constexpr const char kScientist[] = "Scientist";
inline constexpr const char kSpin[] = "Spin";
inline constexpr const char kSpinIncomingTime[] = "SpinIncomingTime";
inline constexpr const char kTapx3MultTime[] = "Tapx3MultTime";
inline constexpr const char kTechnologyHand[] = "TechnologyHand";
inline constexpr const char kTutorial[] = "Tutorial";
inline constexpr const char kUpgradeMultiplier[] = "UpgradeMultiplier";
inline constexpr const char kUpgradeMultiplierLevel[] = "UpgradeMultiplierLevel";
inline constexpr const char kVersion[] = "Version";
inline constexpr const char kWatchingAd[] = "WatchingAd";
inline constexpr const char kWholeSalePurchase[] = "WholeSalePurchase";
inline constexpr const char kMusicSetting[] = "musicSetting";
inline constexpr const char kSoundSetting[] = "soundSetting";
inline constexpr const char kVibrationSetting[] = "vibrationSetting";
inline constexpr const char kXpOfLevel[] = "xpOfLevel";
// The slots' animals, by their containers.
inline constexpr const char kCatContainer[] = "CatContainer";
inline constexpr const char kDogContainer[] = "DogContainer";
inline constexpr const char kTigerContainer[] = "TigerContainer";
inline constexpr const char kFlamingoContainer[] = "FlamingoContainer";
inline constexpr const char kPandaContainer[] = "PandaContainer";
inline constexpr const char kHorseContainer[] = "HorseContainer";
inline constexpr const char kTurtleContainer[] = "TurtleContainer";
inline constexpr const char kFrogContainer[] = "FrogContainer";
}  // namespace saved_keys

// Every key above, for the checks that scene-made keys do not collide with them.
const std::vector<std::string>& FixedSavedKeys();

}  // namespace hl
