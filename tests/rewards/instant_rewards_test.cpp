// The instant rewards: the three DNA offers and their prices, the free claim and its timer, the badge
// that hides for a minute, the instant diamond button's limit and period, and the hidden grant.
#include "rewards_fixture.h"

namespace hl {
namespace {

// Tests call Build themselves rather than leaving it to SetUp, so a table test can run SetUp again
// for each row, and a test can prepare things before the scene goes live.
struct InstantDnaPanel : testing::RewardsScene {
    InstantDna* dna = nullptr;
    testing::CountdownProbe* freeTimer = nullptr;
    AnimationPlayer* animation = nullptr;

    void Build() {
        BuildEconomy();
        SceneObject& o = canvas->CreateChild("InstantDna");
        SceneObject& panel = o.CreateChild("Panel");
        // Panel and target differ in both x and y, so the slide test can tell that x is taken over
        // while y stays at 100.
        panel.transform.localPosition = {-900, 100, 0};
        SceneObject& target = o.CreateChild("Target");
        target.transform.localPosition = {0, -500, 0};
        dna = &o.AddComponent<InstantDna>();
        freeTimer = &o.AddComponent<testing::CountdownProbe>();
        animation = &o.AddComponent<AnimationPlayer>();
        dna->panel = &panel;
        dna->target = &target;
        dna->rewardText1 = &AddText(panel, "Offer1");
        dna->rewardText2 = &AddText(panel, "Offer2");
        dna->rewardText3 = &AddText(panel, "Offer3");
        dna->claimButton = &AddButton(panel, "ClaimButton").Object();
        dna->AdButton = &AddButton(panel, "AdButton").Object();
        dna->AdButton->SetActive(false);
        dna->freeText = &panel.CreateChild("FreeText");
        GoLive();
        Frames(1);
        // Zeroed after the first frame, so the tests can compare money with exact sums.
        money->money = 0;
    }
};

TEST_F(InstantDnaPanel, TheOffersShowAndPayTheirSecondsOfIncome) {
    Build();
    // At 2.5 a second the offers come to 2.5 x 150 = 375, 2.5 x 1000 = 2500 and 2.5 x 4000 =
    // 10000, which covers the plain form and the K form of the labels.
    income->gains = 2.5f;
    Frames(1);
    EXPECT_EQ(dna->rewardText1->text, "375.00");
    EXPECT_EQ(dna->rewardText2->text, "2.50K");
    EXPECT_EQ(dna->rewardText3->text, "10.00K");

    struct Case {
        const char* how;
        float seconds;
        int diamonds;
        bool paid;
        int diamondsAfter;
        // Compared with dna->diamond on the diamond rows only. A refused claim sets it too: with
        // 14 diamonds it still reads 15.
        int price;
    };
    const Case cases[] = {
        {"free", 150, 0, true, 0, 0},
        {"bonus", 150, 0, true, 0, 0},
        {"diamond", 1000, 15, true, 0, 15},
        {"diamond", 1000, 14, false, 14, 15},
        {"diamond", 4000, 40, true, 0, 40},
        {"diamond", 4000, 39, false, 39, 40},
        {"diamond", 999, 40, true, 0, 40},  // any amount but 1000 costs 40
    };
    for (const Case& c : cases) {
        // Each row gets a new scene, so Build has to follow at once to point the members at the
        // new objects before they are used.
        SetUp();
        Build();
        income->gains = 2.5f;
        diamond->numberOfDiamond = c.diamonds;
        // The panel must be showing beforehand, or the check that a paid claim hides it and a
        // refused one leaves it open would prove nothing.
        dna->panel->SetActive(true);
        // Takes away whatever pulses came earlier, so the count at the end of the row belongs to
        // this claim.
        engine->GetHaptics().TakePulses();
        const std::string how = c.how;
        if (how == "free") dna->AddMoney(c.seconds);
        else if (how == "bonus") dna->AddMoneyWithAds(c.seconds);
        else dna->AddWithDiamond(c.seconds);
        SCOPED_TRACE(how + " " + std::to_string(c.seconds) + " " + std::to_string(c.diamonds));
        EXPECT_EQ(money->money, c.paid ? 2.5f * c.seconds : 0.0f);
        EXPECT_EQ(diamond->numberOfDiamond, c.diamondsAfter);
        EXPECT_EQ(dna->panel->ActiveSelf(), !c.paid);
        if (how == "diamond") {
            EXPECT_EQ(dna->diamond, c.price);
        }
        // The bonus claim's button gives its own pulse; the others pulse here when they pay.
        EXPECT_EQ(engine->GetHaptics().TakePulses(), c.paid && how != "bonus" ? 1 : 0);
    }
}

TEST_F(InstantDnaPanel, WithNoIncomeEveryOfferPaysNothingAndTheDiamondOffersStillTakeTheirPrice) {
    Build();
    income->gains = 0;
    // Exactly the two prices together, 15 + 40, so the balance ends at 0 only if both are taken.
    diamond->numberOfDiamond = 55;
    dna->AddMoney(150);
    dna->AddMoneyWithAds(150);
    dna->AddWithDiamond(1000);
    dna->AddWithDiamond(4000);
    EXPECT_EQ(money->money, 0.0f);
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    Frames(1);
    EXPECT_EQ(dna->rewardText1->text, "0.00");
}

TEST_F(InstantDnaPanel, TheFreeClaimGivesWayToTheBonusClaimAndStartsItsTimer) {
    Build();
    dna->AddMoney(150);
    EXPECT_FALSE(dna->claimButton->ActiveSelf());
    EXPECT_TRUE(dna->AdButton->ActiveSelf());
    // Comparing the whole list also proves that the timer was switched once and not again.
    EXPECT_EQ(freeTimer->switches, std::vector<bool>{true});

    // The tutorial step chooses between the two.
    for (auto [step, free] : {std::pair{0, true}, {3, true}, {4, false}, {9, false}}) {
        // SetButtons goes by the stored step, not by the claim made above: step 0 brings the free
        // button back. The change falls between 3 and 4.
        store->SetInt("EvolutionTutorial", step);
        dna->SetButtons();
        EXPECT_EQ(dna->claimButton->ActiveSelf(), free) << step;
        EXPECT_EQ(dna->AdButton->ActiveSelf(), !free) << step;
    }
}

TEST_F(InstantDnaPanel, TheBadgeHidesForAMinuteAfterThePanelOpens) {
    Build();
    EXPECT_TRUE(dna->freeText->ActiveSelf());
    dna->OpenPanel();
    EXPECT_FALSE(dna->freeText->ActiveSelf());
    EXPECT_FALSE(animation->IsEnabled());
    // Gives the slide time to finish; the exact comparison of x below holds only once the panel
    // has arrived.
    Frames(20);
    // The panel keeps its height and takes the target's horizontal place.
    EXPECT_EQ(dna->panel->WorldPosition().x, dna->target->WorldPosition().x);
    EXPECT_EQ(dna->panel->WorldPosition().y, 100.0f);
    // The 20 frames already run are taken off, so this stops 59.5 s after opening. The 0.6 s that
    // follow lead to 60.1 s, just past the minute.
    Run(59.5f - 20 * kFrame);
    EXPECT_FALSE(dna->freeText->ActiveSelf());
    Run(0.6f);
    EXPECT_TRUE(dna->freeText->ActiveSelf());
    EXPECT_TRUE(animation->IsEnabled());
    EXPECT_FALSE(dna->freeTextCounterBool);

    // Closing slides the panel back before it is hidden, so both checks wait for the slide to end.
    dna->ClosePanel();
    Frames(20);
    EXPECT_FALSE(dna->panel->ActiveSelf());
    EXPECT_EQ(dna->panel->WorldPosition(), dna->panelStartPos);
}

// -------------------------------------------------------------------------------------------------

struct DiamondButton : testing::RewardsScene {
    InstantDiamond* button = nullptr;
    testing::ShineProbe* shine = nullptr;
    std::vector<Image*> images;
    std::vector<Text*> labels;

