// The tap upgrade panel: prices by level, the strict balance test, the free level of the bonus claim
// and the affordability look.
#include "boosts/increase_tap_button_gain.h"
#include "tap_scene.h"

namespace hl {
namespace {

// Tests call Build themselves, so a saved level can be put into the store before the panel exists.
struct Upgrade : testing::TapScene {
    IncreaseTapButtonGain* panel = nullptr;
    Image* dnaIcon = nullptr;
    Text* current = nullptr;

    void Build() {
        BuildEconomy();
        SceneObject& o = canvas->CreateChild("TapUpgradePanel");
        o.hasRect = true;
        // The normal sprites are set only on the images, while the grey ones go to the panel as
        // fields. Turning back from grey must bring these names back.
        o.AddComponent<Image>().sprite = "panel";
        panel = &o.AddComponent<IncreaseTapButtonGain>();
        current = &AddText(o, "Current");
        SceneObject& buy = o.CreateChild("PurchaseButton");
        buy.hasRect = true;
        buy.AddComponent<Image>();
        panel->purchaseButton = &buy.AddComponent<Button>();
        AddText(buy, "Price");
        dnaIcon = &AddImage(buy, "DnaIcon");
        dnaIcon->sprite = "dna";
        panel->currentRevenueMultipilier = current;
        panel->greyPanelImage = "panel_grey";
        panel->greyDnaImage = "dna_grey";
        panel->colorGreen = {0, 1, 0, 1};
        panel->colorGrey = {0.5f, 0.5f, 0.5f, 1};
        GoLive();
    }
    // Asserts that the button took the press, not that a level was bought. The assertion leaves
    // only this helper, not the test that calls it.
    void Press() { ASSERT_TRUE(panel->purchaseButton->Submit()); }
    // Build does not set buttonText, so a null gives a readable mismatch instead of a crash.
    std::string PriceText() const { return panel->buttonText ? panel->buttonText->text : "(no label)"; }
    bool LooksAffordable() const {
        return panel->Object().GetComponent<Image>()->sprite == "panel" && dnaIcon->sprite == "dna" &&
               panel->purchaseButton->GetComponent<Image>()->color == panel->colorGreen;
    }
};

TEST(TapUpgradePrice, ByLevel) {
    const std::pair<float, float> cases[] = {
        {1, 125000}, {2, 1125000}, {3, 3375000}, {4, 10125000}, {5, 30375000}, {6, 91125000},
    };
    // Level 2 costs nine times level 1, and each later level here three times the one before:
    // 1125000, 3375000, 10125000. Float holds all six prices exactly, so plain equality works.
    for (const auto& [level, price] : cases) EXPECT_EQ(IncreaseTapButtonGain::PriceAtLevel(level), price) << level;
}

TEST_F(Upgrade, EachPaidLevelRaisesTheMultiplierAndThePrice) {
    Build();
    Frames(1);
    money->money = 1e9f;
    struct Step {
        float price;
        const char* priceText;
        const char* currentBefore;
    };
    const Step steps[] = {
        {125000, "125.00K", "Current: 1.00x"},
        {1125000, "1.13M", "Current: 1.10x"},
        {3375000, "3.38M", "Current: 1.20x"},
    };
    for (const Step& s : steps) {
        // The label shows the price computed in the frame before.
        Frames(2);
        EXPECT_EQ(panel->needMoney, s.price);
        EXPECT_EQ(PriceText(), s.priceText);
        EXPECT_EQ(current->text, s.currentBefore);
        // Near 1e9 a float moves in steps of 64, so the expected balance comes from the same float
        // subtraction and not from a written number.
        const float before = money->money;
        Press();
        EXPECT_EQ(money->money, before - s.price);
    }
    Frames(2);
    EXPECT_EQ(current->text, "Current: 1.30x");
    EXPECT_EQ(panel->needMoney, 10125000.0f);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplierLevel", 1), 4.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 3);
}

TEST_F(Upgrade, ABalanceEqualToThePriceLooksAffordableButDoesNotBuy) {
    Build();
    Frames(1);
    money->money = 125000;
    Frames(1);
    EXPECT_TRUE(LooksAffordable());
    Press();
    EXPECT_EQ(money->money, 125000.0f);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplier", 1), 1.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);

    money->money = 125001;
    // No frame runs after the balance changes, so the purchase must read the balance at the press.
    // One unit above the price is enough, and 1 remains.
    Press();
    EXPECT_EQ(money->money, 1.0f);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplier", 1), 1.1f);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplierLevel", 1), 2.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);
}

TEST_F(Upgrade, BelowThePriceThePanelTurnsGrey) {
    Build();
    Frames(1);
    // One below the price; together with the equal balance above, this pins the look's switch to
    // the price itself.
    money->money = 124999;
    Frames(1);
    EXPECT_EQ(panel->Object().GetComponent<Image>()->sprite, "panel_grey");
    EXPECT_EQ(dnaIcon->sprite, "dna_grey");
    EXPECT_EQ(panel->purchaseButton->GetComponent<Image>()->color, panel->colorGrey);
    money->money = 200000;
    Frames(1);
    EXPECT_TRUE(LooksAffordable());
}

TEST_F(Upgrade, TheBonusClaimGrantsALevelThatRaisesTheNextPrice) {
    Build();
    Frames(1);
    // Far below the 125000 of level 1, so only a free level can lead to 1.10x and the price of
    // level 2.
    money->money = 10;
    panel->ButtonClickedAd();
    Frames(2);
    EXPECT_EQ(money->money, 10.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
    EXPECT_EQ(current->text, "Current: 1.10x");
    EXPECT_EQ(panel->needMoney, 1125000.0f);
    EXPECT_EQ(PriceText(), "1.13M");
}

TEST_F(Upgrade, PressesWithinOneFramePayTheCurrentLevelsPrice) {
    Build();
    Frames(1);
    money->money = 2000000;
    Frames(1);
    Press();
    Press();
    // Leaves 750000. Charging the second press the price shown in the last frame would leave
    // 1750000.
    EXPECT_EQ(money->money, 2000000.0f - 125000 - 1125000);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplierLevel", 1), 3.0f);
}

TEST_F(Upgrade, APressBeforeTheFirstFrameIsNotFree) {
    Build();
    // No update has set a price yet. A balance of 30 would pass the test against a price of zero,
    // so a level gained here would be a free one.
    money->money = 30;
    panel->ButtonClicked();
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(store->GetFloat("UpgradeMultiplierLevel", 1), 1.0f);
}

TEST_F(Upgrade, ThePanelReadsTheSavedLevel) {
    // Adds 0.1f four times, as four purchases would, because the float sum need not equal 1.4f.
    // Level 5 then costs 30375000, shown as 30.38M.
    store->SetFloat("UpgradeMultiplier", 1.0f + 0.1f + 0.1f + 0.1f + 0.1f);
    store->SetFloat("UpgradeMultiplierLevel", 5);
    Build();
    Frames(2);
    EXPECT_EQ(current->text, "Current: 1.40x");
    EXPECT_EQ(PriceText(), "30.38M");
}

}  // namespace
}  // namespace hl
