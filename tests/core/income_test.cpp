// The income engine: income per second from the owned parts, one credit per second of play, and the
// offline earnings panel at a fresh start.
#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/product_class.h"
#include "economy_fixture.h"
#include "platform/analytics/dev_log.h"
#include "platform/store/date_stamp.h"

#include <cmath>
#include <limits>

namespace hl {
namespace {

using testing::DailyRewardsProbe;

// Two flows are tested. During play, owned parts are summed into `gains`, and for each second of
// play `gains` times `multipilier` is credited to Money. At a fresh start, the saved LastTime,
// Gains, GainPercent and GainTime decide whether the offline panel opens and what it offers, and a
// claim pays that and closes it. Offline state therefore goes into the store before Build(), while
// parts are added after it. Step and Run move game time and device clock together; advancing the
// clock alone stands for time away.
struct Income : testing::EconomyFixture {
    GainIncoming* income = nullptr;
    Money* money = nullptr;
    Diamond* diamond = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* noThanks = nullptr;
    SceneObject* moreThanADay = nullptr;
    DailyRewardsProbe* daily = nullptr;
    Text *gained = nullptr, *x3 = nullptr, *x5 = nullptr, *cap = nullptr, *percent = nullptr, *away = nullptr;
    SceneObject* parts = nullptr;

    // The panel, its note, the no-thanks button and the daily rewards probe all start off, so a
    // test that finds one on knows it was switched on during the run. The pointers kept here
    // outlive GoLive, since only the owning pointer to the scene moves and the objects stay where
    // they are.
    void Build() {
        SceneObject& manager = scene->CreateRoot("GameManager");
        manager.AddComponent<GameManager>();
        income = &manager.AddComponent<GainIncoming>();
        SceneObject& bar = scene->CreateRoot("TopBar");
        money = &bar.AddComponent<Money>();
        diamond = &bar.AddComponent<Diamond>();
        SceneObject& canvas = scene->CreateRoot("Canvas");
        daily = &canvas.AddComponent<DailyRewardsProbe>();
        daily->SetEnabled(false);
        panel = &canvas.CreateChild("GainedMoneyPanel");
        panel->SetActive(false);
        gained = &AddText(*panel, "Gained");
        x3 = &AddText(*panel, "X3");
        x5 = &AddText(*panel, "X5");
        cap = &AddText(*panel, "Cap");
        percent = &AddText(*panel, "Percent");
        away = &AddText(*panel, "Away");
        moreThanADay = &panel->CreateChild("MoreThanADay");
        moreThanADay->SetActive(false);
        noThanks = &panel->CreateChild("NoThanks");
        noThanks->SetActive(false);
        income->gainedMoneyPanel = panel;
        income->gainedMoneyText = gained;
        income->x3DnaText = x3;
        income->x5DnaText = x5;
        income->maxOfflineTimeText = cap;
        income->maxOfflineHeartsText = percent;
        income->offlineAwayText = away;
        income->moreThanADayNote = moreThanADay;
        income->noThanksButton = noThanks;
        income->canvas = &canvas;
        parts = &scene->CreateRoot("CatContainer");
        GoLive();
    }

    // Call it after Build(), which sets `parts` and `income`. The layer name is also the store key
    // of that layer's income factor, so a part on "Heads" earns by the float saved under "Heads".
    ProductClass& AddPart(const std::string& name, float initialRevenue, int owned, const std::string& layer = "Default") {
        SceneObject& o = parts->CreateChild(name);
        o.layer = layer;
        auto& p = o.AddComponent<ProductClass>();
        p.initialRevenue = initialRevenue;
        p.owned = owned;
        income->productList.push_back(&p);
        return p;
    }

