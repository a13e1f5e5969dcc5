// The lucky wheel: the daily free spins, the three ways to spin and what each costs, the turn that
// slows at a constant rate and where it stops, the twelve sectors and their prizes, and the texts.
#include "rewards_fixture.h"

namespace hl {
namespace {

// Scene with the wheel, its prize panel and the boosts that prizes can start. A test either spins
// through a button and waits in SpinToRest, or places the wheel with StopAt; both end with the
// pointer reading a sector and the selector showing its prize, which Claim then collects.
struct Wheel : testing::RewardsScene {
    LuckyWheel* wheel = nullptr;

    void Build() {
        BuildEconomy();
        AddBoosts();
        AddWheelPhrases();
        wheel = &AddWheel();
        GoLive();
        Frames(1);
    }
    // Returns a reference, so the tests can both read the wheel's angle in degrees and set it.
    float& Angle() { return wheel->wheel->transform.localEulerAngles.z; }
    // Runs frames until the wheel has stopped and the pointer has read the sector.
    int SpinToRest() {
        int frames = 0;
        // Two flags follow one another: rotateBool while the wheel turns, then isStoppped until
        // the sector has been read. Waiting on both covers the gap between them. The limit of 2000
        // frames keeps a wheel that does not come to rest from hanging the test; a full spin takes
        // about 250.
        while ((wheel->rotateBool || wheel->isStoppped) && frames < 2000) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // Rests the wheel at an angle, as a spin ending there does.
    void StopAt(float angle) {
        // The angle has to be in place before the flag is raised, since the flag is what lets the
        // sector be read in the following frames.
        Angle() = angle;
        wheel->isStoppped = true;
        Frames(3);
    }
    bool Shown(SceneObject* o) { return o->ActiveSelf(); }
    // Submit presses the button as a player would and fails if it cannot be pressed. ASSERT_TRUE
    // leaves just this helper on failure, so the calling test runs on.
    void Claim() { ASSERT_TRUE(selector->claimButton->Submit()); }
};

TEST_F(Wheel, FreeSpinsOnceADay) {
    struct Case {
        std::string stamp;  // "" for none stored
        double away;
        int spinsAfter;
        bool restamped;
    };
    const Case cases[] = {
        {"", 0, 0, true},               // the very first start stores the moment, no spins
        {"0", 0, 0, true},
        {"garbage", 0, 0, true},        // unreadable: as none
        {"ago", 86399, 1, false},
        {"ago", 86400, 3, true},
        {"ago", 86400 * 30, 3, true},   // one grant however many days have passed
        {"ago", -3600, 1, false},       // a moment in the future
    };
    for (const Case& c : cases) {
        SetUp();
        // A spin is stored just for the cases with a real stamp. There a grant of two turns 1 into
        // 3, so the test sees that spins are added to the stored count rather than replacing it.
        if (c.stamp == "ago") {
            store->SetInt("Spin", 1);
            store->SetString("SpinIncomingTime", LocalStampAgo(c.away));
        } else if (!c.stamp.empty()) {
            store->SetString("SpinIncomingTime", c.stamp);
        }
        const std::string before = store->GetString("SpinIncomingTime", "0");
        // Taken before Build because the start stamps the moment first and the frame after it
        // moves the clock on; read later, the text would be a frame too late.
        const std::string now = LocalNow();
        Build();
        SCOPED_TRACE(c.stamp + " " + std::to_string(c.away));
        EXPECT_EQ(store->GetInt("Spin", 0), c.spinsAfter);
        EXPECT_EQ(store->GetString("SpinIncomingTime", ""), c.restamped ? now : before);
        // The countdown runs to a day after the stored moment.
        const int64_t stored = ParseStamp(store->GetString("SpinIncomingTime", ""), *clock).ticks;
        // The stored text is parsed again after the start, so the same check holds whether the
        // moment was kept or renewed.
        EXPECT_EQ(wheel->nextDay, stored + kTicksPerDay);
    }
}

TEST_F(Wheel, TheButtonsFollowTheStoredSpins) {
    Build();
    // The list ends on 0 again, so the buttons must also switch back once the spins are used up.
    for (int spins : {0, 1, 4, 0}) {
        store->SetInt("Spin", spins);
        Frames(1);
        EXPECT_EQ(Shown(wheel->spinButton.get()), spins >= 1) << spins;
        EXPECT_EQ(Shown(wheel->adButton.get()), spins < 1) << spins;
        EXPECT_EQ(Shown(wheel->diamondButton.get()), spins < 1) << spins;
        EXPECT_EQ(wheel->spinButtonText->text, std::to_string(spins) + " Spin Left");
    }
}

TEST_F(Wheel, WhatEachSpinCosts) {
    struct Case {
        const char* how;
        int spins, diamonds;
        bool turns;
        int spinsAfter, diamondsAfter;
    };
    // The diamond spin costs 10, tried with 9, 10 and 25 diamonds. Stored spins are charged by the
    // plain button alone.
    const Case cases[] = {
        {"spin", 0, 50, false, 0, 50},
        {"spin", 1, 0, true, 0, 0},
        {"spin", 3, 0, true, 2, 0},
        {"diamond", 0, 9, false, 0, 9},
        {"diamond", 0, 10, true, 0, 0},
        {"diamond", 0, 25, true, 0, 15},
        {"ad", 0, 0, true, 0, 0},
        {"ad", 2, 0, true, 2, 0},  // a bonus spin leaves the stored ones alone
    };
    for (const Case& c : cases) {
        SetUp();
        store->SetInt("Spin", c.spins);
        Build();
        diamond->numberOfDiamond = c.diamonds;
        // Sounds and events from the start are taken out here, so that the checks below see what
        // this one spin caused.
        engine->Audio().TakePlayed();
        Events("param");
        Events("design");
        const std::string how = c.how;
        if (how == "spin") wheel->SpinButtonClicked();
        else if (how == "diamond") wheel->SpinButtonClickedWithDiamond();
        else wheel->SpinButtonClickedWithAd();
        SCOPED_TRACE(how + " " + std::to_string(c.spins) + " " + std::to_string(c.diamonds));
        EXPECT_EQ(wheel->rotateBool, c.turns);
        // The default of -1 would reveal a count that was not stored.
        EXPECT_EQ(store->GetInt("Spin", -1), c.spinsAfter);
        EXPECT_EQ(diamond->numberOfDiamond, c.diamondsAfter);
        EXPECT_EQ(engine->Audio().TakePlayed(), c.turns ? std::vector<std::string>{"luckywheel"} : std::vector<std::string>{});
        // While it turns no spin button can be pressed.
        for (SceneObject* b : {wheel->spinButton.get(), wheel->diamondButton.get(), wheel->adButton.get()})
            EXPECT_EQ(b->GetComponent<Button>()->interactable, !c.turns);
        const auto param = Events("param");
        const auto design = Events("design");
        // A paid diamond spin sends one event of each kind. The search for "INSTANT 10":"10"
        // includes the quotes, so the amount must be sent as a string and not as a number.
        if (how == "diamond" && c.turns) {
            ASSERT_EQ(param.size(), 1u);
            EXPECT_EQ(param[0].body.dump().find("INSTANT SPENT DIAMOND") != std::string::npos, true) << param[0].body.dump();
            EXPECT_NE(param[0].body.dump().find("\"INSTANT 10\":\"10\""), std::string::npos) << param[0].body.dump();
            ASSERT_EQ(design.size(), 1u);
            EXPECT_NE(design[0].body.dump().find("SPENT DIAMOND"), std::string::npos) << design[0].body.dump();
            EXPECT_NE(design[0].body.dump().find("10"), std::string::npos) << design[0].body.dump();
        } else {
            // Plain spins, bonus spins and refused diamond spins report nothing.
            EXPECT_TRUE(param.empty());
            EXPECT_TRUE(design.empty());
        }
    }
}

TEST_F(Wheel, NoSpinSoundWithTheSoundSettingOff) {
    // The setting silences the sound but must not hold back the spin itself, hence the check that
    // the wheel still turns.
    store->SetInt("soundSetting", 0);
    store->SetInt("Spin", 1);
    Build();
    engine->Audio().TakePlayed();
    wheel->SpinButtonClicked();
    EXPECT_TRUE(wheel->rotateBool);
    EXPECT_TRUE(engine->Audio().TakePlayed().empty());
}

TEST_F(Wheel, ASpinSlowsAtAConstantRateAndTheNextStartsWhereItStopped) {
    store->SetInt("Spin", 2);
    Build();
    // The starting angle is not fixed, so the test checks that it is a whole degree from 0 to 359
    // and measures everything else relative to it.
    const float start = Angle();
    EXPECT_EQ(start, std::floor(start));
    EXPECT_GE(start, 0);
    EXPECT_LT(start, 360);
    wheel->SpinButtonClicked();
    // 500 degrees per second, 120 less each second: a little over 4 1/6 seconds, 1041.7 degrees.
    double turned = 0;
    float last = Angle();
    int frames = 0;
    while (wheel->rotateBool) {
        Frames(1);
        ++frames;
        // Adding 360 before the remainder keeps the step positive when the angle passes zero: from
        // 355 to 3 is -352, which becomes 8. A frame turns the wheel by 8.33 degrees at most, so
        // no full turn can be missed.
        turned += std::fmod(Angle() - last + 360.0f, 360.0f);
        last = Angle();
    }
    EXPECT_EQ(frames, 250);  // 2 degrees per second less each frame of 1/60 s
    // The ideal distance is speed squared over twice the slowing, 250000 / 240 = 1041.7. Moving in
    // whole frames at the speed held before each slowing gives about 1045.8, which is why 5
    // degrees are allowed.
    EXPECT_NEAR(turned, 500.0 * 500.0 / 240.0, 5.0);
    // The speed is back at its full value once the wheel stops, ready for the next spin.
    EXPECT_EQ(wheel->rotateSpeed, 500.0f);
    const float stopped = Angle();
    // The remaining frames let the pointer read the sector; the wheel itself must not move during
    // them.
    SpinToRest();
    EXPECT_EQ(Angle(), stopped);
    EXPECT_TRUE(Shown(selector->conguratulationsPanel.get()));
    // The second spin turns on from there.
    wheel->SpinButtonClicked();
    Frames(1);
    // The first frame turns at the full 500 degrees per second, 8.33 degrees, because the slowing
    // is applied after the movement. At 498 the step would be 8.3 and miss the tolerance.
    EXPECT_NEAR(std::fmod(Angle() - stopped + 360.0f, 360.0f), 500.0f / 60.0f, 1e-3);
}

TEST_F(Wheel, EachSectorPaysItsPrize) {
    struct Case {
        int sector;
        const char* picture;
        const char* count;
        const char* kind;
        int diamonds, spins;
        float dna;  // seconds of income
        float triple, discount;
    };
    const Case cases[] = {
        {1, "Spin", "+2", "Free Spin", 0, 2, 0, 0, 0},
        {2, "Diamond", "+3", "Diamonds", 3, 0, 0, 0, 0},
        {3, "Dna", "+30sec", "Dna", 0, 0, 30, 0, 0},
        {4, "X3", "+60sec", "x3 Multiplier", 0, 0, 0, 60, 0},
        {5, "Discount", "+30sec", "%50 Discount", 0, 0, 0, 0, 30},
        {6, "Diamond", "+5", "Diamonds", 5, 0, 0, 0, 0},
        {7, "Dna", "+45sec", "Dna", 0, 0, 45, 0, 0},
        {8, "X3", "+30sec", "x3 Multiplier", 0, 0, 0, 30, 0},
        {9, "Discount", "+15sec", "%50 Discount", 0, 0, 0, 0, 15},
        {10, "Diamond", "+2", "Diamonds", 2, 0, 0, 0, 0},
        {11, "Dna", "+60sec", "Dna", 0, 0, 60, 0, 0},
        {12, "X3", "+30sec", "x3Multiplier", 0, 0, 0, 30, 0},
    };
    // 7.25 and its products with 30, 45 and 60 are exact in a float (217.5, 326.25 and 435), so
    // the payout can be compared without a tolerance.
    constexpr float kIncome = 7.25f;
    for (const Case& c : cases) {
        SetUp();
        store->SetInt("Spin", 1);
        Build();
        income->gains = kIncome;
        money->money = 0;
        // Sector n rests at (n - 1) * 30 degrees: sector 1 at 0, sector 12 at 330.
        StopAt(static_cast<float>((c.sector - 1) * 30));
        SCOPED_TRACE(c.sector);
        EXPECT_FALSE(wheel->isStoppped);
        SceneObject& panel = *selector->conguratulationsPanel;
        ASSERT_TRUE(panel.ActiveSelf());
        for (const char* picture : {"Diamond", "Spin", "X3", "Discount", "Dna"})
            EXPECT_EQ(panel.Find(picture)->ActiveSelf(), std::string(picture) == c.picture) << picture;
        EXPECT_EQ(selector->prizeCounText->text, c.count);
        EXPECT_EQ(selector->prizeText->text, c.kind);
        // The panel shows the prize first; the payment waits for the claim.
        EXPECT_EQ(diamond->numberOfDiamond, 0);
        Claim();
        EXPECT_EQ(diamond->numberOfDiamond, c.diamonds);
        // StopAt uses up no spin, so the one stored at the start is still there beside any that
        // were won.
        EXPECT_EQ(store->GetInt("Spin", 0), 1 + c.spins);
        EXPECT_EQ(money->money, kIncome * c.dna);
        EXPECT_EQ(triple->starts, c.triple ? std::vector<float>{c.triple} : std::vector<float>{});
        // The triple income switches its own offer off, while the discount stops the professor
        // cycle, checked two lines below.
        EXPECT_EQ(tripleOffer->switches, c.triple ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(professor->starts, c.discount ? std::vector<float>{c.discount} : std::vector<float>{});
        EXPECT_EQ(cycle->counterBool, c.discount == 0);
        // Paid once: the grant leaves the button with the payment.
        selector->claimButton->onClick.Invoke();
        EXPECT_EQ(diamond->numberOfDiamond, c.diamonds);
        EXPECT_EQ(store->GetInt("Spin", 0), 1 + c.spins);
    }
}

TEST_F(Wheel, OneStopPaysOnePrizeAndABorderAlwaysTheSameOne) {
    Build();
    // Sector 2 rests under the pointer; the prize waits on its panel.
    StopAt(30);
    EXPECT_EQ(selector->prizeCounText->text, "+3");
    // The player closes the panel without claiming and spins again onto sector 6: only that one is paid.
    selector->ClosePanel();
    StopAt(150);
    EXPECT_EQ(selector->prizeCounText->text, "+5");
    Claim();
    // The total is 5 and not 8: the three diamonds of the prize left unclaimed are gone.
    EXPECT_EQ(diamond->numberOfDiamond, 5);

    // Exactly between two sectors, again and again: one and the same prize.
    for (float border : {15.0f, 105.0f, 345.0f}) {
        // Borders lie 15 degrees past each rest angle. 345 is the one between sector 12 at 330 and
        // sector 1 at 0, where the angle wraps. Which neighbour wins is left open; it just has to
        // be the same one every time.
        std::string first;
        for (int i = 0; i < 3; ++i) {
            // Emptied before the stop, so a stop that shows no prize cannot pass with the text of
            // the one before.
            selector->prizeCounText->text.clear();
            StopAt(border);
            if (i == 0) first = selector->prizeCounText->text;
            EXPECT_FALSE(first.empty()) << border;
            EXPECT_EQ(selector->prizeCounText->text, first) << border;
        }
    }
    // Nearer to one side, that side pays.
    StopAt(44);
    // 44 is 14 degrees from sector 2 at 30 and 16 from sector 3 at 60; at 46 the distances are
    // reversed.
    EXPECT_EQ(selector->prizeCounText->text, "+3");
    StopAt(46);
    EXPECT_EQ(selector->prizeCounText->text, "+30sec");
}

TEST_F(Wheel, AStopOnAnAreaWithoutASectorNamePaysNothing) {
    Build();
    // All twelve areas are renamed, so whichever one the pointer finds has no valid number.
    for (int k = 1; k <= 12; ++k) wheel->wheel->Child(static_cast<size_t>(k - 1))->name = "Rim" + std::to_string(k);
    StopAt(0);
    // The stop still counts as handled, so the wheel does not stay waiting for a sector.
    EXPECT_FALSE(wheel->isStoppped);
    EXPECT_FALSE(selector->conguratulationsPanel->ActiveSelf());
    // Zero stands for no sector. A name has to be a plain number from 1 to 12, so the leading zero
    // in 01 rules it out as well.
    EXPECT_EQ(SectorNumber("Rim1"), 0);
    EXPECT_EQ(SectorNumber("01"), 0);
    EXPECT_EQ(SectorNumber("12"), 12);
    EXPECT_EQ(SectorNumber("13"), 0);
}

TEST_F(Wheel, TheCountdownToTheFreeSpins) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The text drops whole days, the sign and fractions of a second: 90061 s is a day and 3661 s
    // and reads 01:01:01, while -3725.5 s reads 01:02:05.
    const Case cases[] = {
        {0, "00:00:00"},       {59.9, "00:00:59"},   {3661, "01:01:01"},  {86399, "23:59:59"},
        {86400, "00:00:00"},   {90061, "01:01:01"},  {-1, "00:00:01"},    {-3725.5, "01:02:05"},
        {-86401, "00:00:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpanText(static_cast<int64_t>(c.seconds * kTicksPerSecond)), c.text) << c.seconds;

    Build();
    // Exactly a day at the first frame: the day itself is not shown.
    EXPECT_EQ(wheel->timeToGetSpin->text, "00:00:00");
    // One frame later slightly less than a day remains, and cutting off the fraction gives
    // 23:59:59.
    Frames(1);
    EXPECT_EQ(wheel->timeToGetSpin->text, "23:59:59");
    clock->Advance(3600);
    Frames(1);
    EXPECT_EQ(wheel->timeToGetSpin->text, "22:59:59");
}

TEST_F(Wheel, ANegativeSpinCountReadsAsNone) {
    store->SetInt("Spin", -4);
    std::vector<std::string> log;
    // Lines from elsewhere are filtered out by their prefix. The handler holds a reference to the
    // local log, so it has to be removed before the test returns.
    SetSceneDevLogHandler([&log](std::string_view line) {
        if (line.rfind("rewards: ", 0) == 0) log.emplace_back(line);
    });
    Build();
    Frames(10);
    EXPECT_EQ(wheel->spinButtonText->text, "0 Spin Left");
    EXPECT_TRUE(Shown(wheel->adButton.get()));
    wheel->SpinButtonClicked();
    EXPECT_FALSE(wheel->rotateBool);
    // One line in all, although the count was read over many frames and by the button press too.
    EXPECT_EQ(log.size(), 1u);
    // A prize of spins counts from 0.
    StopAt(0);
    Claim();
    // Sector 1 adds two spins to 0. Counted from the stored -4, the result would be -2.
    EXPECT_EQ(store->GetInt("Spin", 0), 2);
    SetSceneDevLogHandler(nullptr);
}

TEST_F(Wheel, ThePanelSlidesInAndOut) {
    Build();
    SceneObject& holder = *wheel->panel->Parent();
    // The holder is hidden first, so that its being visible afterwards is the work of OpenPanel.
    holder.SetActive(false);
    // Copied before the slide, to be compared with where the panel ends after closing.
    const Vec3 start = wheel->panelStartPos;
    wheel->OpenPanel();
    EXPECT_TRUE(holder.ActiveSelf());
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 1);
    Frames(20);
    EXPECT_EQ(wheel->panel->WorldPosition(), wheel->target->WorldPosition());
    wheel->ClosePanel();
    Frames(20);
    EXPECT_EQ(wheel->panel->WorldPosition(), start);
    EXPECT_FALSE(holder.ActiveSelf());
}

TEST_F(Wheel, TheSpinTextFollowsTheLanguage) {
    store->SetInt("Spin", 3);
    Build();
    EXPECT_EQ(wheel->spinButtonText->text, "3 Spin Left");
    // The phrase is added and the language changed while the scene is running, so the next frame
    // must pick up the new words without a rebuild.
    engine->Texts().Add("tr", "spin.left", "Çevirme Kaldı");
    ASSERT_TRUE(engine->Texts().SetLanguage("tr"));
    Frames(1);
    EXPECT_EQ(wheel->spinButtonText->text, "3 Çevirme Kaldı");
}

}  // namespace
}  // namespace hl
