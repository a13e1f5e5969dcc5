// The DNA and diamond balances: what the top bar shows and what the store keeps, every frame.
#include <cmath>
#include <limits>

#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "economy_fixture.h"

namespace hl {
namespace {

// The tests put the income component on one object and both balances with their labels on another,
// then step frames and compare fields, label texts and stored values. Saved state that the
// components should find at their start goes into the store before Build(), which hands the scene
// to the engine. The helper operations change the fields at once, while labels and store are
// checked after a further frame. Objects added later are created through Active(), because `scene`
// is empty by then.
struct Currencies : testing::EconomyFixture {
    Money* money = nullptr;
    Diamond* diamond = nullptr;
    GainIncoming* income = nullptr;
    Text *moneyText = nullptr, *gainText = nullptr, *multText = nullptr, *diamondText = nullptr;

    // Wires the label pointers while the scene still belongs to the fixture and goes live last, so
    // the first frame finds each component complete.
    void Build() {
        SceneObject& manager = scene->CreateRoot("GameManager");
        manager.AddComponent<GameManager>();
        income = &manager.AddComponent<GainIncoming>();
        SceneObject& bar = scene->CreateRoot("TopBar");
        money = &bar.AddComponent<Money>();
        diamond = &bar.AddComponent<Diamond>();
        moneyText = &AddText(bar, "MoneyText");
        gainText = &AddText(bar, "GainPerSecondText");
        multText = &AddText(bar, "IncomeMultText");
        diamondText = &AddText(bar, "DiamondText");
        money->moneyText = moneyText;
        money->gainPerSecondText = gainText;
        money->incomeMultText = multText;
        diamond->diamondText = diamondText;
        GoLive();
    }
};

TEST_F(Currencies, FreshInstallShowsStartingBalances) {
    Build();
    Step(1.0f / 60);
    EXPECT_EQ(moneyText->text, "30.00");
    EXPECT_EQ(diamondText->text, "0");
    EXPECT_EQ(gainText->text, "0.00/sec");
    EXPECT_EQ(multText->text, "1.00x");
    // The fallback -1 differs from the expected balances, so a key that was never written cannot
    // pass for 30 or 0.
    EXPECT_EQ(store->GetFloat("Money", -1), 30.0f);
    EXPECT_EQ(store->GetInt("Diamonds", -1), 0);
}

TEST_F(Currencies, SavedBalancesAndMultiplierAreShown) {
    store->SetFloat("Money", 1234567.0f);
    store->SetInt("Diamonds", 42);
    store->SetFloat("AnimalCompletedMultipilier", 1.25f);
    Build();
    Step(1.0f / 60);
    EXPECT_EQ(moneyText->text, "1.23M");
    EXPECT_EQ(diamondText->text, "42");
    EXPECT_EQ(multText->text, "1.25x");
}

TEST_F(Currencies, IncomeLineIncludesTheTripleIncomeFactor) {
    Build();
    Step(1.0f / 60);
    income->SetEnabled(false);  // holds gains still: only the display is under test here
    income->gains = 2.5f;
    income->multipilier = 3;
    Step(1.0f / 60);
    // 2.5 * 3 = 7.5: the label multiplies the two fields, while `gains` itself stays without the
    // factor.
    EXPECT_EQ(gainText->text, "7.50/sec");
}

TEST_F(Currencies, TheSecondLanguageSwitchesThePhrase) {
    engine->Texts().Add("en", "sec", "sec");
    engine->Texts().Add("tr", "sec", "sn");
    Build();
    // The language changes after the scene is live and before its first frame; only the word after
    // the slash follows it.
    ASSERT_TRUE(engine->Texts().SetLanguage("tr"));
    Step(1.0f / 60);
    EXPECT_EQ(gainText->text, "0.00/sn");
}

TEST_F(Currencies, OperationsChangeTheBalancesAndTheStoreFollowsNextFrame) {
    Build();
    Step(1.0f / 60);
    // The sums run on the starting balances: 30 + 70.5 - 0.5 = 100 DNA, and 0 + 12 - 2 = 10
    // diamonds.
    money->AddRevenueCostToMoney(70.5f);
    money->SubstractionMoney(0.5f);
    diamond->AddDiamond(12);
    diamond->SubstractionDiamond(2);
    Step(1.0f / 60);
    EXPECT_EQ(store->GetFloat("Money", 0), 100.0f);
    EXPECT_EQ(store->GetInt("Diamonds", 0), 10);
    EXPECT_EQ(moneyText->text, "100.00");
    EXPECT_EQ(diamondText->text, "10");
}

// A value of the wrong type is not converted: the string "2" does not give 2.00x, and 7.5 is not
// cut to 7 diamonds.
TEST_F(Currencies, AKeyOfAnotherTypeReadsTheDefault) {
    store->SetString("Money", "lots");
    store->SetFloat("Diamonds", 7.5f);
    store->SetString("AnimalCompletedMultipilier", "2");
    Build();
    Step(1.0f / 60);
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    EXPECT_EQ(multText->text, "1.00x");
    // The next frame writes them back with their own types.
    EXPECT_EQ(store->GetFloat("Money", -1), 30.0f);
    EXPECT_EQ(store->GetInt("Diamonds", -1), 0);
}

TEST_F(Currencies, ABalanceThatWouldOverflowStopsAtTheLargestFloatAndStaysFinite) {
    Build();
    money->money = 5;
    Step(1.0f / 60);
    constexpr float kMax = std::numeric_limits<float>::max();
    // The 5 is lost in rounding, as it is far smaller than the gap between neighbouring floats at
    // this size, so the balance is already the largest float before the second call.
    money->AddRevenueCostToMoney(kMax);
    money->AddRevenueCostToMoney(kMax);  // would be infinite
    EXPECT_EQ(money->money, kMax);
    Step(1.0f / 60);
    // The suffix here stands for 1e27: about 3.4e38 divided by it leaves twelve digits before the
    // point.
    EXPECT_EQ(moneyText->text, "340282350557.17ae");
    EXPECT_EQ(store->GetFloat("Money", 0), kMax);
    // Set directly by a Part that skipped the helpers: the next frame brings it back.
    // DNA is never negative, not even at minus infinity.
    money->money = -std::numeric_limits<float>::infinity();
    Step(1.0f / 60);
    EXPECT_EQ(money->money, 0.0f);
    EXPECT_EQ(store->GetFloat("Money", -1), 0.0f);
    // A frame has to save the 7 before the NaN is set, because the stored balance is what the
    // recovery falls back to.
    money->money = 7;
    Step(1.0f / 60);
    money->money = std::numeric_limits<float>::quiet_NaN();  // inf - inf somewhere
    Step(1.0f / 60);
    EXPECT_EQ(money->money, 7.0f) << "back to the last balance saved";
    EXPECT_EQ(moneyText->text, "7.00");
    EXPECT_EQ(store->GetFloat("Money", 0), 7.0f);
}

// A balance below nothing comes only from a damaged or forged save: it reads as 0.
TEST_F(Currencies, ANegativeStoredBalanceReadsAsNothing) {
    store->SetFloat("Money", -1e30f);
    store->SetInt("Diamonds", -5);
    Build();
    Step(1.0f / 60);
    EXPECT_EQ(money->money, 0.0f);
    EXPECT_EQ(moneyText->text, "0.00");
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    EXPECT_EQ(diamondText->text, "0");
    // The corrected balance is written back too, so the negative value does not survive in the
    // store.
    EXPECT_EQ(store->GetFloat("Money", -1), 0.0f);
    EXPECT_EQ(store->GetInt("Diamonds", -1), 0);
}

TEST_F(Currencies, DiamondBalanceStopsAtTheEndsOfItsRange) {
    Build();
    Step(1.0f / 60);
    // One below the maximum, so adding 5 would overflow a signed 32-bit integer; the sum has to
    // stop at the limit instead.
    diamond->numberOfDiamond = std::numeric_limits<int32_t>::max() - 1;
    diamond->AddDiamond(5);
    EXPECT_EQ(diamond->numberOfDiamond, std::numeric_limits<int32_t>::max());
    diamond->numberOfDiamond = std::numeric_limits<int32_t>::min() + 1;
    diamond->SubstractionDiamond(5);
    // The subtraction stops at the type's minimum and not at 0. No frame runs in between, so this
    // is the helper's own result.
    EXPECT_EQ(diamond->numberOfDiamond, std::numeric_limits<int32_t>::min());
}

TEST_F(Currencies, ASecondHolderDestroysItsOwnObject) {
    Build();
    SceneObject& later = Active().CreateRoot("SecondBar");
    Money& secondMoney = later.AddComponent<Money>();
    Diamond& secondDiamond = later.AddComponent<Diamond>();
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the plain reference `later` may no longer be used.
    Ref<SceneObject> laterRef(&later);
    Step(1.0f / 60);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(Money::Instance.get(), money);
    EXPECT_EQ(Diamond::Instance.get(), diamond);
    (void)secondMoney;
    (void)secondDiamond;
}

}  // namespace
}  // namespace hl
