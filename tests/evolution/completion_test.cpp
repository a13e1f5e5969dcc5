// Completing animals: the watcher of a slot, the prize panel, the near-completion offer and the
// finished animal in its tube.
#include "evolution/animal_finish_panel.h"
#include "evolution/check_all_animal_object_is_finish.h"
#include "evolution/check_animal_is_finish.h"
#include "evolution/close_to_finish_animal_script.h"
#include "evolution/finish_animal.h"
#include "evolution_fixture.h"

namespace hl {
namespace {

// Builds one slot with a three-part animal, a prize panel and a near-completion offer, then drives
// them frame by frame. Parts reach their target through Own or the offer's button, the part panels
// notice it in their own frame, and the watcher counts the finished ones, writes the slot's flags
// and opens the prize panel. Tests preset the saved store before Build and read it back
// afterwards; the pointers are null until Build has run. The last test uses a bare fixture instead
// and checks a finished model in its tube.
struct Completion : testing::EvolutionFixture {
    SceneObject* slotPanel = nullptr;
    SceneObject* container = nullptr;
    CheckAllAnimalObjectIsFinish* watcher = nullptr;
    AnimalFinishPanel* prize = nullptr;
    SceneObject* collection = nullptr;
    CloseToFinishAnimalScript* offer = nullptr;
    FinishAnimal* finish = nullptr;

