// The four progress panels: taps and bonus claims counted in a 24-hour period, the slides at their
// counts, the rewards paid at the end of a slide and only once per period, and the period's reset.
#include "../boosts/tap_scene.h"
#include "core/timed_boost.h"
#include "platform/scene/tween.h"
#include "platform/store/date_stamp.h"
#include "services/ad_button.h"

namespace hl {
namespace {

// Stand-ins for the professor's gift and its cycle, which the ten-claim reward starts and stops.
class GiftProbe : public TimedBoost {
    HL_COMPONENT(GiftProbe)
    std::vector<float> starts;  // the seconds of each start
    void StartForSeconds(float seconds) override { starts.push_back(seconds); }
};

class CycleProbe : public BoostCycle {
    HL_COMPONENT(CycleProbe)
};

struct Progress : testing::TapScene {
    static constexpr float kIncome = 12.5f;  // DNA per second
    TapButton* tap = nullptr;
    TapRewardSmall* small = nullptr;
    TapRewardBig* big = nullptr;
    WatchingAdReward* five = nullptr;
    WatchingAdRewardX10* ten = nullptr;
    AdButton* claim = nullptr;

    void Build() {
        BuildEconomy();
        tap = &AddTapButton(*canvas);
        small = &AddPanel<TapRewardSmall>("ProgressTap500");
        big = &AddPanel<TapRewardBig>("ProgressTap1000");
        five = &AddPanel<WatchingAdReward>("ProgressAd5");
        ten = &AddPanel<WatchingAdRewardX10>("ProgressAd10");
        SceneObject& bonus = canvas->CreateChild("BonusButton");
        bonus.AddComponent<Button>();
        claim = &bonus.AddComponent<AdButton>();
        GoLive();
        Frames(1);
        income->gains = kIncome;
        money->money = 0;
    }
    // Taps one frame apart, as a player taps.
    void Taps(int n) {
        for (int i = 0; i < n; ++i) {
            tap->ButtonClicked();
            Frames(1);
        }
    }
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    static bool Away(const ProgressReward& p) { return !(p.Object().WorldPosition() == p.startPos); }
    static std::string TextOf(const ProgressReward& p) { return p.watchingText->text; }
};

TEST_F(Progress, TapPanelsSlideAtTheirHundredsAndPayAtTheirGoals) {
    Build();
    Taps(400);
    Wait(4);
    EXPECT_EQ(money->money, 0.0f);
    // Taps 401 to 499 slide nothing.
    for (int i = 401; i <= 499; ++i) {
        Taps(1);
        ASSERT_FALSE(Away(*small) || Away(*big)) << i;
    }
    Wait(1.5f);
    EXPECT_FALSE(Away(*small));
    EXPECT_EQ(TextOf(*small), "499/500");
    EXPECT_FLOAT_EQ(small->bar->fillAmount, 499.0f / 500);

    // The 500th slides the small panel, which pays 60 s of income when it arrives.
    Taps(1);
    Wait(0.5f);
    EXPECT_TRUE(Away(*small));
    EXPECT_FALSE(Away(*big));
    EXPECT_EQ(money->money, 0.0f);
    Wait(0.7f);
    EXPECT_EQ(money->money, kIncome * 60);
    EXPECT_EQ(store->GetInt("InstantDnaSmallGiven", 0), 1);
    Wait(3);
    EXPECT_FALSE(Away(*small));

    // A second slide in the same period pays nothing more.
    small->MovePanel();
    Wait(3.5f);
    EXPECT_EQ(money->money, kIncome * 60);

    // The big panel slides from 600 on and pays at the 1000th tap.
    Taps(499);
    Wait(4);
    EXPECT_EQ(money->money, kIncome * 60);
    Taps(1);
    Wait(1.2f);
    EXPECT_TRUE(Away(*big));
    EXPECT_EQ(money->money, kIncome * 120);
    EXPECT_EQ(store->GetInt("InstantDnaBigGiven", 0), 1);
    Wait(3);

    // Past 1000 the counts go on, with full bars and no more slides.
    for (int i = 1001; i <= 1234; ++i) {
        Taps(1);
        ASSERT_FALSE(Away(*small) || Away(*big)) << i;
    }
    Frames(1);
    EXPECT_EQ(TextOf(*big), "1234/1000");
    EXPECT_EQ(TextOf(*small), "1234/500");
    EXPECT_EQ(small->bar->fillAmount, 1.0f);
    EXPECT_EQ(big->bar->fillAmount, 1.0f);
    EXPECT_EQ(store->GetInt("PressedTap", 0), 1234);
    EXPECT_EQ(money->money, kIncome * 120);
}

TEST_F(Progress, TapSlidesComeAtTheirCounts) {
    Build();
    std::vector<int> smallSlides, bigSlides;
    for (int count = 1; count <= 1100; ++count) {
        const size_t before = engine->Tweens().Count();
        const bool smallWasAway = Away(*small), bigWasAway = Away(*big);
        tap->ButtonClicked();
        // The slide's first move is made at once, and moves the panel a moment later.
        if (engine->Tweens().Count() > before) {
            Frames(10);
            if (Away(*small) && !smallWasAway) smallSlides.push_back(count);
            if (Away(*big) && !bigWasAway) bigSlides.push_back(count);
            Wait(3.5f);
        }
        Frames(1);
    }
    EXPECT_EQ(smallSlides, (std::vector<int>{100, 200, 300, 400, 500}));
    EXPECT_EQ(bigSlides, (std::vector<int>{600, 700, 800, 900, 1000}));
}

TEST_F(Progress, BonusClaimsAreCountedWhenTheirSlideArrives) {
    Build();
    SceneObject& professors = canvas->CreateChild("ProffesorBoosts");
    CycleProbe& cycle = professors.AddComponent<CycleProbe>();
    cycle.counterBool = true;
    SceneObject& giftButton = professors.CreateChild("ProffesorGift");
    GiftProbe& gift = giftButton.AddComponent<GiftProbe>();
    ten->proffesorGiftButton = &giftButton;
    for (int i = 1; i <= 4; ++i) {
        claim->GiveReward();
        Wait(3.5f);
    }
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 4);
    EXPECT_EQ(TextOf(*five), "4/5");
    EXPECT_EQ(TextOf(*ten), "4/10");
    EXPECT_EQ(diamond->numberOfDiamond, 0);

