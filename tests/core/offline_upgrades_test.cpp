// The offline upgrades panel: prices 1.85 times the last, the effects in 32-bit arithmetic, the
// ceilings and the affordable and unaffordable looks.
#include "core/boost_panel.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "economy_fixture.h"

namespace hl {
namespace {

// Builds a small scene by hand around the offline upgrades panel and checks what its two buttons
// do to the balance, the offline income and the save. Build stores a balance and wires the panel
// while it is hidden; Open shows it and runs two frames, after which prices and labels can be
// read. A press changes balance and income at once, while labels and looks follow on a later tick,
// so the tests step a frame before reading those.
struct OfflineUpgrades : testing::EconomyFixture {
    GainIncoming* income = nullptr;
    Money* money = nullptr;
    BoostPanel* panel = nullptr;
    SceneObject* wholeSale = nullptr;
    Button *percentButton = nullptr, *timeButton = nullptr;
    Image *percentDna = nullptr, *percentBack = nullptr;
    Text *percentPrice = nullptr, *timePrice = nullptr, *currentPercent = nullptr, *currentTime = nullptr;

    // Nests the button inside its back picture, with the price and icon under the button, and
    // hands the parts out through the reference arguments. The sprites set here are the normal
    // look that UnaffordableButtonsTurnGrey expects back once the price can be paid.
    Button& AddUpgradeButton(SceneObject& parent, const std::string& name, Text*& price, Image*& dna, Image*& back) {
        SceneObject& backObject = parent.CreateChild(name + "Back");
        back = &backObject.AddComponent<Image>();
        back->sprite = "panel";
        SceneObject& b = backObject.CreateChild(name);
        b.AddComponent<Image>();
        price = &AddText(b, "Price");
        dna = &AddImage(b, "DnaIcon");
        dna->sprite = "dna";
        return b.AddComponent<Button>();
    }

