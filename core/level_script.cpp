/*
 * Keeps the player's level and experience, saves both and pays the rewards for levelling up.
 * Points come in through AddXpToLevel, and UpdateUI, where the handlers that change the level end,
 * stores the two numbers, redraws the bar and opens a diamond or DNA panel once the bar is full.
 * That panel's claims raise the level and pay in one step. The level-up button takes two:
 * LevelFinishedClicked raises the level and shows the gain, then a claim on the gain panel pays,
 * working the reward out again from the level before.
 */
#include "core/level_script.h"

#include <string>

#include "core/diamond.h"
#include "core/game_manager.h"
#include "core/gain_incoming.h"
#include "core/money.h"
#include "core/number_text.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace hl {

HL_REGISTER_COMPONENT(LevelScript);

namespace {

void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void PlayAnim(const Ref<SceneObject>& o, const char* state) {
    if (!o) return;
    if (auto* player = o->GetComponent<AnimationPlayer>()) player->Play(state);
}

void AddDiamonds(int32_t d) {
    if (Diamond::Instance) Diamond::Instance->AddDiamond(d);
}

void AddDna(float m) {
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(m);
}

bool IsOdd(int32_t n) { return n % 2 != 0; }

}  // namespace

void LevelScript::Start() {
    level = Eng().Store().GetInt("Level", 1);
    xpOfLevel = Eng().Store().GetInt("xpOfLevel", 0);
    if (levelUpButton)
        if (auto* b = levelUpButton->GetComponent<Button>()) {
            Ref<LevelScript> self(this);
            b->onClick.AddListener([self] {
                if (self) self->LevelFinishedClicked();
            });
        }
    // Set before UpdateUI, which compares against it: points saved at 350 or more open the panel
    // again at start, so an unclaimed level-up outlives a restart.
    needToFinishLevel = 350;
    UpdateUI();
}

void LevelScript::AddXpToLevel(int32_t xp) {
    // The sum is not capped: 340 points plus 15 are kept and saved as 355 until a level-up sets
    // them to 0.
    xpOfLevel += xp;
    UpdateUI();
}

void LevelScript::RefreshLevelText() {
    if (levelText) levelText->text = Eng().Texts().Get("level") + " " + std::to_string(level);
    if (badgeText) badgeText->text = std::to_string(level);
}

void LevelScript::UpdateUI() {
    // Saved before the early return below, so a change is stored whether or not the bar is full.
    Eng().Store().SetInt("Level", level);
    Eng().Store().SetInt("xpOfLevel", xpOfLevel);
    RefreshLevelText();
    // The casts keep the fraction: 175 of 350 gives 0.5, where integer division would give 0.
    if (barImage && needToFinishLevel > 0)
        barImage->SetFill(static_cast<float>(xpOfLevel) / static_cast<float>(needToFinishLevel));
    if (xpOfLevel < needToFinishLevel) return;
    // A multiple of 10 is even, so the diamond panel comes exactly on odd levels.
    if ((level - 1) % 10 == 0 || (level - 1) % 2 != 1) {
        Show(levelUpDiamondPanel, true);
    } else {
        Show(levelUpDNAPanel, true);
        // With an income of 12 the labels read 120.00 and 600.00; the two DNA claims pay by the
        // same factors.
        const float gains = GainIncoming::GainsIn(GetScene());
        if (dnaX10Text) dnaX10Text->text = ShortenedText(gains * 10.0f);
        if (dnaX50Text) dnaX50Text->text = ShortenedText(gains * 50.0f);
    }
}

// The four level-up claims: the next level with an empty bar (points beyond the bar are lost).

void LevelScript::DiamondPanelClicked() {
    ++level;
    // The bar has to be emptied before UpdateUI runs: with 350 points or more still in it, a panel
    // for the new level would open right after this one is hidden.
    xpOfLevel = 0;
    AddDiamonds(2);
    PlayAnim(diamondImage, "DiamondAnim");
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
    Show(levelUpDiamondPanel, false);
    UpdateUI();
}

void LevelScript::AdDiamondPanelClicked() {
    ++level;
    xpOfLevel = 0;
    AddDiamonds(6);
    PlayAnim(diamondImage, "DiamondAnim");
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
    Show(levelUpDiamondPanel, false);
    UpdateUI();
}

void LevelScript::DNAPanelClicked() {
    ++level;
    xpOfLevel = 0;
    AddDna(GainIncoming::GainsIn(GetScene()) * 10.0f);
    PlayAnim(dnaImage, "DnaImageAnim");
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    Show(levelUpDNAPanel, false);
    UpdateUI();
}

void LevelScript::AdDNAPanelClicked() {
    ++level;
    xpOfLevel = 0;
    AddDna(GainIncoming::GainsIn(GetScene()) * 50.0f);
    PlayAnim(dnaImage, "DnaImageAnim");
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    Show(levelUpDNAPanel, false);
    UpdateUI();
}