    // The fifth pays 10 diamonds at the end of its slide, about 1.1 s after the claim.
    claim->GiveReward();
    Wait(1.0f);
    EXPECT_TRUE(Away(*five));
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 4);
    Wait(0.15f);
    EXPECT_EQ(diamond->numberOfDiamond, 10);
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 5);
    EXPECT_EQ(store->GetInt("DiamondGiven", 0), 1);
    Wait(3);

    // Claims 6 to 10 slide the ten-claim panel; the tenth marks the gift as given.
    for (int i = 6; i <= 10; ++i) {
        claim->GiveReward();
        Wait(0.5f);
        EXPECT_TRUE(Away(*ten)) << i;
        EXPECT_FALSE(Away(*five)) << i;
        Wait(3);
    }
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 10);
    EXPECT_EQ(store->GetInt("GiftBoostGiven", 0), 1);
    EXPECT_EQ(TextOf(*ten), "10/10");
    EXPECT_EQ(diamond->numberOfDiamond, 10);
    // The tenth starts the professor's gift for 30 s and stops the professor cycle's countdown.
    EXPECT_EQ(gift.starts, (std::vector<float>{30.0f}));
    EXPECT_FALSE(cycle.counterBool);

    // Later claims in the period change nothing.
    claim->GiveReward();
    Wait(3.5f);
    EXPECT_FALSE(Away(*five) || Away(*ten));
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 10);
    EXPECT_EQ(gift.starts.size(), 1u);
}