    void Build() {
        BuildEconomy();
        // This parent's name is part of the stored period's key, "LastTimeInstantDiamondHolder",
        // so renaming the object means changing the key in the tests.
        SceneObject& parent = canvas->CreateChild("InstantDiamondHolder");
        SceneObject& o = parent.CreateChild("InstantDiamond");
        o.hasRect = true;
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        // Children by position: 0 and 4 hold a label, 1 the shine with its stripe, every one an image.
        for (int i = 0; i < 5; ++i) {
            SceneObject& child = o.CreateChild("Child" + std::to_string(i));
            images.push_back(&child.AddComponent<Image>());
            if (i == 0 || i == 4) labels.push_back(&AddText(child, "Label"));
            if (i == 1) {
                shine = &child.AddComponent<testing::ShineProbe>();
                // It has to be the first child of child 1, because AllOn reaches it as
                // Child(1)->Child(0).
                child.CreateChild("Stripe");
            }
        }
        button = &o.AddComponent<InstantDiamond>();
        button->limitText = labels[0];
        button->freeText = &canvas->CreateChild("FreeText");
        GoLive();
        Frames(1);
    }
    // True only when every listed part is in the asked state. AllOn(false) is therefore not the
    // opposite of AllOn(true): a half-switched button fails both. The button's own Image is not in
    // the list.
    bool AllOn(bool on) {
        bool all = button->GetComponent<Button>()->interactable == on && shine->IsEnabled() == on &&
                   button->Object().Child(1)->Child(0)->ActiveSelf() == on;
        for (Image* i : images) all = all && i->IsEnabled() == on;
        for (Text* t : labels) all = all && t->IsEnabled() == on;
        return all;
    }
};

TEST_F(DiamondButton, FiveClaimsAPeriodThenTheButtonIsOff) {
    Build();
    EXPECT_EQ(button->limitText->text, "0 / 5");
    // The clock has moved on by one frame since the stamp was written, hence the kFrame.
    EXPECT_EQ(store->GetString("LastTimeInstantDiamondHolder", ""), UtcStampAgo(kFrame));
    for (int claim = 1; claim <= 5; ++claim) {
        // Checked before each claim, so the button must still be on with 4 of 5 used and go off
        // only after the fifth.
        EXPECT_TRUE(AllOn(true)) << claim;
        button->AddDiamond(20);
        Frames(1);
        EXPECT_EQ(button->limitText->text, std::to_string(claim) + " / 5");
    }
    EXPECT_EQ(diamond->numberOfDiamond, 100);
    EXPECT_EQ(store->GetInt("DiamondLimit", 0), 5);
    // Equal to DiamondLimit here, but this count outlives the period: the next test keeps it at 12
    // while the limit returns to 0.
    EXPECT_EQ(store->GetInt("InstantDiamondClickCount", 0), 5);
    EXPECT_TRUE(AllOn(false));
    EXPECT_FALSE(button->GetComponent<Button>()->Submit());
    // The period started at the first claim and is not stamped again.
    const std::string period = store->GetString("LastTimeInstantDiamondHolder", "");
    // Long enough for a stamp that was still being renewed to differ from the saved one.
    Run(5);
    EXPECT_EQ(store->GetString("LastTimeInstantDiamondHolder", ""), period);
    EXPECT_TRUE(AllOn(false));
}

TEST_F(DiamondButton, ThePeriodEndsAtTheFirstStartADayAfterItBegan) {
    struct Case {
        std::string stamp;  // "ago" for a UTC stamp `away` seconds back
        // Negative values put the stamp ahead of the clock. With -600 the elapsed time is below a
        // day, so the count stands. Rows with a literal stamp don't use it.
        double away;
        int countAfter;
    };
    const Case cases[] = {
        {"ago", 86399, 5}, {"ago", 86400, 0}, {"ago", 86400 * 9, 0}, {"ago", -600, 5},
        {"0", 0, 5},           // no period stored: the count stands
        {"garbage", 0, 0},     // unreadable: the period cannot be told, so it is over
    };
    for (const Case& c : cases) {
        SetUp();
        // Build appends to these lists. Without clearing, labels[0] would still be the previous
        // scene's label and AllOn would read objects of that scene.
        images.clear();
        labels.clear();
        store->SetInt("DiamondLimit", 5);
        store->SetInt("InstantDiamondClickCount", 12);
        // The stored values must be in place before Build, since the period is judged when the
        // button starts.
        store->SetString("LastTimeInstantDiamondHolder", c.stamp == "ago" ? UtcStampAgo(c.away) : c.stamp);
        Build();
        SCOPED_TRACE(c.stamp + " " + std::to_string(c.away));
        EXPECT_EQ(button->watchingAds, c.countAfter);
        EXPECT_EQ(store->GetInt("DiamondLimit", -1), c.countAfter);
        // Asks for fully on after a reset and fully off at 5, so a mixed state fails in either
        // case.
        EXPECT_EQ(AllOn(c.countAfter < 5), true);
        EXPECT_EQ(store->GetInt("InstantDiamondClickCount", 0), 12);
    }
}

TEST_F(DiamondButton, AClaimHidesTheBadgeForAMinute) {
    Build();
    button->AddDiamond(3);
    EXPECT_FALSE(button->freeText->ActiveSelf());
    // 59.9 s and then 0.2 s more put the two checks on either side of the minute.
    Run(59.9f);
    EXPECT_FALSE(button->freeText->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(button->freeText->ActiveSelf());
}

// -------------------------------------------------------------------------------------------------

struct HiddenGrant : testing::RewardsScene {
    EasterEggs* eggs = nullptr;
    void Build() {
        BuildEconomy();
        eggs = &canvas->CreateChild("Logo").AddComponent<EasterEggs>();
        GoLive();
        Frames(1);
    }
    // Taps `n` times, `gap` seconds apart.
    void Taps(int n, float gap) {
        // The wait comes after the tap, so tap n falls at (n - 1) x gap: the 21st is at 20 x 0.45
        // = 9 s in one row and 20 x 0.51 = 10.2 s in another.
        for (int i = 0; i < n; ++i) {
            eggs->ButtonClicked();
            Run(gap);
        }
    }
};

TEST_F(HiddenGrant, TwentyOneTapsWithinTenSeconds) {
    struct Case {
        int taps;
        float gap;
        int diamonds;
    };
    const Case cases[] = {
        {20, 0.1f, 0},
        {21, 0.1f, 1000},
        {21, 0.45f, 1000},  // the 21st at 9 s
        {21, 0.51f, 0},     // the window closes after 10 s, before the 21st
        {60, 0.1f, 2000},   // two windows of 21, then 18 taps that are not enough
    };
    for (const Case& c : cases) {
        SetUp();
        Build();
        Taps(c.taps, c.gap);
        // Longer than the 10 s window, so one left open by the last taps has closed before
        // counterBool is checked.
        Run(11);
        EXPECT_EQ(diamond->numberOfDiamond, c.diamonds) << c.taps << " " << c.gap;
        EXPECT_FALSE(eggs->counterBool);
    }
}

TEST_F(HiddenGrant, ALateTapStartsANewWindowAndTheWindowClosesOnlyAboveTenSeconds) {
    Build();
    // Too few taps to pay, which leaves a window open whose counter can be moved close to its end.
    Taps(15, 0.1f);
    // Open at exactly 10 s, closed after.
    eggs->counter = 10.0f - kFrame;
    // Brings the counter to 10 s, which is still open; the second frame takes it above.
    Frames(1);
    EXPECT_TRUE(eggs->counterBool);
    Frames(1);
    EXPECT_FALSE(eggs->counterBool);
    // This shows that the 15 old taps are dropped. The payout below could not, since 15 + 21 = 36
    // taps also hold just one full set of 21.
    EXPECT_EQ(eggs->clickTime, 0);
    // The next tap opens a new window, counted from one.
    Taps(21, 0.05f);
    EXPECT_EQ(diamond->numberOfDiamond, 1000);
}

}  // namespace
}  // namespace hl
