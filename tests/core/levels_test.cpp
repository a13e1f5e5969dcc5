// Levels and experience: the bar, the caption, the two level-up panels by parity, their claims, and the
// level-up button's gain panel.
#include "core/diamond.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/level_script.h"
#include "core/level_up_intro.h"
#include "core/money.h"
#include "economy_fixture.h"
#include "platform/scene/animation.h"

namespace hl {
namespace {

// LevelScript is driven along its two ways to level up. Points fill the bar to 350, which opens a
// diamond panel on odd levels and a DNA panel on even ones; the claim then pays, raises the level
// and empties the bar. The level-up button instead raises the level at the press and opens a gain
// panel, whose claim only pays. LevelUpIntro, added on request, decides whether a first run shows
// the button in place of the bar. Saved levels and points go into the store before Build(), which
// also runs the first frame.
struct Levels : testing::EconomyFixture {
    LevelScript* levels = nullptr;
    GainIncoming* income = nullptr;
    Money* money = nullptr;
    Diamond* diamond = nullptr;
    SceneObject *diamondPanel = nullptr, *dnaPanel = nullptr, *gainPanel = nullptr;
    SceneObject *levelUpButton = nullptr, *hand = nullptr, *caption = nullptr;
    SceneObject *diamondMark = nullptr, *dnaMark = nullptr;
    AnimationPlayer *diamondAnim = nullptr, *dnaAnim = nullptr;
    Text *levelText = nullptr, *gainText = nullptr, *x10 = nullptr, *x50 = nullptr;
    Image* bar = nullptr;

    // Makes a child that starts inactive, so that finding it active later means the code under
    // test opened it.
    SceneObject& Hidden(SceneObject& parent, const std::string& name) {
        SceneObject& o = parent.CreateChild(name);
        o.SetActive(false);
        return o;
    }
    // Gives the icon an idle state beside the claim state, so CurrentState() can tell whether a
    // claim played its animation.
    AnimationPlayer& Icon(SceneObject& parent, const std::string& name, const std::string& claimState) {
        auto& player = parent.CreateChild(name).AddComponent<AnimationPlayer>();
        player.SetController({{"Idle", 0, "idle"}, {claimState, 0, claimState}});
        return player;
    }

    // Adds the "level" phrase before going live, because the first frame already writes the
    // caption. When this returns, the saved level and points have been read, and a full bar has
    // already opened its panel.
    void Build(bool withIntro = false) {
        SceneObject& manager = scene->CreateRoot("GameManager");
        manager.AddComponent<GameManager>();
        income = &manager.AddComponent<GainIncoming>();
        SceneObject& top = scene->CreateRoot("TopBar");
        money = &top.AddComponent<Money>();
        diamond = &top.AddComponent<Diamond>();
        diamondAnim = &Icon(top, "DiamondImage", "DiamondAnim");
        dnaAnim = &Icon(top, "DnaImage", "DnaImageAnim");
        SceneObject& barObject = scene->CreateRoot("LevelBar");
        barObject.AddComponent<Image>();
        levels = &barObject.AddComponent<LevelScript>();
        bar = &AddImage(barObject, "Fill");
        levelText = &AddText(barObject, "LevelText");
        SceneObject& popups = scene->CreateRoot("Popups");
        diamondPanel = &Hidden(popups, "LevelUpDiamondPanel");
        dnaPanel = &Hidden(popups, "LevelUpDNAPanel");
        x10 = &AddText(*dnaPanel, "X10");
        x50 = &AddText(*dnaPanel, "X50");
        gainPanel = &Hidden(popups, "LevelUpGainPanel");
        gainText = &AddText(*gainPanel, "GainText");
        diamondMark = &gainPanel->CreateChild("DiamondMark");
        dnaMark = &gainPanel->CreateChild("DnaMark");
        levelUpButton = &Hidden(popups, "LevelUpButton");
        // The button gets no click handler here: LevelScript binds its own at the start, which the
        // tests that call Submit() rely on.
        levelUpButton->AddComponent<Button>();
        hand = &Hidden(popups, "Hand");
        caption = &Hidden(popups, "Caption");
        levels->barImage = bar;
        levels->levelText = levelText;
        levels->levelUpButton = levelUpButton;
        levels->HandImage = hand;
        levels->HandImageText = caption;
        levels->levelUpGainPanel = gainPanel;
        levels->gainText = gainText;
        levels->diamondText = diamondMark;
        levels->dnaText = dnaMark;
        levels->diamondImage = &diamondAnim->Object();
        levels->dnaImage = &dnaAnim->Object();
        levels->levelUpDNAPanel = dnaPanel;
        levels->dnaX10Text = x10;
        levels->dnaX50Text = x50;
        levels->levelUpDiamondPanel = diamondPanel;
        if (withIntro) barObject.AddComponent<LevelUpIntro>().levelScript = levels;
        engine->Texts().Add("en", "level", "Level");
        GoLive();
        Step(1.0f / 60);
    }