    // A pause at the current moment with `gains` per second, then `seconds` away.
    void LeftWith(float gains, int64_t seconds) {
        // The stamp is taken before the clock moves, so the absence is exactly `seconds`; a
        // negative value leaves the clock behind the stamp.
        store->SetString("LastTime", LocalStampNow(*clock));
        store->SetFloat("Gains", gains);
        clock->Advance(static_cast<double>(seconds));
    }
};

TEST_F(Income, GainsSumEveryOwnedPartWithItsLayerAndTheCompletionMultiplier) {
    store->SetFloat("AnimalCompletedMultipilier", 1.5f);
    store->SetFloat("Heads", 1.2f);
    Build();
    AddPart("Head", 0.5f, 4, "Heads");  // 0.5 * 4 * 2 = 4, layer 1.2 -> 4.8
    AddPart("Tail", 1.0f, 3);           // 6, no layer multiplier saved -> 1
    AddPart("Leg", 2.0f, 0);            // not owned: nothing
    income->CalculateGainsPerSecond();
    // EXPECT_EQ compares floats exactly, so the sum is built part by part and not written as its
    // rounded value, 7.2 + 9 = 16.2.
    const float expected = 1.5f * (1.2f * 4.0f) + 1.5f * (1.0f * 6.0f);
    EXPECT_EQ(income->gains, expected);
}

TEST_F(Income, APartWhoseObjectIsGoneEarnsNothing) {
    Build();
    AddPart("Head", 1.0f, 1);
    ProductClass& gone = AddPart("Tail", 1.0f, 5);
    income->CalculateGainsPerSecond();
    // Head gives 1 * 1 * 2 = 2 and Tail 1 * 5 * 2 = 10.
    EXPECT_EQ(income->gains, 12.0f);
    // The test leaves productList as it is, so the next calculation meets the entry of a destroyed
    // part and has to pass over it, leaving Head's 2.
    gone.Object().Destroy();
    Step(1.0f / 60);
    income->CalculateGainsPerSecond();
    EXPECT_EQ(income->gains, 2.0f);
}

TEST_F(Income, CreditsOncePerSecondOfPlayWithLastFramesGains) {
    Build();
    AddPart("Head", 1.0f, 5);  // 10 per second
    Step(0.5f);  // first frame: the credit uses the starting gains, 0
    EXPECT_EQ(money->money, 30.0f);
    // The frame credits first and recalculates afterwards, so these 10 per second are first paid
    // at the next credit.
    EXPECT_EQ(income->gains, 10.0f);
    Step(0.4f);  // 0.9 s: the next credit is due after 1 s of play
    EXPECT_EQ(money->money, 30.0f);
    // 0.5 + 0.4 + 0.2 = 1.1 s of play, past the mark at 1 s: one credit of 10.
    Step(0.2f);
    EXPECT_EQ(money->money, 40.0f);
    income->multipilier = 3;
    // 2.1 s of play passes the mark at 2 s, and the factor applies to the credit: 10 * 3 = 30.
    Step(1.0f);
    EXPECT_EQ(money->money, 70.0f);
}

TEST_F(Income, ALongFrameCreditsOnceAndLaterFramesCatchUp) {
    Build();
    AddPart("Head", 1.0f, 5);
    Step(0.01f);
    Step(3.0f);  // one credit, although three seconds passed
    EXPECT_EQ(money->money, 40.0f);
    // Each credit moves the mark by one second and not to the present. At 3.01 s of play it stands
    // at 2, so the next two frames pay for the marks at 2 and 3 and bring 40 to 60.
    EXPECT_EQ(income->nextActionTime, 2.0f);
    Step(0.01f);
    Step(0.01f);
    EXPECT_EQ(money->money, 60.0f);
    Step(0.01f);  // caught up: 3.04 s of play, next credit at 4
    EXPECT_EQ(money->money, 60.0f);
}

TEST_F(Income, SwitchedOffEarnsAndSavesNothing) {
    Build();
    AddPart("Head", 1.0f, 5);
    Step(0.01f);
    income->SetEnabled(false);
    // A running component saves its own percentage every frame, so the 99 survives only if the
    // disabled one writes nothing.
    store->SetFloat("GainPercent", 99);
    Step(2.0f);
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(store->GetFloat("GainPercent", 0), 99.0f);
}

TEST_F(Income, OfflineParametersAreSavedEveryFrame) {
    Build();
    Step(0.01f);
    // Both fields change after the start, so the stored values can only come from the frame that
    // follows.
    income->gainPercent = 12.5f;
    income->offlineTime = 5000;
    Step(0.01f);
    EXPECT_EQ(store->GetFloat("GainPercent", 0), 12.5f);
    EXPECT_EQ(store->GetInt("GainTime", 0), 5000);
}

// One absence and what the panel shows for it; `away` and `cap` are in seconds and `percent` is
// out of 100. The offer is gains * percent / 100 * the shorter of away and cap: 7 * 10 / 100 *
// 3600 = 2520 for two hours away. The away label ignores the cap but drops whole days.
struct OfflineCase {
    float gains;
    int64_t away;
    float percent;
    int32_t cap;
    const char* gainedText;
    const char* awayText;
    const char* capText;
    float offer;
    bool moreThanADay;  // the note under the away label
};

TEST_F(Income, OfflineEarningsPanelTable) {
    // In the last row 50000 s lies under the cap of 79538 s, so the whole absence is paid: about
    // 1.0145 a second, or 50723.66, shown as 50.72K.
    const OfflineCase cases[] = {
        {7, 100, 10, 3600, "70.00", "00:01:40", "01:00:00", 70.0f, false},
        {7, 7200, 10, 3600, "2.52K", "02:00:00", "01:00:00", 2520.0f, false},   // the cap pays 3600 s
        {7, 93600, 10, 3600, "2.52K", "02:00:00", "01:00:00", 2520.0f, true},   // 26 h: the whole day drops from the label
        {7, 86399, 10, 3600, "2.52K", "23:59:59", "01:00:00", 2520.0f, false},  // a second short of a day
        {7, 86400, 10, 3600, "2.52K", "00:00:00", "01:00:00", 2520.0f, true},   // a whole day: the label says nothing of it
        {7, 0, 10, 3600, "0.00", "00:00:00", "01:00:00", 0.0f, false},           // back within the same second
        {2, 50000, 50.723663f, 79538, "50.72K", "13:53:20", "22:05:38", 2 * 50.723663f / 100 * 50000, false},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.away);
        // Each case needs a new store, clock, scene and engine, since Build() gave the last scene
        // away and the old store still holds the previous absence.
        SetUp();
        store->SetFloat("GainPercent", c.percent);
        store->SetInt("GainTime", c.cap);
        LeftWith(c.gains, c.away);
        Build();
        Run(0.9f);
        EXPECT_FALSE(panel->ActiveSelf());  // one second after the start
        Run(0.2f);
        ASSERT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(gained->text, c.gainedText);
        EXPECT_EQ(away->text, c.awayText);
        EXPECT_EQ(cap->text, c.capText);
        EXPECT_EQ(income->offlineGain, c.offer);
        EXPECT_EQ(moreThanADay->ActiveSelf(), c.moreThanADay);
        EXPECT_FALSE(noThanks->ActiveSelf());
        // The no-thanks button is held back when the panel opens and appears within the next two
        // seconds.
        Run(2.0f);
        EXPECT_TRUE(noThanks->ActiveSelf());
    }
}

TEST_F(Income, OfferTextsAndTheThreeClaims) {
    // No percentage is saved, so the default of 10 applies: 7 * 0.1 * 100 s = 70, from which the
    // two offers show 210 and 350.
    LeftWith(7, 100);
    store->SetInt("Diamonds", 10);
    Build();
    Run(1.1f);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(x3->text, "210.00");
    EXPECT_EQ(x5->text, "350.00");
    EXPECT_EQ(percent->text, "10%");

    // TakePulses also empties the count, so this drops earlier pulses and the later check sees the
    // claim's own.
    engine->GetHaptics().TakePulses();
    income->Claimx3WithDiamond();
    // 30 + 3 * 70 = 240, and the price takes all ten diamonds.
    EXPECT_EQ(money->money, 240.0f);
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);
    // The daily rewards start a quarter second later.
    Run(0.2f);
    // 0.2 s is still short of the quarter second; the next 0.1 s passes it.
    EXPECT_FALSE(daily->IsEnabled());
    Run(0.1f);
    EXPECT_TRUE(daily->IsEnabled());
}

