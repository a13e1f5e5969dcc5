/*
 * Keeps one shared list of the saved keys whose names are fixed in code. A new fixed key has to be
 * entered here as well, or users of the list will not know about it.
 */
#include "core/saved_keys.h"

namespace hl {

const std::vector<std::string>& FixedSavedKeys() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls copy nothing. The container entries stand alone; ProductClass appends
    // the part's name to its container's name, which gives a different key.
    static const std::vector<std::string> keys = {
        "AnimalCompletedMultipilier", "AutoTapTime", "CharacterFinishedHand", "ClickedTime", "CurrentLevel",
        "DailyIncomingTime", "Day", "DiamondGiven", "DiamondLimit", "Diamonds", "EvolutionTutorial", "GainPercent",
        "GainTime", "Gains", "GiftBoostGiven", "InAppRating", "IncreaseOfflinePercentLevel",
        "IncreaseOfflinePercentMoney", "IncreaseOfflineTimeLevel", "IncreaseOfflineTimeMoney",
        "InstantDiamondClickCount", "InstantDnaBigGiven", "InstantDnaSmallGiven", "LastTime", "Level", "Money",
        "PressedTap", "ProffesorBoostTime", "ProffesorGiftTime", "ProffesorMultipilierx3Time", "ProffesorTubeTime",
        "ProffesorTurn", "Scene", "Scientist", "Spin", "SpinIncomingTime", "Tapx3MultTime", "TechnologyHand",
        "Tutorial", "UpgradeMultiplier", "UpgradeMultiplierLevel", "Version", "WatchingAd", "WholeSalePurchase",
        "musicSetting", "soundSetting", "vibrationSetting", "xpOfLevel",
        // The slots' animals, by their containers.
        "CatContainer", "DogContainer", "TigerContainer", "FlamingoContainer", "PandaContainer", "HorseContainer",
        "TurtleContainer", "FrogContainer",
    };
    return keys;
}

}  // namespace hl