    // Call it before Build(); once the component has started it works on its own fields and writes
    // them back over these keys.
    void StartAt(int level, int xp) {
        store->SetInt("Level", level);
        store->SetInt("xpOfLevel", xp);
    }
};

TEST_F(Levels, FreshInstallIsLevelOneWithAnEmptyBar) {
    Build();
    EXPECT_EQ(levels->level, 1);
    EXPECT_EQ(levels->xpOfLevel, 0);
    // The same 350 points finish a level in the later tests too, up to level 22, so the price does
    // not rise with the level.
    EXPECT_EQ(levels->needToFinishLevel, 350);
    EXPECT_EQ(levelText->text, "Level 1");
    EXPECT_EQ(bar->fillAmount, 0.0f);
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    EXPECT_EQ(store->GetInt("xpOfLevel", -1), 0);
}

TEST_F(Levels, PointsFillTheBarAndAreSaved) {
    Build();
    levels->AddXpToLevel(35);
    // 35 / 350 = 0.1. No frame runs in between: AddXpToLevel updates both the bar and the store
    // before it returns.
    EXPECT_EQ(bar->fillAmount, 0.1f);
    EXPECT_EQ(store->GetInt("xpOfLevel", 0), 35);
    EXPECT_FALSE(diamondPanel->ActiveSelf());
    EXPECT_FALSE(dnaPanel->ActiveSelf());
}

TEST_F(Levels, AFullBarOffersDiamondsOnOddLevelsAndDnaOnEvenOnes) {
    // What counts is the parity of the level being finished, before the claim raises it: filling
    // the bar on level 1 offers diamonds although the next level is 2. Levels of two digits follow
    // the same rule.
    const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {3, true}, {10, false}, {11, true}, {21, true}, {22, false}};
    for (const auto& [level, diamonds] : cases) {
        SCOPED_TRACE(level);
        SetUp();
        StartAt(level, 0);
        Build();
        levels->AddXpToLevel(350);
        EXPECT_EQ(diamondPanel->ActiveSelf(), diamonds);
        EXPECT_EQ(dnaPanel->ActiveSelf(), !diamonds);
    }
}

TEST_F(Levels, DiamondClaimsRaiseTheLevelAndEmptyTheBar) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        SetUp();
        // The bar is saved full and no points are added, so the panel has to come from the start
        // itself.
        StartAt(1, 350);
        Build();
        EXPECT_TRUE(diamondPanel->ActiveSelf());  // a full bar survives a restart
        bonus ? levels->AdDiamondPanelClicked() : levels->DiamondPanelClicked();
        // The bonus claim pays three times the plain one, 6 diamonds against 2; the level and the
        // bar change alike for both.
        EXPECT_EQ(diamond->numberOfDiamond, bonus ? 6 : 2);
        EXPECT_EQ(levels->level, 2);
        EXPECT_EQ(levels->xpOfLevel, 0);
        EXPECT_FALSE(diamondPanel->ActiveSelf());
        EXPECT_EQ(levelText->text, "Level 2");
        EXPECT_EQ(store->GetInt("Level", 0), 2);
        // Frame and not Step: the animation gets a hundredth of a second and the device clock
        // stays where it is.
        engine->Frame(0.01f);
        EXPECT_EQ(diamondAnim->CurrentState(), "DiamondAnim");
    }
}

TEST_F(Levels, DnaPanelShowsAndPaysMultiplesOfTheIncome) {
    StartAt(2, 0);
    Build();
    income->SetEnabled(false);  // keep gains as set
    // Set before the points are added, because the panel's texts are already filled in when
    // AddXpToLevel returns.
    income->gains = 7;
    levels->AddXpToLevel(350);
    ASSERT_TRUE(dnaPanel->ActiveSelf());
    EXPECT_EQ(x10->text, "70.00");
    EXPECT_EQ(x50->text, "350.00");
    levels->AdDNAPanelClicked();
    // The bonus claim pays the fifty-fold offer: 30 + 7 * 50 = 380.
    EXPECT_EQ(money->money, 380.0f);
    EXPECT_EQ(levels->level, 3);
    EXPECT_FALSE(dnaPanel->ActiveSelf());
    engine->Frame(0.01f);
    EXPECT_EQ(dnaAnim->CurrentState(), "DnaImageAnim");
}

