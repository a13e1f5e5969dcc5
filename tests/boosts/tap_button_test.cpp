// The tap button: the DNA per tap in the game's 32-bit arithmetic, its label, and what one tap does.
#include "tap_scene.h"

#include "core/number_text.h"
#include "core/timed_boost.h"

namespace hl {
namespace {

// The pointers stay null until a test calls Build, or fills them itself when it needs a different
// scene.
struct Tap : testing::TapScene {
    TapButton* tap = nullptr;
    TapRewardSmall* small = nullptr;
    TapRewardBig* big = nullptr;

    // Everything is added before GoLive so that it wakes together; the frame after it lets the
    // button work out its first amount and label.
    void Build() {
        BuildEconomy();
        tap = &AddTapButton(*canvas);
        small = &AddPanel<TapRewardSmall>("ProgressTap500");
        big = &AddPanel<TapRewardBig>("ProgressTap1000");
        GoLive();
        Frames(1);
    }
    // AddTapButton leaves buttonText alone, so the button has to find its label itself; if it did
    // not, the comparison fails with readable text instead of a crash.
    std::string Label() const { return tap->buttonText ? tap->buttonText->text : "(no label)"; }
};

// The comparison is exact, so a change in the order or the precision of the arithmetic fails here.
// The pay grows faster than the parts: one part gives 5.01, ten give 51.009 and not 50.1.
TEST(DnaPerTap, FollowsTheGamesFloatArithmetic) {
    struct Case {
        int32_t parts;
        float upgrade;
        int32_t multiplier;
        float dna;   // the exact 32-bit result
        const char* shown;  // the same to 7 significant digits
    };
    // Added up in 32 bits, as the stored multiplier is. The last case is the 100-part amount times
    // 1.1 times 3: 610.578 x 3.3 = 2014.907.
    const float afterOneUpgrade = 1.0f + 0.1f;
    const Case cases[] = {
        {0, 1, 1, 0.0f, "0"},
        {1, 1, 1, 5.00999975f, "5.01"},
        {10, 1, 1, 51.0090332f, "51.00903"},
        {100, 1, 1, 610.57782f, "610.5778"},
        {1000, 1, 1, 36870.6172f, "36870.62"},
        {100, afterOneUpgrade, 3, 2014.90686f, "2014.907"},  // with the triple-tap boost
    };
    for (const Case& c : cases) {
        const float dna = TapButton::DnaPerTap(c.parts, c.upgrade, c.multiplier);
        EXPECT_EQ(dna, c.dna) << c.parts;
        EXPECT_EQ(GeneralText(dna), c.shown) << c.parts;
    }
}

TEST_F(Tap, LabelShowsTheDnaPerTapOfTheOwnedParts) {
    Build();
    EXPECT_EQ(Label(), "0.00 / Tap");
    part->owned = 100;
    Frames(1);
    // Despite its name, price holds the number of owned parts.
    EXPECT_EQ(tap->price, 100);
    EXPECT_EQ(Label(), "610.58 / Tap");
    store->SetFloat("UpgradeMultiplier", 1.0f + 0.1f);
    tap->multipilier = 3;
    Frames(1);
    // purchase keeps the unrounded amount; only the label shortens it, here from 2014.907 to
    // 2.01K.
    EXPECT_EQ(GeneralText(tap->purchase), "2014.907");
    EXPECT_EQ(Label(), "2.01K / Tap");
}

TEST_F(Tap, ATapWithNoPartOwnedPaysNothingButCountsAndReports) {
    Build();
    money->money = 30;
    // Submit goes through the UI button, so this also shows that the component hooked itself up to
    // it, which AddTapButton does not do.
    ASSERT_TRUE(tap->button->Submit());
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(store->GetInt("PressedTap", 0), 1);
    const auto design = Events("design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].body["eventId"], "TAP CLICKED");
    const auto param = Events("param");
    ASSERT_EQ(param.size(), 1u);
    EXPECT_EQ(param[0].body["name"], "TAP EVENT");
    EXPECT_EQ(tap->tapImage->GetComponent<AnimationPlayer>()->CurrentState(0), "TapImageAnim");
    // No pulse and no sound on a tap.
    EXPECT_EQ(engine->GetHaptics().TakePulses(), 0);
}

TEST_F(Tap, ATapPaysTheDnaOfTheLastFrameAndShowsItOnTheTapIcon) {
    Build();
    part->owned = 100;
    Frames(1);
    money->money = 1000;
    tap->ButtonClicked();
    EXPECT_EQ(money->money, 1000.0f + TapButton::DnaPerTap(100, 1, 1));
    // Parts bought since the last frame count from the next frame on.
    part->owned = 1000;
    // Pays 610.58 again, not the 36870.62 that 1000 parts are worth, because no frame has run in
    // between.
    tap->ButtonClicked();
    EXPECT_EQ(money->money, 1000.0f + 2 * TapButton::DnaPerTap(100, 1, 1));

    // One icon for each of the two taps. Each is a copy of the TapDna template, so its first child
    // is the amount text.
    ASSERT_EQ(iconPanel->ChildCount(), 2u);
    SceneObject* icon = iconPanel->Child(0);
    EXPECT_EQ(icon->Child(0)->GetComponent<Text>()->text, "610.58");
    EXPECT_NE(icon->GetComponent<TapLikeIconMovement>(), nullptr);
    // 62 frames are about 1.03 s, enough for both icons to finish.
    Frames(62);
    // Both icons are off the screen, kept hidden for the next taps.
    ASSERT_EQ(iconPanel->ChildCount(), 2u);
    EXPECT_FALSE(iconPanel->Child(0)->ActiveSelf());
    EXPECT_FALSE(iconPanel->Child(1)->ActiveSelf());
}

TEST_F(Tap, OneTapRaisesTheSharedTapCountByOne) {
    Build();
    for (int i = 0; i < 3; ++i) {
        tap->ButtonClicked();
        Frames(1);
    }
    // Two panels follow the same count; if each raised it as well, three taps would store more
    // than 3.
    EXPECT_EQ(store->GetInt("PressedTap", 0), 3);
    EXPECT_EQ(small->numberOfPressedTap, 3);
    EXPECT_EQ(big->numberOfPressedTap, 3);
}

// Build is not used because the third panel must be in place, under its hidden parent, before the
// scene goes live.
TEST_F(Tap, TapPanelsCountWhileHiddenButNotBeforeTheyHaveWoken) {
    BuildEconomy();
    tap = &AddTapButton(*canvas);
    TapRewardSmall& asleep = AddPanel<TapRewardSmall>("Unopened");
    asleep.Object().Parent()->SetActive(false);  // never shown, so it never wakes
    small = &AddPanel<TapRewardSmall>("ProgressTap500");
    big = &AddPanel<TapRewardBig>("ProgressTap1000");
    GoLive();
    Frames(1);
    // Hidden only after the first frame, so unlike the unopened panel this one has already woken
    // and goes on counting.
    small->Object().SetActive(false);
    for (int i = 0; i < 2; ++i) {
        tap->ButtonClicked();
        Frames(1);
    }
    EXPECT_EQ(small->numberOfPressedTap, 2);
    EXPECT_EQ(big->numberOfPressedTap, 2);
    EXPECT_EQ(asleep.numberOfPressedTap, 0);
}

// A boost with time left, as the triple-tap boost is after being restored.
class RunningBoost : public TimedBoost {
    HL_COMPONENT(RunningBoost)
    void StartForSeconds(float seconds) override { Multipletime += seconds; }
};

// The parameter is the boost's remaining time in seconds when the button starts.
struct TripleTapAtStart : testing::TapScene, ::testing::WithParamInterface<float> {};

TEST_P(TripleTapAtStart, KeepsTheMultiplierOnlyWhileTheBoostHasTimeLeft) {
    const float left = GetParam();
    BuildEconomy();
    TapButton& button = AddTapButton(*canvas);
    RunningBoost& boost = canvas->CreateChild("Tapx3").AddComponent<RunningBoost>();
    // The time, the reference and the multiplier must all be set before GoLive, since the button
    // decides at its start whether to keep the 3.
    boost.Multipletime = left;
    button.tapx3 = &boost;
    button.multipilier = 3;  // as the boost's restore sets it before the button starts
    GoLive();
    Frames(1);
    EXPECT_EQ(button.multipilier, left > 0 ? 3 : 1);
}

// 0.01 s is shorter than one frame, yet it still counts as time left; only 0 drops the multiplier
// to 1.
INSTANTIATE_TEST_SUITE_P(TimeLeft, TripleTapAtStart, ::testing::Values(0.0f, 0.01f, 12.5f));

TEST_F(Tap, ASecondTapButtonRemovesItsOwnObject) {
    BuildEconomy();
    TapButton& first = AddTapButton(*canvas);
    SceneObject& other = canvas->CreateChild("Other");
    // A Ref turns empty when its object is removed, where a plain pointer would be left dangling.
    Ref<TapButton> second(&AddTapButton(other));
    GoLive();
    Frames(1);
    EXPECT_EQ(TapButton::Instance.get(), &first);
    EXPECT_FALSE(second);
    // The whole child object is gone, not just its component, while the parent stays.
    EXPECT_EQ(other.ChildCount(), 0u);
}

}  // namespace
}  // namespace hl