void LevelScript::LevelFinishedClicked() {
    Show(HandImage, false);
    Show(HandImageText, false);
    Show(levelUpButton, false);
    if (barImage) barImage->SetEnabled(true);
    if (levelText) levelText->SetEnabled(true);
    if (auto* own = GetComponent<Image>()) own->SetEnabled(true);

    // The reward goes by the level being left: 10 shows 2 diamonds, 1 or 3 shows DNA, 2 or 4 shows
    // 1 diamond. Tens are tested first, since they are even and would otherwise fall to the single
    // diamond.
    const int32_t before = level;
    level = before + 1;
    xpOfLevel = 0;
    if (before % 10 == 0) {
        Show(diamondText, true);
        Show(dnaText, false);
        if (gainText) gainText->text = "You gain 2";
    } else if (IsOdd(before)) {
        Show(diamondText, false);
        Show(dnaText, true);
        if (gainText) gainText->text = "You gain 5x \n Per Second";
    } else {
        Show(diamondText, true);
        Show(dnaText, false);
        if (gainText) gainText->text = "You gain 1";
    }
    Show(levelUpGainPanel, true);
    UpdateUI();
}

// The gain panel pays for the level before the press; the level itself was raised by the press.

void LevelScript::ClaimButtonClicked() {
    // Relies on the level still being one above the one the button was pressed at. The tests run
    // in the same order as in LevelFinishedClicked, so the payment matches the panel's text: at
    // level 11 this is 10, and 2 diamonds are paid.
    const int32_t before = level - 1;
    if (before % 10 == 0) {
        AddDiamonds(2);
        PlayAnim(diamondImage, "DiamondAnim");
    } else if (IsOdd(before)) {
        AddDna(GainIncoming::GainsIn(GetScene()) * 5.0f);
        PlayAnim(dnaImage, "DnaImageAnim");
    } else {
        AddDiamonds(1);
        PlayAnim(diamondImage, "DiamondAnim");
    }
    Show(levelUpGainPanel, false);
    UpdateUI();
}

void LevelScript::AdClaimButtonClicked() {
    // The same choice as in the plain claim with larger sums: 6 diamonds for 2, 10 times the
    // income for 5 times, 3 diamonds for 1.
    const int32_t before = level - 1;
    if (before % 10 == 0) AddDiamonds(6);
    else if (IsOdd(before)) AddDna(GainIncoming::GainsIn(GetScene()) * 10.0f);
    else AddDiamonds(3);
    Show(levelUpGainPanel, false);
    PlayAnim(diamondImage, "DiamondAnim");
    PlayAnim(dnaImage, "DnaImageAnim");
    UpdateUI();
}

void LevelScript::ClosePanel() { Show(levelUpGainPanel, false); }

void LevelScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("level", level);
    f.Field("xpOfLevel", xpOfLevel);
    f.Field("needToFinishLevel", needToFinishLevel);
    f.Ref("barImage", barImage);
    f.Ref("levelText", levelText);
    f.Ref("badgeText", badgeText);
    f.Ref("levelUpButton", levelUpButton);
    f.Ref("HandImage", HandImage);
    f.Ref("HandImageText", HandImageText);
    f.Ref("levelUpGainPanel", levelUpGainPanel);
    f.Ref("gainText", gainText);
    f.Ref("diamondText", diamondText);
    f.Ref("dnaText", dnaText);
    f.Ref("diamondImage", diamondImage);
    f.Ref("dnaImage", dnaImage);
    f.Ref("levelUpDNAPanel", levelUpDNAPanel);
    f.Ref("dnaX10Text", dnaX10Text);
    f.Ref("dnaX50Text", dnaX50Text);
    f.Ref("levelUpDiamondPanel", levelUpDiamondPanel);
    f.Action("AddXpToLevel", &LevelScript::AddXpToLevel);
    f.Action("UpdateUI", &LevelScript::UpdateUI);
    f.Action("DiamondPanelClicked", &LevelScript::DiamondPanelClicked);
    f.Action("AdDiamondPanelClicked", &LevelScript::AdDiamondPanelClicked);
    f.Action("DNAPanelClicked", &LevelScript::DNAPanelClicked);
    f.Action("AdDNAPanelClicked", &LevelScript::AdDNAPanelClicked);
    f.Action("LevelFinishedClicked", &LevelScript::LevelFinishedClicked);
    f.Action("ClaimButtonClicked", &LevelScript::ClaimButtonClicked);
    f.Action("AdClaimButtonClicked", &LevelScript::AdClaimButtonClicked);
    f.Action("ClosePanel", &LevelScript::ClosePanel);
}

}  // namespace hl