TEST_F(Progress, TwoQuickClaimsCountTwice) {
    Build();
    claim->GiveReward();
    claim->GiveReward();
    Wait(1.2f);
    EXPECT_EQ(store->GetInt("WatchingAd", 0), 2);
    EXPECT_EQ(five->numberOfWatchingAd, 2);
}

TEST_F(Progress, ThePeriodStartsWithTheFirstCount) {
    Build();
    const std::string key = "LastTimeProgressTap500";
    // Stamped in every frame while nothing has been counted.
    const std::string first = store->GetString(key, "0");
    EXPECT_NE(first, "0");
    Frames(1);
    const std::string beforeTap = store->GetString(key, "0");
    EXPECT_NE(beforeTap, first);
    Taps(1);
    Wait(2);
    EXPECT_EQ(store->GetString(key, "0"), beforeTap);
    EXPECT_EQ(ElapsedSeconds(beforeTap, StampClock::Utc, *clock), 2);
}

struct PeriodCase {
    int32_t secondsSinceFirstCount;
    bool cleared;
};

struct Period : Progress, ::testing::WithParamInterface<PeriodCase> {};

TEST_P(Period, AStartAfterADayClearsTheCountsAndThePaidFlags) {
    const PeriodCase c = GetParam();
    const std::string stamp = UtcStampNow(*clock);
    for (const char* parent : {"ProgressTap500", "ProgressTap1000", "ProgressAd5", "ProgressAd10"})
        store->SetString(std::string("LastTime") + parent, stamp);
    store->SetInt("PressedTap", 1234);
    store->SetInt("InstantDnaSmallGiven", 1);
    store->SetInt("InstantDnaBigGiven", 1);
    store->SetInt("WatchingAd", 7);
    store->SetInt("DiamondGiven", 1);
    store->SetInt("GiftBoostGiven", 1);
    clock->Advance(c.secondsSinceFirstCount);
    Build();
    const int32_t taps = c.cleared ? 0 : 1234, claims = c.cleared ? 0 : 7, flag = c.cleared ? 0 : 1;
    EXPECT_EQ(store->GetInt("PressedTap", -1), taps);
    EXPECT_EQ(store->GetInt("WatchingAd", -1), claims);
    for (const char* key : {"InstantDnaSmallGiven", "InstantDnaBigGiven", "DiamondGiven", "GiftBoostGiven"})
        EXPECT_EQ(store->GetInt(key, -1), flag) << key;
    EXPECT_EQ(small->numberOfPressedTap, taps);
    EXPECT_EQ(five->numberOfWatchingAd, claims);
    EXPECT_EQ(TextOf(*big), std::to_string(taps) + "/1000");
}

INSTANTIATE_TEST_SUITE_P(Boundary, Period,
                         ::testing::Values(PeriodCase{86399, false}, PeriodCase{86400, true},
                                           PeriodCase{3 * 86400, true}, PeriodCase{-3600, false}));

TEST_F(Progress, APanelWithoutAParentKeepsNoPeriod) {
    BuildEconomy();
    store->SetString("LastTime", "0");
    SceneObject& root = scene->CreateRoot("LoosePanel");
    TapRewardSmall& loose = root.AddComponent<TapRewardSmall>();
    SceneObject& held = canvas->CreateChild("ProgressTap500").CreateChild("Panel");
    TapRewardBig& kept = held.AddComponent<TapRewardBig>();
    GoLive();
    Frames(3);
    // The offline earnings' own "LastTime" is left alone.
    EXPECT_EQ(store->GetString("LastTime", "none"), "0");
    EXPECT_TRUE(ProgressPeriodKeys(loose).empty());
    EXPECT_EQ(ProgressPeriodKeys(kept), std::vector<std::string>{"LastTimeProgressTap500"});
    loose.IncreaseTapNumber();
    EXPECT_EQ(store->GetInt("PressedTap", 0), 1);
}

}  // namespace
}  // namespace hl