    // Slot 3 holding a three-part "CatContainer" that needs 10 of each part.
    void Build(int owned = 0) {
        // The counts are stored before the parts exist, under container name plus part name, so
        // the parts find them when they start.
        for (int i = 0; i < 3; ++i) store->SetInt("CatContainerPart" + std::to_string(i), owned);
        AddEconomy();
        AddLab();
        AddSelector();
        SceneObject& canvas = scene->CreateRoot("Canvas");
        // Child order matters: Lock is 0, Holder 1 and Completed 2, and a test reads the completed
        // mark as Child(2).
        slotPanel = &Ui(canvas, "SlotPanel3");
        Ui(*slotPanel, "Lock").SetActive(false);
        SceneObject& holder = Ui(*slotPanel, "Holder");
        Ui(*slotPanel, "Completed").SetActive(false);
        container = &AddContainer(holder, "CatContainer", 3);
        for (size_t i = 0; i < 3; ++i) Configure(*container->Child(i), 10, 1.5f, 1, 10);

        SceneObject& prizePanel = Ui(canvas, "AnimalFinishPanel");
        // Hidden before the scene goes live, so the panel starts in the frame after it is first
        // shown.
        prizePanel.SetActive(false);
        prize = &prizePanel.AddComponent<AnimalFinishPanel>();
        prize->panelClaimButton = &Ui(prizePanel, "Claim").AddComponent<Button>();
        prize->prizeDiamondText = &Ui(prizePanel, "Diamonds").AddComponent<Text>();
        prize->PrizeMultipilierText = &Ui(prizePanel, "Multiplier").AddComponent<Text>();
        collection = &Ui(canvas, "CollectionButton");
        collection->SetActive(false);

        watcher = &holder.AddComponent<CheckAllAnimalObjectIsFinish>();
        // Prefix of the slot's saved keys: the watcher writes 3Orderfinish and 3Orderpanel.
        watcher->animal = "3Order";
        watcher->panel = &prizePanel;
        watcher->prizeDiamond = 25;
        watcher->multipilier = 0.5f;
        watcher->collectionButton = collection;

        SceneObject& adPanel = Ui(canvas, "CompleteOfferPanel");
        adPanel.SetActive(false);
        SceneObject& adButton = Ui(adPanel, "AdCompleteButton");
        finish = &adButton.AddComponent<FinishAnimal>();
        finish->panel = &adPanel;
        offer = &container->AddComponent<CloseToFinishAnimalScript>();
        offer->animalPanel = container;
        offer->AdPanel = &adPanel;
        offer->adCompleteButton = &adButton;
        // GoLive moves the scene into the engine and leaves the fixture's scene pointer empty, so
        // later additions go through Active().
        GoLive();
        Step();
        Step();
    }
    // The count is the total to reach, not an amount to add: with 8 owned, asking for 10 passes 2
    // on. CalculateNextCost adds that to the owned count, saves it and reprices the part.
    void Own(int part, int count) {
        ProductClass& p = Product(*container->Child(static_cast<size_t>(part)));
        p.CalculateNextCost(count - p.owned);
    }
    // The watcher runs before the part panels under it, so it sees a finished part one frame later.
    void Frames() {
        Step();
        Step();
    }
    // Ends with the prize panel shown but not yet started; a test that reads its texts needs one
    // more step.
    void FinishAll() {
        for (int i = 0; i < 3; ++i) Own(i, 10);
        Frames();
    }
};

TEST_F(Completion, CompleteAnimalShowsItsPrizeOncePerSlot) {
    Build();
    Own(0, 10);
    Own(1, 10);
    Frames();
    EXPECT_EQ(watcher->count, 2);
    EXPECT_FALSE(prize->Object().ActiveSelf());
    EXPECT_EQ(store->GetInt("3Orderfinish", 0), 0);
    EXPECT_EQ(prize->addDiamond, 25);  // copied as soon as one part is finished

    Own(2, 10);
    Frames();
    EXPECT_EQ(watcher->count, 3);
    EXPECT_TRUE(prize->Object().ActiveSelf());
    EXPECT_TRUE(collection->ActiveSelf());
    EXPECT_TRUE(slotPanel->Child(2)->ActiveSelf());
    EXPECT_EQ(store->GetInt("3Orderfinish", 0), 1);
    EXPECT_EQ(store->GetInt("3Orderpanel", 0), 1);
    // Events takes the records out of the recorder, so the empty check at the end covers only what
    // was sent after this point.
    auto param = Events(kParamService);
    auto design = Events(kDesignService);
    ASSERT_EQ(param.size(), 1u);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_NE(param[0].ToJsonLine().find("3Order"), std::string::npos);
    EXPECT_NE(design[0].ToJsonLine().find("ANIMAL COMPLETED : 3Order"), std::string::npos);

    // Closed without claiming: later frames do not offer it again.
    prize->Object().SetActive(false);
    Step();
    Step();
    EXPECT_FALSE(prize->Object().ActiveSelf());
    EXPECT_TRUE(Events(kParamService).empty());
}

// The saved panel flag holds back the prize alone: with 10 of 10 stored for the three parts, the
// watcher still writes the finish flag and shows the collection button.
TEST_F(Completion, PanelAlreadyShownBeforeARestartIsNotShownAgain) {
    store->SetInt("3Orderpanel", 1);
    Build(10);
    Step();
    EXPECT_EQ(store->GetInt("3Orderfinish", 0), 1);
    EXPECT_TRUE(collection->ActiveSelf());
    EXPECT_FALSE(prize->Object().ActiveSelf());
}

TEST_F(Completion, ClaimsRaiseTheMultiplierAndPayDiamonds) {
    Build();
    FinishAll();
    Step();  // the panel shown in the last frame starts and shows its texts
    ASSERT_TRUE(prize->Object().ActiveSelf());
    EXPECT_EQ(prize->prizeDiamondText->text, "25");
    EXPECT_EQ(prize->PrizeMultipilierText->text, "Income multiplier\n1.00x -> 1.50x");
    prize->panelClaimButton->Submit();
    EXPECT_FALSE(prize->Object().ActiveSelf());
    EXPECT_EQ(diamond->numberOfDiamond, 25);
    EXPECT_EQ(store->GetFloat("AnimalCompletedMultipilier", 0), 1.5f);
    EXPECT_EQ(Pulses(), 1);

    // A second slot's prize: 1.5 -> 2.
    prize->Object().SetActive(true);
    // The reopened panel needs a frame to show the multiplier saved by the first claim.
    Step();
    EXPECT_EQ(prize->PrizeMultipilierText->text, "Income multiplier\n1.50x -> 2.00x");
    prize->panelClaimButton->Submit();
    EXPECT_EQ(store->GetFloat("AnimalCompletedMultipilier", 0), 2.0f);
    EXPECT_EQ(diamond->numberOfDiamond, 50);
}

// With 4 of 10 per part the animal stays unfinished, so no prize interferes and the multiplier
// changes only through the test's own write.
TEST_F(Completion, IncomeDoublesWhenTheMultiplierReachesTwo) {
    Build(4);
    Step();
    const float before = income->gains;
    // Without this check an income of 0 would pass the doubling test, since 0 x 2 is still 0.
    ASSERT_GT(before, 0.0f);
    store->SetFloat("AnimalCompletedMultipilier", 2);
    Step();
    EXPECT_EQ(income->gains, before * 2);
}

TEST_F(Completion, OfferComesAboveNinetyPercentOnly) {
    struct Case {
        int a, b, c;
        // The saved flag and the visible panel are checked separately, because a complete animal
        // sets the first without the second.
        bool offered;
        bool shown;
    };
    // 30 parts needed: 27 is exactly 90 %, 28 is 93 %. Found complete (30 at once from under 90 %),
    // the offer counts as made and is never shown.
    for (Case k : {Case{10, 10, 7, false, false}, Case{10, 10, 8, true, true}, Case{9, 9, 9, false, false},
                   Case{10, 10, 10, true, false}}) {
        // GoLive used up the previous scene, so each case makes a new engine and scene; Build then
        // writes the three counts back to 0.
        SetUp();
        Build();
        Own(0, k.a);
        Own(1, k.b);
        Own(2, k.c);
        Step();
        EXPECT_EQ(offer->AdPanel->ActiveSelf(), k.shown) << k.a + k.b + k.c << " " << offer->currentUpdate << "/" << offer->needFinish;
        EXPECT_EQ(store->GetInt("CatContainerCloseToComplete", 0), k.offered ? 1 : 0);
        if (k.shown) {
            EXPECT_EQ(finish->characterContainer.get(), container);
        }
    }
}

TEST_F(Completion, OfferIsMadeOnceEver) {
    Build();
    Own(0, 10);
    Own(1, 10);
    Own(2, 8);
    Step();
    finish->ClosePanel();
    EXPECT_FALSE(offer->AdPanel->ActiveSelf());
    Step();
    EXPECT_FALSE(offer->AdPanel->ActiveSelf());
}

TEST_F(Completion, ClaimedOfferFinishesEveryPartForFree) {
    Build();
    Own(0, 10);
    Own(1, 8);  // part 2 stays at 0: 18 of 30, no offer of its own
    Step();
    // Set after the step and compared before the next one, so income earned in a frame cannot blur
    // the check that the claim costs nothing.
    money->money = 5;
    const int xp = level->xpOfLevel;
    // Set by hand because 18 of 30 triggers no offer, which would otherwise hand the container to
    // the button.
    finish->characterContainer = container;
    finish->panel->SetActive(true);
    finish->ClickButton();
    EXPECT_FALSE(finish->panel->ActiveSelf());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("CatContainerPart" + std::to_string(i), -1), 10);
    EXPECT_EQ(money->money, 5.0f);
    EXPECT_EQ(level->xpOfLevel, xp);
    // The click saves the counts at once, but the part panels need this frame to mark themselves
    // finished, and the watcher needs the next one to open the prize.
    Step();
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Panel(*container->Child(i)).isFinish);
    Step();
    EXPECT_TRUE(prize->Object().ActiveSelf());
}