TEST_F(Income, TripleClaimNeedsTenDiamonds) {
    LeftWith(7, 100);
    store->SetInt("Diamonds", 9);
    Build();
    Run(1.1f);
    engine->GetHaptics().TakePulses();
    // One diamond short, the claim is refused as a whole: nothing is paid or taken, no pulse
    // plays, and the panel stays open for another choice.
    income->Claimx3WithDiamond();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(diamond->numberOfDiamond, 9);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
}

TEST_F(Income, PlainAndFiveFoldClaims) {
    LeftWith(7, 100);
    Build();
    Run(1.1f);
    engine->GetHaptics().TakePulses();
    income->Claim();
    EXPECT_EQ(money->money, 100.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);
    // Shows the panel again for a second claim on the same offer. `offlineGain` is still 70, so
    // the five-fold claim brings 100 to 100 + 350 = 450.
    panel->SetActive(true);
    income->Claimx5();
    EXPECT_EQ(money->money, 450.0f);
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);  // the bonus claim plays no pulse of its own
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(Income, NoPanelWhenThereIsNothingToPay) {
    struct Start {
        const char* why;
        float gains;
        int64_t away;
        int32_t sceneKey;
    };
    const Start starts[] = {
        {"first start after install", 0, 100, 0},
        {"device clock set back before the pause", 7, -100, 0},
        {"return from another scene", 7, 100, 1},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.why);
        SetUp();
        store->SetInt("Scene", s.sceneKey);
        // The first case skips this, so neither LastTime nor Gains exists, as after an install;
        // its `away` value is not used.
        if (s.gains != 0) LeftWith(s.gains, s.away);
        Build();
        // Three seconds is well past the one second after which the panel would open.
        Step(3.0f);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(money->money, 30.0f);
    }
}

