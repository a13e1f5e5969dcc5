// The price series, revenue and saved count of one animal part.
#include <cmath>

#include "evolution_fixture.h"

namespace hl {
namespace {

struct PartCost : testing::EvolutionFixture {
    SceneObject* part = nullptr;
    SceneObject* container = nullptr;

    // One part of a "CatContainer" priced 10 x 2^n, earning 2 x 1.5 DNA per second each.
    void Build(int savedOwned = -1) {
        if (savedOwned >= 0) store->SetInt("CatContainerHead", savedOwned);
        container = &Ui(scene->CreateRoot("Canvas"), "CatContainer");
        part = &AddPart(*container, "Head");
        Configure(*part, 10, 2, 1.5f, 100);
        GoLive();
        Step();
    }
    float Pow(float base, int exponent) { return std::pow(base, static_cast<float>(exponent)); }
};

TEST_F(PartCost, FreshPartEarnsNothingAndFirstCostsOneStepBelowTheSeries) {
    Build();
    EXPECT_EQ(Product(*part).owned, 0);
    EXPECT_EQ(Product(*part).GetRevenue(), 0.0f);
    EXPECT_EQ(Product(*part).nextCost, 10.0f / 2.0f);
}

TEST_F(PartCost, RestartWithOwnedPartsSkipsOneStepOfTheSeries) {
    // After a restart with k owned the singles cost 10 x 2 raised to k - 1, then k + 1, k + 2.
    const int k = 5;
    Build(k);
    ProductClass& p = Product(*part);
    EXPECT_EQ(p.owned, k);
    EXPECT_EQ(p.nextCost, 10.0f * Pow(2, k - 1));
    for (int next : {k + 1, k + 2, k + 3}) {
        p.CalculateNextCost(1);
        EXPECT_EQ(p.nextCost, 10.0f * Pow(2, next));
    }
    EXPECT_EQ(store->GetInt("CatContainerHead", -1), k + 3);
}

TEST_F(PartCost, CalculateNextCostOfNothingResavesAndReprices) {
    Build(3);
    store->SetInt("CatContainerHead", 99);  // stale on purpose: the call writes the count back
    Product(*part).CalculateNextCost(0);
    EXPECT_EQ(Product(*part).owned, 3);
    EXPECT_EQ(Product(*part).nextCost, 80.0f);
    EXPECT_EQ(store->GetInt("CatContainerHead", -1), 3);
}

TEST_F(PartCost, RevenueIsTwiceTheInitialRevenuePerOwnedPart) {
    Build(4);
    EXPECT_EQ(Product(*part).GetRevenue(), 1.5f * 4 * 2);
}

TEST_F(PartCost, RunPriceIsTheSumOfTheSingles) {
    struct Case {
        int owned, parts;
    };
    Build();
    AnimalProduct& panel = Panel(*part);
    ProductClass& p = Product(*part);
    for (Case c : {Case{0, 1}, Case{0, 10}, Case{3, 10}, Case{7, 3}}) {
        p.owned = c.owned;
        double sum = 0;
        for (int i = 0; i < c.parts; ++i) sum += 10.0 * std::pow(2.0, c.owned + i);
        // (cost x c^owned) x (c^n - 1), then divided by (c - 1), in floats.
        const float expected = (10.0f * Pow(2, c.owned)) * (Pow(2, c.parts) - 1.0f) / (2.0f - 1.0f);
        EXPECT_EQ(panel.CalculateWholeSalePurchase(static_cast<float>(c.parts)), expected) << c.owned << "+" << c.parts;
        EXPECT_NEAR(expected, sum, sum * 1e-6) << c.owned << "+" << c.parts;
    }
}

TEST_F(PartCost, FloatPowersInTheStatedOrder) {
    // A coefficient with no exact float: the price must be the float product, not a double one.
    Build();
    ProductClass& p = Product(*part);
    p.initialCost = 4;
    p.coefficient = 1.07f;
    p.owned = 0;
    p.CalculateNextCost(37);
    EXPECT_EQ(p.nextCost, 4.0f * std::pow(1.07f, 37.0f));
    const float run = (4.0f * std::pow(1.07f, 37.0f)) * (std::pow(1.07f, 10.0f) - 1.0f) / (1.07f - 1.0f);
    EXPECT_EQ(Panel(*part).CalculateWholeSalePurchase(10), run);
}

TEST_F(PartCost, FlatSeriesChargesTheSamePriceForEveryPart) {
    // A coefficient of exactly 1 has no geometric sum (0 / 0): a run costs n singles.
    Build();
    Product(*part).coefficient = 1;
    Product(*part).owned = 4;
    EXPECT_EQ(Panel(*part).CalculateWholeSalePurchase(10), 100.0f);
}

TEST_F(PartCost, SavedKeyIsContainerNameThenPartName) {
    Build();
    SceneObject& dog = Ui(*Active().FindRoot("Canvas"), "DogContainer");
    SceneObject& dogHead = AddPart(dog, "Head");
    EXPECT_EQ(Product(*part).SavedKey(), "CatContainerHead");
    EXPECT_EQ(Product(dogHead).SavedKey(), "DogContainerHead");
    Product(*part).CalculateNextCost(2);
    EXPECT_EQ(store->GetInt("CatContainerHead", -1), 2);
    EXPECT_FALSE(store->HasKey("DogContainerHead"));
}

}  // namespace
}  // namespace hl