    // The balance is stored before the components exist, so Money can find it as a saved one. The
    // panel's object is switched off before the panel is added, so its start waits for the
    // opening; APressBeforeAnyTickPaysTheRealPrice relies on that.
    void Build(float balance) {
        store->SetFloat("Money", balance);
        SceneObject& manager = scene->CreateRoot("GameManager");
        manager.AddComponent<GameManager>();
        income = &manager.AddComponent<GainIncoming>();
        money = &scene->CreateRoot("TopBar").AddComponent<Money>();
        wholeSale = &scene->CreateRoot("WholeSale");
        SceneObject& p = scene->CreateRoot("OfflineUpgradesPanel");
        p.SetActive(false);
        panel = &p.AddComponent<BoostPanel>();
        panel->offlineIncoming = income;
        panel->wholeSaleButton = wholeSale;
        Image *timeDna = nullptr, *timeBack = nullptr;
        percentButton = &AddUpgradeButton(p, "Percent", percentPrice, percentDna, percentBack);
        timeButton = &AddUpgradeButton(p, "Time", timePrice, timeDna, timeBack);
        panel->increaseOfflinePercentButton = percentButton;
        panel->increaseOfflineTimeButton = timeButton;
        currentPercent = &AddText(p, "CurrentPercent");
        currentTime = &AddText(p, "CurrentTime");
        panel->currentOfflinePercent = currentPercent;
        panel->currentOfflineTime = currentTime;
        panel->buttoncurrentOfflinePercent = percentPrice;
        panel->buttoncurrentOfflineTime = timePrice;
        panel->greyDnaImage = "dna_grey";
        panel->greyPanelImage = "panel_grey";
        GoLive();
        Step(0.05f);
    }
    void Open() {
        panel->BoostPanelClicked();
        Step(0.05f);  // starts
        Step(0.05f);  // ticks
    }
};

TEST_F(OfflineUpgrades, FreshInstallShowsDefaultsAndFirstPrices) {
    Build(30);
    Open();
    EXPECT_TRUE(panel->Object().ActiveSelf());
    EXPECT_FALSE(wholeSale->ActiveSelf());
    EXPECT_EQ(panel->nextIncreaseOfflinePercentMoney, 499999.53125f);
    EXPECT_EQ(panel->nextIncreaseOfflineTimeMoney, 499999.53125f);
    EXPECT_EQ(currentPercent->text, "Current: % 10");
    EXPECT_EQ(currentTime->text, "01:00:00");
    // 499999.53125 / 1000 is 499.99953, which two decimals round up to 500.00, so the label reads
    // slightly more than is charged.
    EXPECT_EQ(percentPrice->text, "500.00K");
    EXPECT_EQ(timePrice->text, "500.00K");
    panel->ClosePanel();
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_TRUE(wholeSale->ActiveSelf());
}

// The balance matches the price to the last bit, so a strict comparison would refuse this
// purchase. In floats 499999.53125 x 185 rounds to 92499912, and a hundredth of that is stored as
// 924999.125.
TEST_F(OfflineUpgrades, ABalanceEqualToThePriceBuysAndTheNextPriceIs185Percent) {
    Build(499999.53125f);
    Open();
    percentButton->Submit();
    EXPECT_EQ(money->money, 0.0f);
    EXPECT_EQ(income->gainPercent, 10.0f + 10.0f * 0.07f);
    // The save holds the price just paid, not the next one, which is worked out from it. The level
    // counts from 1, so one purchase makes it 2.
    EXPECT_EQ(store->GetFloat("IncreaseOfflinePercentMoney", 0), 499999.53125f);
    EXPECT_EQ(store->GetFloat("IncreaseOfflinePercentLevel", 0), 2.0f);
    Step(0.05f);
    EXPECT_EQ(panel->nextIncreaseOfflinePercentMoney, 924999.125f);
    // Not enough for the second: nothing changes.
    percentButton->Submit();
    EXPECT_EQ(income->gainPercent, 10.0f + 10.0f * 0.07f);
    EXPECT_EQ(store->GetFloat("IncreaseOfflinePercentLevel", 0), 2.0f);
}

// Each purchase multiplies the percentage by 1.07: 23 of them take 10 to about 47.41, still open
// to one more, and the 24th goes past 50 to about 50.72. No frame runs between the presses, so
// each purchase must leave the panel ready for the next by itself.
TEST_F(OfflineUpgrades, TwentyFourPercentagePurchasesReachTheCeiling) {
    Build(1e30f);
    Open();
    for (int i = 0; i < 23; ++i) percentButton->Submit();
    EXPECT_EQ(income->gainPercent, 47.405293f);
    Step(0.05f);
    EXPECT_NE(percentPrice->text, "Completed");
    percentButton->Submit();
    EXPECT_EQ(income->gainPercent, 50.723663f);
    Step(0.05f);
    EXPECT_EQ(percentPrice->text, "Completed");
    EXPECT_EQ(percentPrice->fontSize, 110);
    const float balance = money->money;
    percentButton->Submit();
    EXPECT_EQ(income->gainPercent, 50.723663f);
    EXPECT_EQ(money->money, balance);
    EXPECT_EQ(store->GetFloat("IncreaseOfflinePercentLevel", 0), 25.0f);
}

// A purchase adds 4 percent and drops the fraction: 3600 gives 3744, then 3893.76 becomes 3893 and
// 4048.72 becomes 4048. The balance of 1e30 outlasts the 79 prices, the last of them about 3.5e26.
TEST_F(OfflineUpgrades, SeventyNineTimePurchasesReachTheCeiling) {
    Build(1e30f);
    Open();
    const int32_t firstSteps[] = {3744, 3893, 4048};
    for (int32_t expected : firstSteps) {
        timeButton->Submit();
        EXPECT_EQ(income->offlineTime, expected);
    }
    for (int i = 3; i < 78; ++i) timeButton->Submit();
    EXPECT_EQ(income->offlineTime, 76479);
    // The 79th press. The ceiling looks a tenth ahead although a step is only 4 percent: 76479 x
    // 1.1 is about 84127, under the 86400 seconds of a day, so this one still goes through.
    timeButton->Submit();
    EXPECT_EQ(income->offlineTime, 79538);
    timeButton->Submit();  // 79538 x 1.1 is above a day
    EXPECT_EQ(income->offlineTime, 79538);
    Step(0.05f);
    EXPECT_EQ(timePrice->text, "Completed");
    EXPECT_EQ(currentTime->text, "22:05:38");
    EXPECT_EQ(store->GetInt("GainTime", 0), 79538);  // the income engine saves it every frame
}

// The paid price is stored before Build, as an earlier run would have left it. Only the time price
// moves on, to about 1.71 million; the percentage keeps its first price because the two are saved
// under separate keys.
TEST_F(OfflineUpgrades, PricesFollowTheLastPaidAcrossStarts) {
    store->SetFloat("IncreaseOfflineTimeMoney", 924999.125f);
    Build(30);
    Open();
    EXPECT_EQ(panel->nextIncreaseOfflineTimeMoney, 924999.125f * 185.0f / 100.0f);
    EXPECT_EQ(panel->nextIncreaseOfflinePercentMoney, 499999.53125f);
}

TEST_F(OfflineUpgrades, APressBeforeAnyTickPaysTheRealPrice) {
    Build(600000);
    panel->BoostPanelClicked();
    Step(0.001f);  // started, but too short a frame for its first fixed tick
    ASSERT_TRUE(panel->HasStarted());
    percentButton->Submit();
    // A price still at zero before the first tick would leave the whole 600000 here. The purchase
    // leaves 100000.46875, too little for the second press.
    EXPECT_EQ(money->money, 600000.0f - 499999.53125f);
    percentButton->Submit();  // still within the same tick: the price has risen
    EXPECT_EQ(money->money, 600000.0f - 499999.53125f);
}

TEST_F(OfflineUpgrades, UnaffordableButtonsTurnGrey) {
    Build(30);
    Open();
    EXPECT_EQ(percentBack->sprite, "panel_grey");
    EXPECT_EQ(percentDna->sprite, "dna_grey");
    EXPECT_EQ(percentButton->GetComponent<Image>()->color, panel->colorGrey);
    // Just above the price of 499999.53125. The field is set directly, so the panel has to notice
    // the new balance on its own tick.
    money->money = 500000;
    Step(0.05f);
    EXPECT_EQ(percentBack->sprite, "panel");
    EXPECT_EQ(percentDna->sprite, "dna");
    EXPECT_EQ(percentButton->GetComponent<Image>()->color, panel->colorGreen);
}

TEST_F(OfflineUpgrades, AHiddenButtonKeepsItsLook) {
    Build(30);
    Open();
    percentButton->Object().SetActive(false);
    // Far more than the price, so the icon would turn back to its normal sprite if the button were
    // shown.
    money->money = 1e9f;
    Step(0.05f);
    EXPECT_EQ(percentDna->sprite, "dna_grey");
}

}  // namespace
}  // namespace hl
