// Buying animal parts: prices of one, ten or a hundred parts, the comparison with the balance, what a
// purchase does, the finished form and the discount badge.
#include <cmath>

#include "evolution/part_discount.h"
#include "evolution_fixture.h"

namespace hl {
namespace {

// A stand-in for the professor's discount, found by the interface the part panels own.
class ProfessorTubeProbe : public Component, public PartDiscount {
    HL_COMPONENT(ProfessorTubeProbe)
    float HalfPurchase() const override { return halfPurchase; }
    // The factor put on prices: 1 leaves them whole, 0.5 halves them.
    float halfPurchase = 1;
};

// One lab, one selector, one discount probe and one "Head" part; each test changes the balance,
// the quantity or the discount and then presses the part's button.
struct Buying : testing::EvolutionFixture {
    SceneObject* part = nullptr;
    ProfessorTubeProbe* tube = nullptr;

    // A part priced 10 x 2^n with 10 needed; `owned` saved before the start.
    void Build(int owned = 0, int need = 10) {
        // Written before GoLive so that the part finds its saved count when it starts, as after a
        // restart of the game.
        store->SetInt("CatContainerHead", owned);
        AddEconomy();
        AddLab();
        AddSelector();
        tube = &scene->CreateRoot("ProfessorTube").AddComponent<ProfessorTubeProbe>();
        part = &AddPart(Ui(scene->CreateRoot("Canvas"), "CatContainer"), "Head");
        Configure(*part, 10, 2, 1, need);
        GoLive();
        Step();
        Step();
        // Reading the sounds and pulses also clears them. Whatever the start caused is dropped
        // here, so a test counts only what its own presses cause.
        Sounds();
        Pulses();
    }
    // The frame after the change is needed for the panel to work out its price for the new
    // quantity.
    void SetQuantity(int q) {
        selector->wholeSale = q;
        Step();
    }
    // Goes through the button as a player would; the frame afterwards lets the panel show the
    // result.
    void Press() {
        Panel(*part).button->Submit();
        Step();
    }
    int Owned() { return Product(*part).owned; }
};

TEST_F(Buying, ExactBalanceBuysAndOneUnitShortDoesNothing) {
    Build(3);  // restart with 3 owned: the next single costs 10 x 2^2 = 40
    ASSERT_EQ(Panel(*part).nextCost, 40.0f);

    // One below the price of 40: the press must change neither count nor balance, make no sound or
    // pulse, and the panel must be grey.
    money->money = 39;
    Step();
    Press();
    EXPECT_EQ(Owned(), 3);
    EXPECT_EQ(money->money, 39.0f);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(part->GetComponent<Image>()->sprite, "panel_grey");
    EXPECT_EQ(Panel(*part).button->GetComponent<Image>()->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Panel(*part).dnaImage->sprite, "dna_grey");

    money->money = 40;
    Step();
    EXPECT_EQ(part->GetComponent<Image>()->sprite, "panel");
    EXPECT_EQ(Panel(*part).button->GetComponent<Image>()->color, Panel(*part).color);
    Press();
    EXPECT_EQ(Owned(), 4);
    EXPECT_EQ(money->money, 0.0f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"pop2"});
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(store->GetInt("CatContainerHead", -1), 4);
    EXPECT_EQ(level->xpOfLevel, 1);
    // With 3 owned after a restart the price was 10 x 2^2; after the purchase there are 4 and the
    // exponent is 4, not 3, so the price goes from 40 to 160.
    EXPECT_EQ(Panel(*part).nextCost, 160.0f);  // 10 x 2^4: the restart step is skipped
}

// A run never goes beyond what the part still needs, and its price covers just the parts really
// bought.
TEST_F(Buying, RunsAreCappedAtTheMissingParts) {
    struct Case {
        // Quantity is what the selector says, bought is what must arrive, and state is the
        // animation expected on the lightning.
        const char* name;
        int owned, quantity, bought;
        const char* state;
    };
    const Case cases[] = {
        {"x10 with 3 missing buys 3", 7, 10, 3, "Lightiningx10"},
        {"x10 with 10 missing buys 10", 0, 10, 10, "Lightiningx10"},
        {"x100 with 10 missing buys the 10", 0, 100, 10, "Lightiningx100"},
        {"x1 buys one", 2, 1, 1, "Lightining"},
    };
    for (const Case& c : cases) {
        // Sets the fixture up anew for each case, since Build adds its own objects and saved
        // count.
        SetUp();
        Build(c.owned);
        SetQuantity(c.quantity);
        const int missing = 10 - c.owned;
        // The sum of a doubling price over the run: 10 x 2^owned x (2^n - 1). With 7 owned and 3
        // missing that is 1280 x 7 = 8960, the same as 1280 + 2560 + 5120.
        const float price = (10.0f * std::pow(2.0f, static_cast<float>(c.owned))) *
                            (std::pow(2.0f, static_cast<float>(std::min(c.quantity, missing))) - 1.0f);
        // A single part follows the product's own price, which is one step lower after a restart:
        // 3 owned cost 40 there, where the formula would give 80.
        const float expected = c.quantity == 1 ? Product(*part).nextCost : price;
        EXPECT_EQ(Panel(*part).nextCost, expected) << c.name;
        // Exactly the price, so a balance of zero afterwards proves how much was taken.
        money->money = expected;
        Press();
        EXPECT_EQ(Owned(), c.owned + c.bought) << c.name;
        EXPECT_EQ(level->xpOfLevel, c.bought) << c.name;
        EXPECT_EQ(money->money, 0.0f) << c.name;
        // The animation follows the chosen quantity, not the number bought: three parts bought at
        // x10 still play the x10 state.
        EXPECT_EQ(Lightning(6).CurrentState(), c.state) << c.name;
        EXPECT_EQ(Lightning(7).CurrentState(), c.state) << c.name;
        EXPECT_TRUE(lab->Child(12)->ActiveSelf()) << c.name;
        EXPECT_TRUE(lab->Child(12)->GetComponent<ParticleEffect>()->IsPlaying()) << c.name;
        EXPECT_FALSE(lab->Child(14)->ActiveSelf()) << c.name;
    }
}

// Starts at 7 of 10 and buys the last 3 in one run, then checks the finished layout value by
// value.
TEST_F(Buying, FinishedPartTakesItsFinishedFormAndSellsNoMore) {
    Build(7);
    SetQuantity(10);
    money->money = 1e9f;
    Press();
    ASSERT_EQ(Owned(), 10);
    AnimalProduct& panel = Panel(*part);
    EXPECT_TRUE(panel.isFinish);
    EXPECT_EQ(part->transform.localScale, (Vec3{2.05f, 2.05f, 1}));
    EXPECT_EQ(part->GetComponent<LayoutElement>()->preferredHeight, 50.0f);
    EXPECT_EQ(part->GetComponent<Image>()->sprite, "panel_done");
    // One entry for each of the part's seven children, in child order; only 1, 4 and 5 stay
    // visible.
    const bool shown[] = {false, true, false, false, true, true, false};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(part->Child(i)->ActiveSelf(), shown[i]) << "child " << i;
    EXPECT_EQ(part->Child(1)->transform.localScale, (Vec3{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(part->Child(1)->transform.localPosition, (Vec3{-127, 0, 0}));
    EXPECT_EQ(part->Child(4)->transform.localScale, (Vec3{0.4f, 0.4f, 1}));
    EXPECT_EQ(part->Child(4)->transform.localPosition.x, -210.0f);

    // Nothing is left to buy: a press through the panel (the button is hidden) changes nothing.
    const float before = money->money;
    // Clears the sound of the purchase above so that the check for silence below sees the second
    // press only.
    Sounds();
    panel.ButtonPressed();
    EXPECT_EQ(Owned(), 10);
    EXPECT_EQ(money->money, before);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Buying, DiscountHalvesEveryPriceAndShowsTheBadgeOnOpenPanelsOnly) {
    Build(2);
    const float full = Panel(*part).nextCost;
    tube->halfPurchase = 0.5f;
    Step();
    EXPECT_EQ(Panel(*part).halfPurchase, 0.5f);
    EXPECT_EQ(Panel(*part).nextCost, full * 0.5f);
    EXPECT_TRUE(Panel(*part).discountImage->ActiveSelf());
    SetQuantity(10);
    // Two of ten are owned, so x10 means the 8 missing ones; the discount is applied to the sum of
    // the whole run.
    EXPECT_EQ(Panel(*part).nextCost, Panel(*part).CalculateWholeSalePurchase(8) * 0.5f);
    money->money = Panel(*part).nextCost;
    Press();
    EXPECT_EQ(Owned(), 10);
    EXPECT_EQ(money->money, 0.0f);
    // The discount still holds, but the part is finished now, and a finished panel doesn't show
    // the badge.
    EXPECT_FALSE(Panel(*part).discountImage->ActiveSelf());
}

TEST_F(Buying, WithoutTheDiscountComponentPricesAreFull) {
    Build(2);
    // The probe goes away while the panel is live, so the panel must cope with losing it and fall
    // back to a factor of 1.
    tube->Object().Destroy();
    Step();
    EXPECT_EQ(Panel(*part).halfPurchase, 1.0f);
    EXPECT_FALSE(Panel(*part).discountImage->ActiveSelf());
}

TEST_F(Buying, SoundOffStillBuys) {
    Build();
    // Changed after the start: the setting has to count at the moment of the press. Only the sound
    // is dropped, the pulse remains.
    store->SetInt("soundSetting", 0);
    money->money = 100;
    Press();
    EXPECT_EQ(Owned(), 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(Buying, CountRaisedFromOutsideShowsTheFinishedFormNextFrame) {
    Build(4);
    // 4 + 6 reaches the 10 needed, but the call goes to the product and not through the panel's
    // press. The panel notices in its next frame, hence the check on both sides of Step.
    Product(*part).CalculateNextCost(6);  // the completion bonus of the near-finished offer
    EXPECT_FALSE(Panel(*part).isFinish);
    Step();
    EXPECT_TRUE(Panel(*part).isFinish);
    EXPECT_FALSE(part->Child(0)->ActiveSelf());
}

TEST_F(Buying, LabelsShowPriceProgressAndRevenue) {
    Build(3);
    EXPECT_EQ(Panel(*part).buttonText->text, "40.00");
    EXPECT_EQ(Panel(*part).barText->text, "3 / 10");
    EXPECT_EQ(Panel(*part).barImage->fillAmount, 0.3f);
    EXPECT_EQ(Panel(*part).revenueText->text, "2.00/sec");
}

TEST_F(Buying, BoostLightningTakesOverWhileTheNormalPairIsHidden) {
    Build();
    // Hides one of the normal pair and shows the boost lightning. The purchase must then play on
    // child 8, with the effect on child 14 in place of child 12.
    lab->Child(6)->SetActive(false);
    lab->Child(8)->SetActive(true);
    money->money = 100;
    Press();
    EXPECT_EQ(Lightning(8).CurrentState(), "Lightining");
    EXPECT_TRUE(lab->Child(14)->ActiveSelf());
    EXPECT_FALSE(lab->Child(12)->ActiveSelf());
}

TEST_F(Buying, EveryPanelThatWakesJoinsTheIncomeList) {
    Build();
    // The test never adds the product itself, so the one entry comes from the part joining on its
    // own.
    ASSERT_EQ(income->productList.size(), 1u);
    EXPECT_EQ(income->productList[0].get(), &Product(*part));
}

// The plain fixture without a part: these tests need the quantity selector alone.
struct Selector : testing::EvolutionFixture {};

TEST_F(Selector, StoredQuantityIsTakenOnlyWhenItIsOneTenOrHundred) {
    struct Case {
        int stored, sceneValue, expected;
    };
    // The last case stores 5, which isn't an allowed quantity, so the scene's 10 stays. The stored
    // 5 isn't corrected either; the store is left as it was.
    for (Case c : {Case{10, 1, 10}, Case{100, 1, 100}, Case{1, 10, 1}, Case{5, 10, 10}}) {
        SetUp();
        store->SetInt("WholeSalePurchase", c.stored);
        AddSelector();
        selector->wholeSale = c.sceneValue;
        GoLive();
        Step();
        EXPECT_EQ(selector->wholeSale, c.expected) << c.stored;
        EXPECT_EQ(selector->wholeSalePurchaseText->text, "x" + std::to_string(c.expected)) << c.stored;
        EXPECT_EQ(store->GetInt("WholeSalePurchase", -1), c.stored) << c.stored;
    }
}

TEST_F(Selector, PressCyclesAndSaves) {
    AddSelector();
    GoLive();
    Step();
    // Four presses go once round the cycle and one step further, which shows that 100 leads back
    // to 1. Each press is saved and pulses once.
    for (int expected : {10, 100, 1, 10}) {
        selector->ButtonClicked();
        Step();
        EXPECT_EQ(selector->wholeSale, expected);
        EXPECT_EQ(store->GetInt("WholeSalePurchase", -1), expected);
        EXPECT_EQ(selector->wholeSalePurchaseText->text, "x" + std::to_string(expected));
    }
    EXPECT_EQ(Pulses(), 4);
}

TEST_F(Selector, OddSceneValueOnlyPulses) {
    // Neither 5 nor 7 is a step of the cycle: the stored value is ignored at the start, and the
    // press can't move on from the scene's value, so only the pulse is left.
    store->SetInt("WholeSalePurchase", 5);
    AddSelector();
    selector->wholeSale = 7;
    GoLive();
    Step();
    selector->ButtonClicked();
    EXPECT_EQ(selector->wholeSale, 7);
    EXPECT_EQ(store->GetInt("WholeSalePurchase", -1), 5);
    EXPECT_EQ(Pulses(), 1);
}

}  // namespace
}  // namespace hl