TEST_F(Income, AbsentLastTimeMeansAVeryLongAbsenceUpToTheCap) {
    // The income rate is known but the moment of leaving is not, since LastTime is left out.
    store->SetFloat("Gains", 7);
    Build();
    Run(1.1f);
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(away->text, "03:14:07");  // 2^31 - 1 s, days dropped
    // The defaults of 10 percent and 3600 s apply, so the endless absence still pays only 0.7 *
    // 3600 = 2520.
    EXPECT_EQ(income->offlineGain, 0.7f * 3600);
}

TEST_F(Income, PauseAndResumeStampTheTimeAndSaveGainsWhenNotZero) {
    Build();
    Step(0.01f);
    engine->SetPaused(true);
    EXPECT_EQ(store->GetString("LastTime", "0"), LocalStampNow(*clock));
    EXPECT_FALSE(store->HasKey("Gains"));  // income 0 is never written
    // The pause also flushes the store, so nothing is lost if the process ends while paused.
    EXPECT_EQ(store->UnsavedCount(), 0u);
    engine->SetPaused(false);
    AddPart("Head", 1.0f, 5);
    // The pause saves `gains` as last calculated, so a frame has to run after the part is added: 1
    // * 5 * 2 = 10.
    Step(0.01f);
    // Moves the clock on so that a stamp left over from the first pause would not match the second
    // check.
    clock->Advance(30);
    engine->SetPaused(true);
    EXPECT_EQ(store->GetFloat("Gains", 0), 10.0f);
    EXPECT_EQ(store->GetString("LastTime", "0"), LocalStampNow(*clock));
    EXPECT_EQ(store->UnsavedCount(), 0u);
}

TEST_F(Income, TheOfflineRateLeavesOutTheTripleIncomeFactor) {
    Build();
    AddPart("Head", 1.0f, 5);
    Step(0.01f);
    income->multipilier = 3;
    engine->SetPaused(true);
    // 10 and not 30: the factor raises the credits during play, but it is not carried into the
    // rate paid for time away.
    EXPECT_EQ(store->GetFloat("Gains", 0), 10.0f);
}


// A saved layer factor that is not a number, infinite or negative (a damaged store) counts as 1 for
// its parts, and the developer log says so once per layer, however many frames read it.
TEST_F(Income, AnUnusableLayerFactorCountsAsOneAndIsReportedOnce) {
    std::vector<std::string> log;
    // The handler holds a reference to the local `log`, so it has to be removed before the test
    // returns.
    SetAnalyticsDevLogHandler([&log](std::string_view line) { log.emplace_back(line); });
    const struct {
        float saved;
        float expectedFactor;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-0.5f, 1.0f},
        {0.0f, 0.0f},  // a factor of 0 is a number: its parts earn nothing
        {1.3f, 1.3f},
    };
    Build();
    AddPart("Head", 0.5f, 4, "Heads");  // 4 per second before the factor
    AddPart("Tail", 1.0f, 3);           // 6, layer "Default", unsaved
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // The factor is read at each calculation, so a new value takes effect without a restart.
        // The unusable ones give 1 * 4 + 6 = 10, the last one 1.3 * 4 + 6 = 11.2.
        store->SetFloat("Heads", c.saved);
        income->CalculateGainsPerSecond();
        income->CalculateGainsPerSecond();
        EXPECT_EQ(income->gains, c.expectedFactor * 4.0f + 6.0f);
        EXPECT_TRUE(std::isfinite(income->gains));
    }
    SetAnalyticsDevLogHandler(nullptr);
    // Three unusable values read twice each make six readings of the same layer, yet one line is
    // logged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"Heads\""), std::string::npos) << log[0];
}

}  // namespace
}  // namespace hl
