// Revenue-boost panels: the layer of a panel's object names the factor it raises; panels on one layer
// share one factor and one level.
#include "evolution/boost/animal_part_boost.h"
#include "evolution_fixture.h"

namespace hl {
namespace {

struct PartBoost : testing::EvolutionFixture {
    AnimalPartBoost* AddPanel(const std::string& name, const std::string& layer) {
        SceneObject& o = scene->CreateRoot(name);
        o.layer = layer;
        return &o.AddComponent<AnimalPartBoost>();
    }
};

TEST_F(PartBoost, TwoPanelsOnOneLayerShareOneFactorAndOneLevel) {
    AddEconomy();
    AnimalPartBoost* a = AddPanel("A", "HeadParts");
    AnimalPartBoost* b = AddPanel("B", "HeadParts");
    AnimalPartBoost* other = AddPanel("C", "LegParts");
    GoLive();
    Step();
    EXPECT_EQ(a->needMoney, 10000.0f);
    money->money = 10001;
    a->ButtonClicked();
    b->ButtonClickedWithAd();
    Step();
    for (AnimalPartBoost* panel : {a, b}) {
        EXPECT_EQ(panel->Factor(), 1.0f + 0.1f + 0.1f);
        EXPECT_EQ(panel->Level(), 3.0f);
        EXPECT_EQ(panel->needMoney, 270000.0f);
    }
    EXPECT_EQ(other->Factor(), 1.0f);
    EXPECT_EQ(other->needMoney, 10000.0f);
    EXPECT_EQ(money->money, 1.0f);
}

TEST_F(PartBoost, PricesFollowThreeToTheLevelInDoubleThenFloat) {
    AddEconomy();
    AnimalPartBoost* panel = AddPanel("A", "TailParts");
    GoLive();
    const struct {
        float factor, level, price;
    } cases[] = {
        {1.0f, 7.0f, 10000.0f},  // a factor of exactly 1 prices 10000 whatever the level says
        {1.1f, 2.0f, 90000.0f},
        {1.5f, 6.0f, 7290000.0f},
        {3.0f, 21.0f, static_cast<float>(10460353203.0) * 10000.0f},
    };
    for (const auto& c : cases) {
        store->SetFloat("TailParts", c.factor);
        store->SetFloat("TailPartsLevel", c.level);
        Step();
        EXPECT_EQ(panel->needMoney, c.price) << c.level;
    }
    // A damaged level or factor in the store counts as 1.
    store->SetFloat("TailParts", -4.0f);
    Step();
    EXPECT_EQ(panel->Factor(), 1.0f);
    EXPECT_EQ(panel->needMoney, 10000.0f);
    panel->ButtonClickedWithAd();
    EXPECT_EQ(store->GetFloat("TailParts", 0), 1.1f);
}

}  // namespace
}  // namespace hl
