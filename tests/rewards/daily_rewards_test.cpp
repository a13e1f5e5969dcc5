// The daily calendar: when it opens and on which day, the claim that saves at once while the collect
// button pays, every day's prize plain and doubled, the return to day 1, and damaged saves.
#include "rewards_fixture.h"

namespace hl {
namespace {

// Runs the daily calendar in a test scene against a stored day and a stored moment. A test puts
// "Day" and "DailyIncomingTime" in the store first and then calls Build, whose first frame decides
// whether the panel opens and on which day. A claim button then moves the stored day and moment on
// and shows the prize; the collect button pays it and later the panel closes. The helpers read the
// state from the cells themselves, and SetUpKeepingStore followed by Build plays the next start of
// the game on the same saves.
struct Daily : testing::RewardsScene {
    DailyIncoming* daily = nullptr;

    void Build(bool switchedOn = true) {
        BuildEconomy();
        AddBoosts();
        daily = &AddDaily();
        // Set before the scene goes live, so a calendar that is off does not get even its first
        // frame.
        daily->SetEnabled(switchedOn);
        GoLive();
        Frames(1);
    }
    // Days count from 1 and children from 0, so day must be 1 to 7. In a cell, child 0 is the
    // highlight, child 1 the label and child 4 the claimed mark.
    SceneObject& Cell(int day) { return *daily->daysPanel->Child(static_cast<size_t>(day - 1)); }
    std::string Label(int day) { return Cell(day).Child(1)->GetComponent<Text>()->text; }
    bool Highlighted(int day) { return Cell(day).Child(0)->ActiveSelf(); }
    bool Claimed(int day) { return Cell(day).Child(4)->ActiveSelf(); }
    bool PanelShown() { return daily->dailyIncomingPanel->ActiveSelf(); }
    std::vector<int> ClaimedDays() {
        std::vector<int> days;
        for (int d = 1; d <= 7; ++d)
            if (Claimed(d)) days.push_back(d);
        return days;
    }
    // Submit must report that the press was taken, so this also checks that the button can be
    // pressed at that point.
    void Collect() { ASSERT_TRUE(daily->GetGiftButton->Submit()); }
};

TEST_F(Daily, TheVeryFirstOpeningShowsDayOneAndStoresItsMoment) {
    Build();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Label(1), "Today");
    EXPECT_TRUE(Highlighted(1));
    EXPECT_EQ(Label(2), "Day 2");
    EXPECT_TRUE(ClaimedDays().empty());
    // The moment was stored in the first frame and Build has let one frame of 1/60 second pass
    // since.
    EXPECT_EQ(store->GetString("DailyIncomingTime", ""), LocalStampAgo(1.0 / 60));
    EXPECT_EQ(store->GetInt("Day", 0), 0);  // not written: it reads as 1
}

// The time since the stored moment decides: under a day nothing, a day to two days the current day,
// more than two days day 1 again.
TEST_F(Daily, TheWindowOfTheStoredMoment) {
    // A today of 0 means that no cell is highlighted, as the loop below runs from 1 to 7.
    struct Case {
        double away;
        int storedDay;
        bool opens;
        int today;
        std::vector<int> claimed;
        int dayAfter;
    };
    // Both ends of the window belong to it: 86400 and 172800 seconds still open the stored day,
    // while one second less opens nothing and one second more goes back to day 1. That return is
    // also written to "Day", as the last column shows.
    const Case cases[] = {
        {86399, 3, false, 0, {}, 3},
        {86400, 3, true, 3, {1, 2}, 3},
        {100000, 5, true, 5, {1, 2, 3, 4}, 5},
        {172800, 3, true, 3, {1, 2}, 3},
        {172801, 3, true, 1, {}, 1},
        {3e7, 7, true, 1, {}, 1},
        {-60, 3, false, 0, {}, 3},   // the clock was set back before the moment
        {-1e6, 3, false, 0, {}, 3},  // a moment in the future opens nothing until it has passed
    };
    for (const Case& c : cases) {
        SetUp();
        store->SetInt("Day", c.storedDay);
        store->SetString("DailyIncomingTime", LocalStampAgo(c.away));
        // Kept as text, because the clock moves during Build and the same call afterwards would
        // give a later stamp.
        const std::string stored = store->GetString("DailyIncomingTime", "");
        Build();
        SCOPED_TRACE(c.away);
        EXPECT_EQ(PanelShown(), c.opens);
        for (int d = 1; d <= 7; ++d) {
            EXPECT_EQ(Highlighted(d), d == c.today) << d;
            // Checked both ways: today's cell must say "Today" and no other cell may.
            EXPECT_EQ(Label(d) == "Today", d == c.today) << d;
        }
        EXPECT_EQ(ClaimedDays(), c.claimed);
        EXPECT_EQ(store->GetInt("Day", 0), c.dayAfter);
        EXPECT_EQ(store->GetString("DailyIncomingTime", ""), stored);  // opening never moves it
    }
}

TEST_F(Daily, EveryDaysPrizePlainAndDoubled) {
    struct Case {
        int day;
        bool doubled;
        const char* picture;
        const char* count;
        const char* kind;
        int diamonds, spins;
        float tripleSeconds, giftSeconds;
    };
    // The doubled row of a day is twice its plain row in amount or in seconds: day 3 gives 120 or
    // 240 seconds, day 7 gives 20 or 40 diamonds.
    const Case cases[] = {
        {1, false, "Diamond", "+3", "Diamonds", 3, 0, 0, 0},
        {1, true, "Diamond", "+6", "Diamonds", 6, 0, 0, 0},
        {2, false, "Spin", "+2", "Spin", 0, 2, 0, 0},
        {2, true, "Spin", "+4", "Spin", 0, 4, 0, 0},
        {3, false, "X3", "x3 Multipilier", "For 120 Seconds", 0, 0, 120, 0},
        {3, true, "X3", "x3 Multipilier", "For 240 Seconds", 0, 0, 240, 0},
        {4, false, "Diamond", "+3", "Diamonds", 3, 0, 0, 0},
        {4, true, "Diamond", "+6", "Diamonds", 6, 0, 0, 0},
        {5, false, "Gift", "+30 Seconds", "For All Gifts", 0, 0, 0, 30},
        {5, true, "Gift", "+60 Seconds", "For All Gifts", 0, 0, 0, 60},
        {6, false, "Spin", "+3", "Spin", 0, 3, 0, 0},
        {6, true, "Spin", "+6", "Spin", 0, 6, 0, 0},
        {7, false, "Diamond", "+20", "Diamonds", 20, 0, 0, 0},
        {7, true, "Diamond", "+40", "Diamonds", 40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        store->SetInt("Day", c.day);
        // One spin is there already, so the payment must add to the count: day 2 plain ends at 1 +
        // 2 = 3.
        store->SetInt("Spin", 1);
        // 90000 seconds are 25 hours, inside the window of one to two days, so the stored day
        // opens unchanged.
        store->SetString("DailyIncomingTime", LocalStampAgo(90000));
        Build();
        SCOPED_TRACE(std::to_string(c.day) + (c.doubled ? " bonus" : " plain"));
        if (c.doubled) daily->AdClaimButtonClicked();
        else daily->ClaimButtonClicked();
        SceneObject& congrats = *daily->conguratulationsPanel;
        EXPECT_TRUE(congrats.ActiveSelf());
        for (const char* picture : {"Diamond", "Spin", "X3", "Gift"})
            EXPECT_EQ(congrats.Find(picture)->ActiveSelf(), std::string(picture) == c.picture) << picture;
        EXPECT_EQ(daily->prizeCounText->text, c.count);
        EXPECT_EQ(daily->prizeText->text, c.kind);
        // Nothing is paid before the collect button.
        EXPECT_EQ(diamond->numberOfDiamond, 0);
        EXPECT_EQ(store->GetInt("Spin", 0), 1);
        Collect();
        EXPECT_EQ(diamond->numberOfDiamond, c.diamonds);
        EXPECT_EQ(store->GetInt("Spin", 0), 1 + c.spins);
        // The list holds each start with its length, so a second start or a wrong length fails as
        // surely as a missing one.
        EXPECT_EQ(triple->starts, c.tripleSeconds ? std::vector<float>{c.tripleSeconds} : std::vector<float>{});
        EXPECT_EQ(professor->starts, c.giftSeconds ? std::vector<float>{c.giftSeconds} : std::vector<float>{});
        // The triple income stops its own offer countdown; the gift stops the professor cycle.
        EXPECT_EQ(tripleOffer->switches, c.tripleSeconds ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(cycle->counterBool, c.giftSeconds == 0);
        EXPECT_FALSE(congrats.ActiveSelf());
        // A second press cannot pay again, even sent by code.
        daily->GetGiftButton->onClick.Invoke();
        // Invoke goes straight to the event and not through the button, so these totals hold only
        // if the payment itself happens once.
        EXPECT_EQ(diamond->numberOfDiamond, c.diamonds);
        EXPECT_EQ(store->GetInt("Spin", 0), 1 + c.spins);
    }
}

TEST_F(Daily, TheClaimSavesAtOnceAndTheCollectButtonPays) {
    store->SetInt("Day", 4);
    store->SetString("DailyIncomingTime", LocalStampAgo(90000));
    Build();
    // Half a second passes before the claim, so its stamp can be told from the moment of the
    // opening.
    Frames(30);
    daily->ClaimButtonClicked();
    EXPECT_EQ(store->GetInt("Day", 0), 5);
    EXPECT_EQ(store->GetString("DailyIncomingTime", ""), LocalNow());
    // Both claim buttons are hidden after either is used.
    EXPECT_FALSE(daily->claimButton->Object().ActiveSelf());
    EXPECT_FALSE(daily->adButton->Object().ActiveSelf());
    Frames(60);
    Collect();
    EXPECT_EQ(diamond->numberOfDiamond, 3);
    // Opening on day 4 marks days 1 to 3; the fourth mark has come since.
    EXPECT_EQ(ClaimedDays(), (std::vector<int>{1, 2, 3, 4}));
    // The calendar closes a second later.
    Frames(55);
    // 55 frames are about 0.92 seconds, just short of the delay; the ten that follow bring it to
    // about 1.08.
    EXPECT_TRUE(PanelShown());
    Frames(10);
    EXPECT_FALSE(PanelShown());
}

TEST_F(Daily, LeavingBetweenTheClaimAndTheCollectLosesThatDaysPrize) {
    store->SetInt("Day", 1);
    store->SetString("DailyIncomingTime", LocalStampAgo(90000));
    Build();
    daily->ClaimButtonClicked();
    // The scene ends here; the next start a day later opens on day 2.
    clock->Advance(86400);
    SetUpKeepingStore();
    Build();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Highlighted(2));
    // Day 1 counts as claimed although nothing was paid, because the marks follow the stored day.
    EXPECT_EQ(ClaimedDays(), std::vector<int>{1});
    EXPECT_EQ(diamond->numberOfDiamond, 0);
}

TEST_F(Daily, AfterDaySevenTheCalendarStartsAgainAtDayOne) {
    store->SetInt("Day", 7);
    store->SetString("DailyIncomingTime", LocalStampAgo(90000));
    Build();
    EXPECT_EQ(ClaimedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    daily->ClaimButtonClicked();
    // 7 + 1 is not below 8, so the stored day returns to 1 at the claim, before the prize is
    // collected.
    EXPECT_EQ(store->GetInt("Day", 0), 1);
    Collect();
    EXPECT_EQ(diamond->numberOfDiamond, 20);
    // Every cell keeps its mark from the opening; the grant marks none more.
    EXPECT_EQ(ClaimedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    clock->Advance(86400);
    SetUpKeepingStore();
    Build();
    EXPECT_TRUE(Highlighted(1));
    EXPECT_TRUE(ClaimedDays().empty());
}

TEST_F(Daily, OffInTheSceneItOpensWhenTheOfflineClaimSwitchesItOn) {
    store->SetString("DailyIncomingTime", LocalStampAgo(90000));
    Build(/*switchedOn=*/false);
    Frames(10);
    EXPECT_FALSE(PanelShown());
    SwitchOnHook<SwitchedOnAfterOfflineClaim>(*canvas);
    Frames(1);
    EXPECT_TRUE(PanelShown());
    // No "Day" was stored, so it reads as 1.
    EXPECT_TRUE(Highlighted(1));
}

// A damaged stamp is handled like a missing one: the calendar opens at once and stores the present
// moment. The stored day survives, so day 3 is shown and not day 1. The stamps are plain text,
// digits with a letter after them, and a number too long for 64 bits.
TEST_F(Daily, DamagedStampsReadAsNone) {
    for (const char* stamp : {"not a stamp", "12x", "99999999999999999999999"}) {
        SetUp();
        store->SetInt("Day", 3);
        store->SetString("DailyIncomingTime", stamp);
        Build();
        SCOPED_TRACE(stamp);
        EXPECT_TRUE(PanelShown());
        EXPECT_TRUE(Highlighted(3));
        EXPECT_EQ(store->GetString("DailyIncomingTime", ""), LocalStampAgo(1.0 / 60));
    }
}

// A "Day" the calendar does not have highlights no cell, shows and binds no prize, and the claim moves
// it on as any other: + 1 while that stays below 8, else 1.
TEST_F(Daily, ADayOutsideTheCalendarPaysNothingAndMovesOn) {
    struct Case {
        int day;
        std::vector<int> claimed;
        int dayAfter;
    };
    // Marks go to the days below the stored one: none for 0 and all seven for 8. The claim turns
    // -3 into -2, but 8 into 1. The largest int must give 1 without the addition overflowing, and
    // the smallest, written as a subtraction because its digits alone do not fit an int, goes up
    // by one.
    const Case cases[] = {
        {0, {}, 1},
        {-3, {}, -2},
        {8, {1, 2, 3, 4, 5, 6, 7}, 1},
        {9, {1, 2, 3, 4, 5, 6, 7}, 1},
        {2147483647, {1, 2, 3, 4, 5, 6, 7}, 1},
        {-2147483647 - 1, {}, -2147483647},
    };
    for (bool doubled : {false, true})
        for (const Case& c : cases) {
            SetUp();
            store->SetInt("Day", c.day);
            store->SetString("DailyIncomingTime", LocalStampAgo(90000));
            std::vector<std::string> log;
            // Set before Build, so that lines logged at the opening are caught as well as those of
            // the claim.
            SetSceneDevLogHandler([&log](std::string_view line) { log.emplace_back(line); });
            Build();
            SCOPED_TRACE(std::to_string(c.day) + (doubled ? " bonus" : " plain"));
            EXPECT_TRUE(PanelShown());
            for (int d = 1; d <= 7; ++d) EXPECT_FALSE(Highlighted(d)) << d;
            EXPECT_EQ(ClaimedDays(), c.claimed);
            // The text the scene starts with, which the claim must leave as it is.
            const std::string countBefore = daily->prizeCounText->text;
            if (doubled) daily->AdClaimButtonClicked();
            else daily->ClaimButtonClicked();
            EXPECT_FALSE(daily->conguratulationsPanel->ActiveSelf());
            EXPECT_EQ(daily->prizeCounText->text, countBefore);
            // Sent by code since the panel with the button never opened; with no prize bound,
            // nothing may be paid.
            daily->GetGiftButton->onClick.Invoke();
            EXPECT_EQ(diamond->numberOfDiamond, 0);
            EXPECT_TRUE(triple->starts.empty());
            EXPECT_TRUE(professor->starts.empty());
            EXPECT_EQ(store->GetInt("Day", 0), c.dayAfter);
            EXPECT_FALSE(daily->claimButton->Object().ActiveSelf());
            EXPECT_FALSE(daily->adButton->Object().ActiveSelf());
            // Drops the lines that do not begin with "rewards: ", as rfind from position 0 can
            // match only at the start. One line must remain for the opening, the claim and the
            // press together, and it must name the key.
            std::erase_if(log, [](const std::string& l) { return l.rfind("rewards: ", 0) != 0; });
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("\"Day\""), std::string::npos);
            SetSceneDevLogHandler(nullptr);
        }
}

}  // namespace
}  // namespace hl
