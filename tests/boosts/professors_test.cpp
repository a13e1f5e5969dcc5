// The professor bonuses and the flying clock: the professor cycle's timing and turns, the discount
// on every part price shared by both professors, the gift's boosts and purchases, the selection
// screen holding everything, and the clock's arrivals, visits, alternating claims and payout.
#include "boost_fixture.h"
#include "boosts/free_boost_counter.h"
#include "platform/scene/input.h"
#include "rewards/watching_ad_reward_x10.h"
#include "ui/delay_animation.h"

namespace hl {
namespace {

using testing::BoostLab;

struct Professors : BoostLab {
    void SetUp() override {
        BoostLab::SetUp();
        Build();
        Live();
    }
    // A press on the lab at a world point, through the main camera's ray.
    void TapWorld(Vec3 world) {
        // The camera sits at the origin and shows 10 world units on the 1920 pixels of the canvas.
        const float pixelsPerUnit = 1920.0f / 10.0f;
        engine->GetInput().Queue(Input::Phase::Down, {540 + world.x * pixelsPerUnit, 960 + world.y * pixelsPerUnit});
        engine->GetInput().Queue(Input::Phase::Up, {540 + world.x * pixelsPerUnit, 960 + world.y * pixelsPerUnit});
        Frames(1);
    }
};

TEST_F(Professors, AProfessorComesEvery120SecondsTubeAndGiftInTurn) {
    Run(119.9f);
    EXPECT_FALSE(tube->moveBool);
    Run(0.2f);
    EXPECT_TRUE(tube->moveBool);
    EXPECT_EQ(professors->turn, 1);
    Run(1.7f);  // walked in: tappable, window counting
    EXPECT_NEAR(tube->Object().WorldPosition().x, 1.75f, 1e-4f);
    EXPECT_TRUE(tube->clickCountDownBool);
    EXPECT_TRUE(tube->clickBool);
    // The unclaimed window sends him out and the next professor 140 s later.
    Run(30.1f);
    EXPECT_FALSE(tube->clickCountDownBool);
    EXPECT_GT(professors->counter, 139.0f);
    EXPECT_LT(professors->counter, 140.0f);
    Run(141.6f);
    EXPECT_TRUE(gift->clickBool);
    EXPECT_EQ(professors->turn, 0);
    EXPECT_NEAR(tube->Object().WorldPosition().x, 4.0f, 1e-4f);
}

TEST_F(Professors, TheDiscountHalvesEveryPartPriceAndTheFirstEndRestoresIt) {
    SceneObject& head = *animals[0]->Child(0);
    Frames(1);
    const float full = Panel(head).nextCost;
    Pulses();
    tube->SetEvolvePurchaseToHalf();
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(professors->counter, 140.0f);
    EXPECT_EQ(tube->Multipletime, 60.0f);
    Frames(1);
    EXPECT_EQ(Panel(head).nextCost, full * 0.5f);
    EXPECT_TRUE(Panel(head).discountImage->ActiveSelf());
    // The gift shares the factor: the tube's end sets it back to 1 while the gift still runs.
    const float counter = professors->counter;
    gift->EnableBonuses();
    EXPECT_EQ(professors->counter, counter);  // a gift claim leaves the counter alone
    tube->Multipletime = 0.01f;
    Frames(2);
    EXPECT_EQ(tube->halfPurchase, 1.0f);
    EXPECT_TRUE(gift->enableBool);
    EXPECT_EQ(Panel(head).nextCost, full);
}

TEST_F(Professors, TheGiftStartsEveryBoostForItsSecondsAndEndsWithTheCycleAt140) {
    gift->EnableBonusesForSeconds(20);
    EXPECT_EQ(tapx3->Multipletime, 20.0f);
    EXPECT_EQ(autoTap->Multipletime, 20.0f);
    EXPECT_EQ(triple->Multipletime, 20.0f);
    EXPECT_EQ(tube->halfPurchase, 0.5f);
    EXPECT_TRUE(gift->spinBool);
    EXPECT_FALSE(arrival->counterBool);
    EXPECT_TRUE(tapx3->Object().ActiveSelf());
    professors->counter = 50;
    Run(20.05f);
    EXPECT_FALSE(gift->enableBool);
    EXPECT_FALSE(gift->TapBool);
    EXPECT_EQ(tube->halfPurchase, 1.0f);
    EXPECT_NEAR(professors->counter, 140.0f, 0.05f);
    // The tube's countdown ran on its own zero time meanwhile and changed nothing else.
    EXPECT_EQ(tube->Multipletime, 0.0f);
    EXPECT_FALSE(tube->extraTimeSprite->ActiveSelf());
}

TEST_F(Professors, TheGiftsPurchasesSkipAContainerUnderAnimalsContainer) {
    containers->name = "AnimalsContainer";
    animals[1]->SetActive(true);
    SceneObject& other = Ui(*canvas, "Elsewhere");
    SceneObject& moved = AddContainer(other, "Extra", 1);
    Configure(*moved.Child(0), 10, 1.5f, 1, 50);
    gift->character8Container = &moved;
    money->money = 100000;
    gift->EnableBonusesForSeconds(5);
    Run(1.0f);
    EXPECT_EQ(Product(*animals[0]->Child(0)).owned, 0);
    EXPECT_GT(Product(*moved.Child(0)).owned, 0);
}

TEST_F(Professors, TheSelectionScreenHoldsTheCycleAndHidesTheProfessorsAndTheClock) {
    professors->counter = 10;
    selectScreen->Child(0)->SetActive(true);
    Run(30.0f);
    EXPECT_EQ(professors->counter, 10.0f);
    EXPECT_FALSE(tube->Object().ActiveSelf());
    EXPECT_FALSE(gift->Object().ActiveSelf());
    EXPECT_FALSE(professors->Object().Child(2)->ActiveSelf());
    EXPECT_FALSE(clockBoost->Object().ActiveSelf());
    selectScreen->Child(0)->SetActive(false);
    Run(5.0f);
    EXPECT_TRUE(tube->Object().ActiveSelf());
    EXPECT_TRUE(clockBoost->Object().ActiveSelf());
    EXPECT_NEAR(professors->counter, 5.0f, 0.05f);
}

TEST_F(Professors, TheTenthClaimOfThePeriodGrantsTheGiftForThirtySeconds) {
    SceneObject& panelParent = Ui(*canvas, "ClaimsX10");
    SceneObject& panelObject = Ui(panelParent, "Panel");
    auto& x10 = panelObject.AddComponent<WatchingAdRewardX10>();
    x10.bar = &Ui(panelObject, "Bar").AddComponent<Image>();
    x10.watchingText = &Ui(panelObject, "Count").AddComponent<Text>();
    x10.target = &Ui(panelParent, "Target");
    x10.proffesorGiftButton = &gift->Object();
    // Added to a live scene: it wakes and starts in the next frame.
    store->SetInt("WatchingAd", 9);
    Frames(2);
    x10.IncreaseWatchingNumber();
    Run(3.0f);
    EXPECT_TRUE(gift->enableBool);
    EXPECT_GT(gift->Multipletime, 25.0f);
    EXPECT_GT(tapx3->Multipletime, 25.0f);
    EXPECT_EQ(store->GetInt("GiftBoostGiven", 0), 1);
}

TEST_F(Professors, TheClockArrives15SecondsAfterEachRequestAndStays20FromTheFirst) {
    clockBoost->setActiveBool = true;
    Run(5.0f);
    clockBoost->setActiveBool = true;
    Run(9.9f);
    EXPECT_FALSE(clockBoost->onScreenClickCountDownBool);
    Run(0.2f);
    EXPECT_TRUE(clockBoost->onScreenClickCountDownBool);
    EXPECT_TRUE(flight->IsEnabled());
    Run(19.7f);  // the second arrival fell within the visit and did not reset its timer
    EXPECT_TRUE(clockBoost->onScreenClickCountDownBool);
    Run(0.3f);
    EXPECT_FALSE(clockBoost->onScreenClickCountDownBool);
    EXPECT_FALSE(flight->IsEnabled());
    Run(2.6f);
    EXPECT_EQ(clockBoost->Object().WorldPosition(), clockBoost->startPos);
}

TEST_F(Professors, ClockTapsAlternateFreeAndBonusAndTheClaimPaysTheIncomeOfTheMoment) {
    int freeClaims = 0, bonusClaims = 0;
    clockBoost->freeButton->onClick.AddListener([&] { ++freeClaims; });
    clockBoost->button->onClick.AddListener([&] { ++bonusClaims; });
    clockBoost->setActiveBool = true;
    Run(15.1f);
    ASSERT_TRUE(clockBoost->onScreenClickCountDownBool);
    TapWorld(clockBoost->Object().WorldPosition());
    TapWorld(clockBoost->Object().WorldPosition());
    EXPECT_EQ(freeClaims, 1);
    EXPECT_EQ(bonusClaims, 1);
    EXPECT_EQ(clockBoost->counter, 0);
    income->SetEnabled(false);
    income->gains = 2;
    clockBoost->OpenPanel();
    EXPECT_EQ(clockBoost->panelGaineedText->text, "300.00");
    income->gains = 4;
    const float before = money->money;
    clockBoost->ClaimButtonClicked();
    EXPECT_EQ(money->money, before + 600.0f);
    EXPECT_FALSE(clockBoost->onScreenClickCountDownBool);
    EXPECT_EQ(clockBoost->onScreenclickCountDown, 20.0f);
}

TEST_F(Professors, TheClockHandsTurnTogetherForFiveSeconds) {
    clockBoost->setActiveBool = true;
    Run(15.1f + 2.0f + 5.1f);
    EXPECT_NEAR(flight->akrep->transform.localEulerAngles.y, -180.0f, 1e-3f);
    EXPECT_NEAR(flight->yelkovan->transform.localEulerAngles.y, 12 * 360.0f, 0.05f);
}

TEST_F(Professors, FreeBoostCounterBringsItsFreeButtonBackAfterFiveMinutes) {
    SceneObject& o = Ui(*canvas, "Instant");
    auto& counter = o.AddComponent<FreeBoostCounter>();
    counter.claimButton = &Ui(o, "Free");
    counter.claimButton->SetActive(false);
    counter.adButton = &Ui(o, "Bonus");
    Frames(2);
    Run(299.9f);
    EXPECT_FALSE(counter.claimButton->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(counter.claimButton->ActiveSelf());
    EXPECT_FALSE(counter.adButton->ActiveSelf());
    EXPECT_EQ(counter.counter, 300.0f);
    EXPECT_FALSE(counter.counterBool);
}

TEST_F(Professors, DelayedAnimationReplaysTenSecondsAfterEachFramesRequest) {
    SceneObject& o = Ui(*canvas, "Shiny");
    auto& player = o.AddComponent<AnimationPlayer>();
    player.SetController({{"Idle"}, {"Pulse"}});
    auto& replay = o.AddComponent<DelayAnimation>();
    replay.animator = &player;
    replay.animationName = "Pulse";
    Frames(2);
    EXPECT_EQ(player.CurrentState(0), "Pulse");
    player.Play("Idle");
    replay.SetAnimBool();
    replay.SetAnimBool();  // the same frame: one replay
    Run(9.9f);
    EXPECT_EQ(player.CurrentState(0), "Idle");
    Run(0.2f);
    EXPECT_EQ(player.CurrentState(0), "Pulse");
}

}  // namespace
}  // namespace hl
