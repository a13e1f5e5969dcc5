// The game manager carries the real boosts across a scene switch: it saves their times when the
// laboratory ends and restores them, in the order that matters, when it starts again without a pause
// in between; a damaged saved time restores nothing.
#include <cmath>
#include <limits>

#include "boost_fixture.h"

namespace hl {
namespace {

using testing::BoostLab;

struct Restore : BoostLab {
    void SaveTimes(float professor, int turn, float triple3, float tap3, float autoT, float disc, float giftT) {
        store->SetInt("Scene", 1);
        store->SetFloat("ProffesorBoostTime", professor);
        store->SetInt("ProffesorTurn", turn);
        store->SetFloat("ProffesorMultipilierx3Time", triple3);
        store->SetFloat("Tapx3MultTime", tap3);
        store->SetFloat("AutoTapTime", autoT);
        store->SetFloat("ProffesorTubeTime", disc);
        store->SetFloat("ProffesorGiftTime", giftT);
    }
    void Start() {
        Build();
        GoLive();
        Step(0);  // wake and start, no time passes
    }
};

TEST_F(Restore, AReturnRestoresEveryBoostInTheTablesOrder) {
    SaveTimes(0, 1, 30, 12, 8, 5, 0);
    Start();
    // The discount came after the countdown and set it to 140 s.
    EXPECT_EQ(professors->counter, 140.0f);
    EXPECT_EQ(professors->turn, 1);
    EXPECT_EQ(triple->Multipletime, 30.0f);
    EXPECT_EQ(income->multipilier, 3.0f);
    EXPECT_FALSE(arrival->counterBool);
    EXPECT_EQ(tapx3->Multipletime, 12.0f);
    EXPECT_EQ(tap->multipilier, 3);
    EXPECT_TRUE(tapx3->Object().ActiveSelf());
    EXPECT_EQ(autoTap->Multipletime, 8.0f);
    EXPECT_TRUE(autoTap->TapBool);
    EXPECT_TRUE(autoTap->Object().ActiveSelf());
    EXPECT_EQ(tube->Multipletime, 5.0f);
    EXPECT_EQ(tube->halfPurchase, 0.5f);
    // And they run on: the buttons park, their windows stay shut, the triple tap holds the cycle.
    Run(2.0f);
    EXPECT_EQ(tap->multipilier, 3);
    EXPECT_FALSE(tapx3->clickCountDownBool);
    EXPECT_FALSE(cycle->countBool);
    EXPECT_NEAR(triple->Multipletime, 28.0f, 0.02f);
    EXPECT_EQ(triple->Object().WorldPosition(), arrival->target->WorldPosition());
}

TEST_F(Restore, TheGiftComesLastAndAddsItsSecondsToTheThreeBoosts) {
    SaveTimes(50, 0, 20, 20, 20, 0, 20);
    Start();
    EXPECT_EQ(gift->Multipletime, 20.0f);
    EXPECT_EQ(triple->Multipletime, 40.0f);
    EXPECT_EQ(tapx3->Multipletime, 40.0f);
    EXPECT_EQ(autoTap->Multipletime, 40.0f);
    EXPECT_EQ(tube->halfPurchase, 0.5f);  // the gift's discount, on the tube's factor
    EXPECT_EQ(professors->counter, 50.0f);
}

TEST_F(Restore, TheCountdownRestartsAt200WhenSavedAsZeroAndOnlyTimeLeftRestarts) {
    SaveTimes(0, 0, 0, 0.01f, 0, 0, 0);
    Start();
    EXPECT_EQ(professors->counter, 200.0f);
    EXPECT_EQ(tapx3->Multipletime, 0.01f);  // 0.01 s left restarts
    EXPECT_TRUE(tapx3->Object().ActiveSelf());
    EXPECT_FALSE(autoTap->Object().ActiveSelf());  // exactly 0 does not
    EXPECT_EQ(triple->Multipletime, 0.0f);
    EXPECT_EQ(income->multipilier, 1.0f);
}

TEST_F(Restore, ADamagedSavedTimeRestoresNothingAndShowsNoCountdown) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, -5.0f}) {
        SetUp();
        SaveTimes(bad, 0, bad, bad, bad, bad, bad);
        Start();
        Run(1.0f);
        EXPECT_NEAR(professors->counter, 199.0f, 0.02f) << bad;  // restarted at 200
        EXPECT_EQ(triple->Multipletime, 0.0f) << bad;
        EXPECT_EQ(income->multipilier, 1.0f) << bad;
        EXPECT_FALSE(tapx3->Object().ActiveSelf()) << bad;
        EXPECT_FALSE(autoTap->Object().ActiveSelf()) << bad;
        EXPECT_EQ(tube->halfPurchase, 1.0f) << bad;
        EXPECT_FALSE(gift->enableBool) << bad;
        EXPECT_FALSE(tube->iconSprite->ActiveSelf()) << bad;
    }
}

TEST_F(Restore, AFreshStartRestoresNothing) {
    SaveTimes(50, 1, 30, 30, 30, 30, 30);
    store->SetInt("Scene", 0);
    Start();
    EXPECT_EQ(triple->Multipletime, 0.0f);
    EXPECT_EQ(tapx3->Multipletime, 0.0f);
    EXPECT_EQ(gift->Multipletime, 0.0f);
    EXPECT_EQ(tube->halfPurchase, 1.0f);
    EXPECT_EQ(professors->counter, 120.0f);  // the scene's value
}

TEST_F(Restore, LeavingTheLaboratorySavesEveryBoostNeverBelowZero) {
    Start();
    Frames(1);
    triple->SetMultipilerToX3WithWheels(30);
    tube->SetEvolvePurchaseToHalfWithLuckyWheel(2);
    autoTap->SetTaptoPerSecondWithFloat(0.01f);
    Frames(2);  // the auto tap ends a little below 0
    ASSERT_LT(autoTap->Multipletime, 0.0f);
    professors->counter = -0.5f;
    engine->SwitchScene(std::make_unique<Scene>("next", 2));
    EXPECT_EQ(store->GetFloat("ProffesorBoostTime", -1), 0.0f);
    EXPECT_NEAR(store->GetFloat("ProffesorMultipilierx3Time", -1), 30.0f - 2 * kFrame, 1e-4f);
    EXPECT_EQ(store->GetFloat("AutoTapTime", -1), 0.0f);
    EXPECT_NEAR(store->GetFloat("ProffesorTubeTime", -1), 2.0f - 2 * kFrame, 1e-4f);
    EXPECT_EQ(store->GetFloat("ProffesorGiftTime", -1), 0.0f);
}

TEST_F(Restore, APauseSavesTheRunningTimesAndTheResumeLeavesThemRunning) {
    Start();
    Frames(1);
    tapx3->SetMultipiliertox3WithFloat(9);
    for (bool paused : {true, false}) {
        engine->SetPaused(paused);
        EXPECT_EQ(store->GetFloat("Tapx3MultTime", 0), 9.0f);
        EXPECT_EQ(store->GetInt("Scene", -1), 0);
    }
    EXPECT_EQ(tapx3->Multipletime, 9.0f);
    EXPECT_EQ(tap->multipilier, 3);
}

}  // namespace
}  // namespace hl
