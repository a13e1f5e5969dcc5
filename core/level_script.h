// The player's level and experience bar, the two level-up panels and the level-up button's gain panel.
#pragma once

#include <cstdint>

#include "platform/scene/scene_singleton.h"
#include "platform/scene/ui.h"

namespace hl {

class LevelScript : public SceneSingleton<LevelScript, SecondInstance::DestroysItsObject> {
    HL_COMPONENT(LevelScript)

    static inline const Ref<LevelScript>& Instance = LiveInstance;

    int32_t level = 1;
    int32_t xpOfLevel = 0;            // points gathered toward the next level
    int32_t needToFinishLevel = 350;  // points needed per level, the same for every level

    Ref<Image> barImage;
    Ref<Text> levelText;
    Ref<Text> badgeText;  // the level's number on the badge at the bar's end
    Ref<SceneObject> levelUpButton;
    Ref<SceneObject> HandImage;
    Ref<SceneObject> HandImageText;
    Ref<SceneObject> levelUpGainPanel;
    Ref<Text> gainText;
    Ref<SceneObject> diamondText;  // not a label: the diamond mark of the gain panel
    Ref<SceneObject> dnaText;      // not a label: the DNA mark of the gain panel
    Ref<SceneObject> diamondImage;  // carries the AnimationPlayer with "DiamondAnim"
    Ref<SceneObject> dnaImage;      // carries the AnimationPlayer with "DnaImageAnim"
    Ref<SceneObject> levelUpDNAPanel;
    Ref<Text> dnaX10Text;
    Ref<Text> dnaX50Text;
    Ref<SceneObject> levelUpDiamondPanel;

    void Start() override;

    // Experience from a purchase: one point per part bought.
    void AddXpToLevel(int32_t xp);
    void UpdateUI();
    // The "Level N" label in the current language (a language switch calls it too).
    void RefreshLevelText();

    // The level-up panels, offered when the bar is full.
    void DiamondPanelClicked();
    void AdDiamondPanelClicked();
    void DNAPanelClicked();
    void AdDNAPanelClicked();

    // The level-up button and its gain panel.
    void LevelFinishedClicked();
    void ClaimButtonClicked();
    void AdClaimButtonClicked();
    void ClosePanel();

    void Describe(Fields& f) override;
};

}  // namespace hl
