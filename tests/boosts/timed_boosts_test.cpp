// The timed boosts: the triple income with its arrival timer, ceiling and end at 0.1 s, the triple
// tap and the auto tap of the boost cycle with their clock calls, badge and parking places, the
// auto-upgrade purchases, and the cycle itself.
#include "boost_fixture.h"

namespace hl {
namespace {

using testing::BoostLab;

struct TimedBoosts : BoostLab {
    void SetUp() override {
        BoostLab::SetUp();
        Build();
        Live();
    }
    Vec3 MultButtonAt() const { return triple->Object().WorldPosition(); }
};

TEST_F(TimedBoosts, TripleIncomeStacksClaimsAndCutsAtItsCeilingAtTheNextFrame) {
    triple->SetMultipilerToX3();
    triple->SetMultipilerToX3();
    triple->SetMultipilerToX3();
    // Each claim adds 120 s to what is left, so three give 360; the income factor stays at 3 and
    // does not multiply.
    EXPECT_EQ(triple->Multipletime, 360.0f);
    EXPECT_EQ(income->multipilier, 3.0f);
    EXPECT_TRUE(lab->Child(8)->ActiveSelf());
    EXPECT_FALSE(lab->Child(6)->ActiveSelf());
    // The time is set straight to just under the ceiling of 10000. The claim itself may pass it,
    // 9900 + 240 = 10140, and the next frame cuts it back.
    triple->Multipletime = 9900;
    triple->SetMultipilerToX3WithWheels(240);
    EXPECT_EQ(triple->Multipletime, 10140.0f);
    Frames(1);
    EXPECT_EQ(triple->Multipletime, 10000.0f);
}

TEST_F(TimedBoosts, TripleIncomeShowsMinutesAndSecondsAndEndsAtATenthOfASecond) {
    triple->SetMultipilerToX3WithWheels(3725.5f);
    Frames(1);
    // 3725.5 s is 1 h 2 min 5 s and a half. The text drops the hour and shows the remaining
    // minutes and seconds.
    EXPECT_EQ(triple->uıCountDownText->text, "02:05");
    triple->Multipletime = 0.13f;
    Frames(1);  // 0.1133 left: still running
    EXPECT_EQ(income->multipilier, 3.0f);
    Frames(1);  // 0.0967 left: over
    EXPECT_EQ(income->multipilier, 1.0f);
    // The 0.0967 s still left at the end is thrown away, so a later claim starts from exactly 0.
    EXPECT_EQ(triple->Multipletime, 0.0f);
    EXPECT_TRUE(lab->Child(6)->ActiveSelf());
    EXPECT_FALSE(lab->Child(8)->ActiveSelf());
    EXPECT_FALSE(triple->GetComponent<Button>()->IsEnabled());
    EXPECT_TRUE(arrival->counterBool);
}

TEST_F(TimedBoosts, TripleIncomeButtonFliesInAfterAMinuteAndGoesBackAfterItsWindow) {
    const Vec3 waiting = MultButtonAt();
    Run(59.5f);
    EXPECT_EQ(MultButtonAt(), waiting);
    EXPECT_FALSE(triple->clickCountDownBool);
    // On its way in the caption, wider than the button, is hidden: the screen's edge would cut it.
    Run(0.5f + 1.5f);
    EXPECT_NE(MultButtonAt(), waiting);
    EXPECT_NE(MultButtonAt(), arrival->target->WorldPosition());
    EXPECT_FALSE(triple->descriptionText->ActiveSelf());
    Run(1.7f);
    EXPECT_EQ(MultButtonAt(), arrival->target->WorldPosition());
    EXPECT_TRUE(triple->descriptionText->ActiveSelf());
    EXPECT_TRUE(triple->clickCountDownBool);
    EXPECT_TRUE(triple->GetComponent<Button>()->IsEnabled());
    Run(55.1f);
    EXPECT_EQ(MultButtonAt(), waiting);
    EXPECT_TRUE(arrival->counterBool);
    EXPECT_EQ(triple->countImage->fillAmount, 1.0f);
}

TEST_F(TimedBoosts, TripleTapClaimCallsTheClockOnlyForTheFirstClaimOfARun) {
    tapx3->Object().SetActive(true);
    Frames(1);
    // Reads off the pulses made so far, so that the next reading counts the claim's own pulse and
    // nothing earlier.
    Pulses();
    tapx3->SetMultipiliertox3();
    EXPECT_EQ(Pulses(), 1);
    EXPECT_TRUE(clockBoost->setActiveBool);
    EXPECT_EQ(tap->multipilier, 3);
    EXPECT_EQ(tapx3->Multipletime, 60.0f);
    // A claim sets the cycle's next wait to 60 s and holds it there: with countBool false the
    // count does not run while the boost does.
    EXPECT_EQ(cycle->count, 60.0f);
    EXPECT_FALSE(cycle->countBool);
    Frames(1);
    EXPECT_FALSE(clockBoost->setActiveBool);  // taken by the clock
    // Taken after the frame, since that frame has already used some of the 60 s. The second claim
    // must add a full 60 to what remains.
    const float left = tapx3->Multipletime;
    tapx3->SetMultipiliertox3();
    EXPECT_EQ(Pulses(), 1);
    EXPECT_FALSE(clockBoost->setActiveBool);
    EXPECT_EQ(tapx3->Multipletime, left + 60);
}

TEST_F(TimedBoosts, TripleTapEndsAtZeroSavesZeroAndTheNextClaimGivesExactlySixty) {
    tapx3->SetMultipiliertox3WithFloat(1);
    // A stale 55 is planted in the store, so the 0 read below must have been written when the
    // boost ended. The default of -1 would likewise reveal a missing entry.
    store->SetFloat("Tapx3MultTime", 55);
    Run(1.05f);
    EXPECT_EQ(tap->multipilier, 1);
    EXPECT_EQ(tapx3->Multipletime, 0.0f);
    EXPECT_EQ(store->GetFloat("Tapx3MultTime", -1), 0.0f);
    EXPECT_FALSE(tapx3->Object().ActiveSelf());
    EXPECT_TRUE(cycle->countBool);
    // A pause right after the end saves 0 for it.
    engine->SetPaused(true);
    EXPECT_EQ(store->GetFloat("Tapx3MultTime", -1), 0.0f);
    engine->SetPaused(false);
    // The end left exactly 0, so this claim gives 60 with no remainder. The auto tap differs: it
    // keeps its small negative rest.
    tapx3->SetMultipiliertox3WithFloat(60);
    EXPECT_EQ(tapx3->Multipletime, 60.0f);
}

TEST_F(TimedBoosts, TheBadgeShowsOncePerRunAtFifteenSecondsLeft) {
    tapx3->SetMultipiliertox3WithFloat(15.5f);
    // 15.5 - 0.4 leaves 15.1 s, still above the limit; the next 0.2 s bring it to 14.9 and the
    // badge appears.
    Run(0.4f);
    EXPECT_FALSE(tapx3->extraTimeSprite->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(tapx3->extraTimeSprite->ActiveSelf());
    EXPECT_EQ(tapx3->extraTimeSprite->GetComponent<AnimationPlayer>()->CurrentState(0), "ExtraTimeSpriteAnim");
    tapx3->SetMultipiliertox3WithFloat(5);  // a claim during the run hides it again
    EXPECT_FALSE(tapx3->extraTimeSprite->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(tapx3->extraTimeSprite->ActiveSelf());
    // The claim raised 14.9 to 19.9 s, so one frame and 5 s later about 14.88 s are left, below
    // the limit once more.
    Run(5.0f);  // and it shows again when the new time falls to 15 s
    EXPECT_TRUE(tapx3->extraTimeSprite->ActiveSelf());
}

TEST_F(TimedBoosts, AutoTapPressesTheTapButtonAndParksLeftWhileTheTripleTapShows) {
    autoTap->SetTaptoPerSecondWithFloat(10);
    tapx3->Object().SetActive(true);
    const float before = money->money;
    int taps = 0;
    // Counting through the button's own event shows that the auto tap really presses it. One press
    // every 0.2 s makes 5 in the second.
    tap->button->onClick.AddListener([&] { ++taps; });
    Run(1.0f);
    EXPECT_EQ(taps, 5);
    EXPECT_GE(money->money, before);
    auto* wander = autoTap->GetComponent<UIStrolling>();
    // The parking place is measured from the stroll's start position, 150 units to its left, so
    // both buttons can show without sharing a place.
    EXPECT_EQ(autoTap->Object().AnchoredPosition().x, wander->startPos.x - 150);
    tapx3->Object().SetActive(false);
    Frames(1);
    EXPECT_EQ(autoTap->Object().AnchoredPosition().x, wander->startPos.x);
}

TEST_F(TimedBoosts, AutoTapKeepsItsLastTimeBelowZeroAndTheNextClaimAddsToIt) {
    autoTap->SetTaptoPerSecondWithFloat(0.02f);
    // Two frames take 0.0333 s from 0.02 s and leave about -0.0133. This rest is kept, so the next
    // claim of 60 gives about 59.987 s.
    Frames(2);
    EXPECT_FALSE(autoTap->TapBool);
    EXPECT_LT(autoTap->Multipletime, 0.0f);
    EXPECT_EQ(cycle->count, 60.0f);
    const float last = autoTap->Multipletime;
    autoTap->Object().SetActive(true);
    autoTap->SetTaptoPerSecond();
    EXPECT_EQ(autoTap->Multipletime, last + 60);
    // Time below zero counts as no run in progress, so this claim calls the clock as a first claim
    // does.
    EXPECT_TRUE(clockBoost->setActiveBool);
}

TEST_F(TimedBoosts, ClosingARunningPanelOnlySlidesItAway) {
    tapx3->SetMultipiliertox3WithFloat(30);
    tapx3->OpenPanel();
    Run(0.6f);
    EXPECT_EQ(tapx3->panel->WorldPosition().x, tapx3->target->WorldPosition().x);
    tapx3->ClosePanel();
    // Unlike closing an unclaimed boost, which hides its button and releases the cycle, this
    // leaves both the button and the remaining time alone.
    Run(0.3f);
    EXPECT_FALSE(tapx3->panel->ActiveSelf());
    EXPECT_TRUE(tapx3->Object().ActiveSelf());
    EXPECT_GT(tapx3->Multipletime, 29.0f);
}

TEST_F(TimedBoosts, TheCycleShowsTheNextButtonAfterItsCountAndStandsStillWhileOneShows) {
    Run(74.9f);
    EXPECT_FALSE(tapx3->Object().ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(tapx3->Object().ActiveSelf());
    EXPECT_FALSE(cycle->countBool);
    // The count is set back to 75 as the button appears and then stands still, because countBool
    // is false.
    EXPECT_EQ(cycle->count, 75.0f);
    // Unclaimed, its 15 s window runs out: the button hides, the clock is called, the cycle runs.
    Run(15.1f);
    EXPECT_FALSE(tapx3->Object().ActiveSelf());
    EXPECT_TRUE(cycle->countBool);
    Run(75.1f);
    EXPECT_TRUE(autoTap->Object().ActiveSelf());
    EXPECT_EQ(cycle->turn, 0);
}

// What each wandering boost leaves in the cycle when its panel closes unclaimed, and at its end.
TEST_F(TimedBoosts, EachBoostReleasesTheCycleWithItsOwnCount) {
    // onClose and atEnd are the cycle counts expected after closing unclaimed and after running
    // out.
    struct Case {
        WanderingBoost* boost;
        std::function<void()> close;
        float onClose, atEnd;
    };
    const Case cases[] = {
        {tapx3, [&] { tapx3->ClosePanel(); }, 75, 5},  // at its end the count stays where it was
        {autoTap, [&] { autoTap->ClosePanel(); }, 60, 60},
        {autoUpgrade, [&] { autoUpgrade->ClosePanel(); }, 90, 90},
    };
    for (const Case& c : cases) {
        c.boost->Object().SetActive(true);
        // 5 is none of the counts a boost writes, so a result of 5 means that the count was left
        // alone, and 75, 60 or 90 that it was set.
        cycle->count = 5;
        cycle->countBool = false;
        c.close();
        EXPECT_EQ(cycle->count, c.onClose) << c.boost->TypeName();
        EXPECT_TRUE(cycle->countBool) << c.boost->TypeName();
        EXPECT_FALSE(c.boost->Object().ActiveSelf()) << c.boost->TypeName();

        c.boost->Object().SetActive(true);
        c.boost->StartForSeconds(0.01f);
        // Set after the start on purpose, because a claim may write the cycle's count itself, as
        // the triple tap's does. The 0.01 s given is shorter than a frame, so a single frame ends
        // the boost.
        cycle->count = 5;
        cycle->countBool = false;
        Frames(1);
        EXPECT_EQ(cycle->count, c.atEnd) << c.boost->TypeName();
        EXPECT_TRUE(cycle->countBool) << c.boost->TypeName();
        EXPECT_FALSE(c.boost->Object().ActiveSelf()) << c.boost->TypeName();
        // The click window is armed again at the end, ready for the button's next appearance.
        EXPECT_TRUE(c.boost->clickCountDownBool) << c.boost->TypeName();
    }
}

TEST_F(TimedBoosts, AutoUpgradeBuysOnlyAboveThePriceAndSpendsStoredTimeOnePurchaseAFrame) {
    SceneObject& head = *animals[0]->Child(0);
    autoUpgrade->StartForSeconds(30);
    money->money = Panel(head).nextCost;  // exactly the price: not enough for the boost
    Run(1.0f);
    EXPECT_EQ(Product(head).owned, 0);
    // Time goes on gathering in TapCount while nothing can be bought, here about 1 s.
    EXPECT_GT(autoUpgrade->TapCount, 0.99f);
    money->money = 100000;
    // A purchase costs 0.2 s of stored time, so 1 s pays for five, one in each frame. The five
    // frames add only 0.083 s, too little for a sixth at once.
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(Product(head).owned, frame);
    }
    Frames(1);  // the stored time is used up: back to one purchase every 0.2 s
    EXPECT_EQ(Product(head).owned, 5);
    Run(0.2f);
    EXPECT_EQ(Product(head).owned, 6);
}

TEST_F(TimedBoosts, AutoUpgradeLooksOnlyAtTheFirstQualifyingContainer) {
    // With 50 of each part owned there is nothing left to buy here, yet the container still
    // qualifies while it is visible. The search stops at it and does not move on to the second.
    for (int i = 0; i < 2; ++i) Product(*animals[0]->Child(static_cast<size_t>(i))).owned = 50;  // all finished
    animals[1]->SetActive(true);
    money->money = 100000;
    autoUpgrade->StartForSeconds(30);
    Run(1.0f);
    EXPECT_EQ(Product(*animals[1]->Child(0)).owned, 0);
    // With the first container hidden, the second is the first that qualifies.
    animals[0]->SetActive(false);
    Run(0.5f);
    EXPECT_GT(Product(*animals[1]->Child(0)).owned, 0);
}

// Each container sits in a holder of its slot panel; a container counts only when it and its slot panel
// are shown, the first one included, so the boost buys in the slot on screen.
TEST_F(TimedBoosts, AutoUpgradeBuysInTheSlotPanelThatIsShown) {
    struct Case {
        bool slot1Shown, container1Shown, slot2Shown;
        int boughtIn;  // 0 none, else the container's number
    };
    const Case cases[] = {
        {true, true, false, 1},
        {false, true, true, 2},   // the first slot's panel is hidden behind the second's
        {true, false, true, 2},
        {false, true, false, 0},  // no slot panel shown: nothing is pressed
        {true, true, true, 1},    // the order decides when both are shown
    };
    for (const Case& c : cases) {
        backend = std::make_shared<MemoryBackend>();  // each case from a fresh save
        SetUp();
        SceneObject* slots[2];
        for (int i = 0; i < 2; ++i) {
            slots[i] = &Ui(*canvas, "SlotPanel" + std::to_string(i + 1));
            SceneObject& holder = Ui(*slots[i], "Holder");
            animals[static_cast<size_t>(i)]->SetParent(&holder);
            animals[static_cast<size_t>(i)]->SetActive(true);
        }
        slots[0]->SetActive(c.slot1Shown);
        animals[0]->SetActive(c.container1Shown);
        slots[1]->SetActive(c.slot2Shown);
        money->money = 100000;
        autoUpgrade->StartForSeconds(30);
        Run(1.0f);
        SCOPED_TRACE(::testing::Message() << c.slot1Shown << c.container1Shown << c.slot2Shown);
        EXPECT_EQ(Product(*animals[0]->Child(0)).owned > 0, c.boughtIn == 1);
        EXPECT_EQ(Product(*animals[1]->Child(0)).owned > 0, c.boughtIn == 2);
        if (c.boughtIn == 0) {  // no press: the time waits
            EXPECT_GT(autoUpgrade->TapCount, 0.99f);
        }
    }
}

TEST_F(TimedBoosts, AWanderingButtonMovesOneUnitAFrameInsideItsAreaTowardsFarTargets) {
    tapx3->Object().SetActive(true);
    Frames(1);
    auto* wander = tapx3->GetComponent<UIStrolling>();
    EXPECT_EQ(wander->minX, -700.0f);
    EXPECT_EQ(wander->maxY, 700.0f);
    for (int i = 0; i < 600; ++i) {
        const Vec2 before = tapx3->Object().AnchoredPosition();
        // The target is read before the frame, so that a new one drawn during it can be noticed
        // afterwards.
        const Vec2 target{wander->randX, wander->randY};
        Frames(1);
        const Vec2 after = tapx3->Object().AnchoredPosition();
        // The step is one unit per frame whatever the frame's length, and it holds in the frame
        // that draws a new target too.
        EXPECT_NEAR(std::hypot(after.x - before.x, after.y - before.y), 1.0f, 1e-3f);
        if (wander->randX != target.x || wander->randY != target.y) {
            // A new target: drawn inside the area, at least 200 units away.
            EXPECT_GE(std::hypot(wander->randX - after.x, wander->randY - after.y), 200.0f);
            // Targets are random, so the test checks the bounds of the area, x from -700 to -200
            // and y from -200 to 700, and not fixed points.
            EXPECT_TRUE(wander->randX >= -700 && wander->randX <= -200 && wander->randY >= -200 && wander->randY <= 700);
        }
    }
}

}  // namespace
}  // namespace hl