TEST_F(Levels, WithNoIncomeTheDnaClaimPaysNothingButStillLevelsUp) {
    StartAt(2, 349);
    Build();
    // 349 + 1 lands exactly on 350, which already counts as full.
    levels->AddXpToLevel(1);
    EXPECT_EQ(x10->text, "0.00");
    EXPECT_EQ(x50->text, "0.00");
    // Ten or fifty times an income of 0 is 0. The level has to rise all the same, or a player
    // without income would be stuck behind a full bar.
    levels->DNAPanelClicked();
    EXPECT_EQ(money->money, 30.0f);
    EXPECT_EQ(levels->level, 3);
}

TEST_F(Levels, AHundredPartPurchaseAtThreeHundredPointsOverfillsUntilTheClaim) {
    StartAt(1, 300);
    Build();
    levels->AddXpToLevel(100);
    EXPECT_EQ(levels->xpOfLevel, 400);
    // 400 / 350 is about 1.14, but the fill stops at 1 while xpOfLevel keeps the real count.
    EXPECT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(diamondPanel->ActiveSelf());
    levels->AddXpToLevel(5);  // more points keep the panel up and stay on the bar
    EXPECT_EQ(levels->xpOfLevel, 405);
    levels->DiamondPanelClicked();
    // The 55 points above 350 are dropped and not carried into the next level.
    EXPECT_EQ(levels->xpOfLevel, 0);
    EXPECT_EQ(store->GetInt("xpOfLevel", -1), 0);
}

// The level before the press and what each claim pays; the currency that is not offered stays 0.
// With an income of 4, level 7 pays 5 * 4 = 20 DNA plainly and 10 * 4 = 40 with the bonus, so the
// bonus doubles DNA but triples diamonds, as with 2 and 6 at level 10.
struct GainCase {
    int level;
    const char* message;
    bool diamondMark;
    int plainDiamonds;
    float plainDna;
    int bonusDiamonds;
    float bonusDna;
};

TEST_F(Levels, LevelUpButtonAndItsGainPanel) {
    const GainCase cases[] = {
        {10, "You gain 2", true, 2, 0, 6, 0},
        {7, "You gain 5x \n Per Second", false, 0, 5 * 4.0f, 0, 10 * 4.0f},
        {4, "You gain 1", true, 1, 0, 3, 0},
    };
    for (const GainCase& c : cases) {
        for (bool bonus : {false, true}) {
            SCOPED_TRACE(std::to_string(c.level) + (bonus ? " bonus" : " plain"));
            SetUp();
            // The 120 points show that the press works on a part-filled bar and throws those
            // points away.
            StartAt(c.level, 120);
            Build();
            // An enabled component would recalculate `gains` from its empty part list, and the DNA
            // amounts below would be 0.
            income->SetEnabled(false);
            income->gains = 4;
            // Without the intro nothing shows the button, so the test does it by hand.
            levelUpButton->SetActive(true);
            ASSERT_TRUE(levelUpButton->GetComponent<Button>()->Submit());  // bound at start
            EXPECT_FALSE(levelUpButton->ActiveSelf());
            // The press raises the level, not the claim; a claim that raised it again would skip a
            // level.
            EXPECT_EQ(levels->level, c.level + 1);
            EXPECT_EQ(levels->xpOfLevel, 0);
            EXPECT_TRUE(gainPanel->ActiveSelf());
            EXPECT_EQ(gainText->text, c.message);
            EXPECT_EQ(diamondMark->ActiveSelf(), c.diamondMark);
            EXPECT_EQ(dnaMark->ActiveSelf(), !c.diamondMark);
            bonus ? levels->AdClaimButtonClicked() : levels->ClaimButtonClicked();
            EXPECT_EQ(diamond->numberOfDiamond, bonus ? c.bonusDiamonds : c.plainDiamonds);
            EXPECT_EQ(money->money, 30.0f + (bonus ? c.bonusDna : c.plainDna));
            EXPECT_EQ(levels->level, c.level + 1);  // the claim leaves the level as the press made it
            EXPECT_FALSE(gainPanel->ActiveSelf());
        }
    }
}

TEST_F(Levels, ClosingTheGainPanelPaysNothing) {
    StartAt(10, 0);
    Build();
    // Calls the level-up directly, without the button. It takes level 10 to 11 at once, so closing
    // the panel gives up the reward but not the level.
    levels->LevelFinishedClicked();
    levels->ClosePanel();
    EXPECT_FALSE(gainPanel->ActiveSelf());
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    EXPECT_EQ(levels->level, 11);
}