// Zero finished parts out of zero must not count as a complete animal.
TEST_F(Completion, EmptyContainerIsNeverComplete) {
    Build();
    SceneObject& empty = Ui(*Active().FindRoot("Canvas"), "Holder2");
    Ui(empty, "DogContainer");
    auto& other = empty.AddComponent<CheckAllAnimalObjectIsFinish>();
    other.animal = "5Order";
    Step();
    Step();
    EXPECT_EQ(store->GetInt("5Orderfinish", 0), 0);
}

struct TubeDisplay : testing::EvolutionFixture {};

TEST_F(TubeDisplay, FinishedAnimalShowsOnlyInARepairedTube) {
    SceneObject& room = scene->CreateRoot("Room");
    SceneObject& model = room.CreateChild("Model");
    SceneObject& tube = room.CreateChild("Tube");
    // The component sits on the room, not on the model it hides, so it keeps getting frames while
    // the model is inactive.
    auto& display = room.AddComponent<CheckAnimalIsFinish>();
    display.animal = &model;
    display.prefsName = "2Order";
    display.saglamTup = &tube;
    tube.SetActive(false);
    GoLive();
    struct Case {
        int finished;
        bool repaired, shown;
    };
    // The last case follows a shown model, so it also proves that the model is hidden again.
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}, Case{0, false, false}}) {
        store->SetInt("2Orderfinish", c.finished);
        tube.SetActive(c.repaired);
        Step();
        EXPECT_EQ(model.ActiveSelf(), c.shown) << c.finished << c.repaired;
    }
}

}  // namespace
}  // namespace hl