TEST_F(Levels, FirstRunShowsTheLevelUpButtonInsteadOfTheBar) {
    // A finished tutorial with neither level nor points saved is a first run, so the button shows
    // straight away.
    store->SetInt("EvolutionTutorial", LevelUpIntro::kTutorialDone);
    Build(/*withIntro=*/true);
    EXPECT_TRUE(levelUpButton->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_TRUE(caption->ActiveSelf());
    // The bar and its caption are hidden by disabling their components, so IsEnabled is asked here
    // and not ActiveSelf.
    EXPECT_FALSE(bar->IsEnabled());
    EXPECT_FALSE(levelText->IsEnabled());
    levelUpButton->GetComponent<Button>()->Submit();
    EXPECT_FALSE(levelUpButton->ActiveSelf());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(bar->IsEnabled());
    EXPECT_TRUE(levelText->IsEnabled());
    // This is the image on LevelScript's own object, separate from the fill checked above; it has
    // to be on again as well.
    EXPECT_TRUE(levels->GetComponent<Image>()->IsEnabled());
    EXPECT_EQ(levelText->text, "Level 2");
}

// A first run inside the tutorial keeps the bar, so the tutorial's step is the one goal on screen; the
// button takes the bar's place when the tutorial ends, unless the first level was finished meanwhile.
TEST_F(Levels, AFirstRunsButtonWaitsForTheTutorialsEnd) {
    const struct Case {
        const char* name;
        int xpMeanwhile;  // points bought during the tutorial
        bool claimed;     // the full bar's diamond panel claimed before the tutorial ends
        bool button;
    } cases[] = {
        {"a few purchases", 40, false, true},
        {"a bar one short of full", 349, false, true},
        {"the first level finished on the bar", 350, true, false},
        {"a full bar whose panel waits", 350, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Saved before Build(), so the intro meets an unfinished tutorial when it starts.
        store->SetInt("EvolutionTutorial", 2);
        Build(/*withIntro=*/true);
        EXPECT_FALSE(levelUpButton->ActiveSelf());
        EXPECT_FALSE(hand->ActiveSelf());
        EXPECT_TRUE(bar->IsEnabled());
        levels->AddXpToLevel(c.xpMeanwhile);
        // The claim makes it level 2 with 0 points, so an empty bar alone does not mean that the
        // first level is still open.
        if (c.claimed) levels->DiamondPanelClicked();
        // A frame inside the tutorial, to show that points or a claim do not bring the button
        // early.
        Step(1.0f / 60);
        EXPECT_FALSE(levelUpButton->ActiveSelf()) << "the button came before the tutorial's end";
        store->SetInt("EvolutionTutorial", LevelUpIntro::kTutorialDone);
        Step(1.0f / 60);
        // The button comes only while the level is 1 and the bar is below 350, as with 40 or 349
        // points. 350 claimed means level 2, and 350 unclaimed means a panel is already waiting;
        // both keep the bar, since the button would finish a level a second time.
        EXPECT_EQ(levelUpButton->ActiveSelf(), c.button);
        EXPECT_EQ(hand->ActiveSelf(), c.button);
        EXPECT_EQ(caption->ActiveSelf(), c.button);
        EXPECT_EQ(bar->IsEnabled(), !c.button);
    }
}

// A start inside the tutorial with points on the bar is no first run: the button never comes.
TEST_F(Levels, AStartInsideTheTutorialWithPointsKeepsTheBar) {
    store->SetInt("EvolutionTutorial", 1);
    // These 30 points are there at the start, whereas the 40 in the test above were earned after
    // it. So whether it is a first run is settled by what is saved when the intro starts.
    StartAt(1, 30);
    Build(/*withIntro=*/true);
    store->SetInt("EvolutionTutorial", LevelUpIntro::kTutorialDone);
    Step(1.0f / 60);
    EXPECT_FALSE(levelUpButton->ActiveSelf());
    EXPECT_TRUE(bar->IsEnabled());
}

TEST_F(Levels, LaterRunsKeepTheBar) {
    StartAt(3, 0);
    Build(/*withIntro=*/true);
    EXPECT_FALSE(levelUpButton->ActiveSelf());
    EXPECT_TRUE(bar->IsEnabled());
}

TEST_F(Levels, AKeyOfAnotherTypeReadsTheDefault) {
    store->SetString("Level", "nine");
    // The float is not cut to 200 points; a key of the wrong type counts as absent.
    store->SetFloat("xpOfLevel", 200.5f);
    Build();
    EXPECT_EQ(levels->level, 1);
    EXPECT_EQ(levels->xpOfLevel, 0);
    // The string has been replaced by an integer 1; the fallback 0 would show if it had not.
    EXPECT_EQ(store->GetInt("Level", 0), 1);
}

TEST_F(Levels, ASecondLevelHolderDestroysItsOwnObject) {
    Build();
    SceneObject& other = Active().CreateRoot("OtherBar");
    other.AddComponent<LevelScript>();
    Ref<SceneObject> ref(&other);
    // The newcomer is removed during this frame together with its whole object, and the first
    // holder stays the shared instance.
    Step(1.0f / 60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(LevelScript::Instance.get(), levels);
}

}  // namespace
}  // namespace hl
