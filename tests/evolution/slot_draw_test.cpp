// Choosing the next animal: the draw of a slot, the selection box, placement with the slot's cost
// records, and the saved animals put back at start.
#include <set>

#include "evolution/box_tutorial.h"
#include "evolution/scientist_script.h"
#include "platform/scene/input.h"
#include "slots_fixture.h"

namespace hl {
namespace {

// Walks one lab slot from the draw of an animal to its saved placement and back again at the next
// start. The slot number in manager->order picks the list and the cost table;
// SelectRandomBoxSelect leaves the drawn name in manager->random and returns a hidden box.
// Spinning both reels of that box ends in a confirmation, by itself or by the player, which moves
// the animal's container into the slot's panel and saves the slot number under the container's
// name. Tables and saved values have to be set before Build, since Build already puts saved
// animals back.
struct SlotDraw : testing::SlotsFixture {};

// The draw is random, so each slot is drawn six times and the name checked against a set. Slots 1,
// 3 and 6 share one list, slots 2, 5 and 7 another, and slots 4 and 8 have a single fixed animal.
TEST_F(SlotDraw, EachSlotDrawsFromItsList) {
    Build();
    struct Case {
        int slot;
        std::set<std::string> allowed;
    };
    const std::set<std::string> seven = {"CatContainer", "TigerContainer", "PandaContainer"};
    const std::set<std::string> six = {"DogContainer", "TurtleContainer", "FrogContainer"};
    for (const Case& c : {Case{1, seven}, Case{2, six}, Case{3, seven}, Case{4, {"FlamingoContainer"}},
                          Case{5, six}, Case{6, seven}, Case{7, six}, Case{8, {"HorseContainer"}}}) {
        for (int draw = 0; draw < 6; ++draw) {
            // The last draw is excluded from the next one, so it is cleared to leave the whole
            // list open again. Without this the single animal of slot 4 or 8 could be shut out by
            // its own earlier draw.
            manager->beforeAnimal.clear();
            manager->order = c.slot;
            SceneObject* box = manager->SelectRandomBoxSelect();
            ASSERT_NE(box, nullptr) << c.slot;
            EXPECT_TRUE(c.allowed.count(manager->random)) << c.slot << " drew " << manager->random;
            EXPECT_EQ(box->name, Short(manager->random) + "BoxSelectCanvas (Clone)");
            EXPECT_FALSE(box->ActiveSelf());
            // The clone hangs beside its template and stays hidden until it is opened.
            EXPECT_EQ(box->Parent(), manager->BoxTemplateOf(manager->random)->Parent());
        }
    }
}

// Two exclusions work together in slot 3: the cat is out because the store gives it slot 1, the
// tiger because it was drawn last. That leaves the panda in all ten passes.
TEST_F(SlotDraw, DrawSkipsPlacedAnimalsAndTheLastDraw) {
    store->SetInt("CatContainer", 1);
    Build();
    manager->order = 3;
    manager->beforeAnimal = "TigerContainer";
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(manager->SelectRandomBoxSelect(), nullptr);
        EXPECT_EQ(manager->random, "PandaContainer");
        // Set again in each pass so that the exclusion does not depend on what the draw itself
        // left here.
        manager->beforeAnimal = "TigerContainer";
    }
    // With the panda the last draw too nothing is left: no box, and no endless draw.
    manager->beforeAnimal = "PandaContainer";
    manager->sevenPartAnimalsList = {"TigerContainer", "PandaContainer"};
    // The tiger is still in the list, so its saved slot alone must keep it out. An empty choice
    // has to be noticed before drawing, or a draw that retries until it finds a free animal would
    // not end.
    store->SetInt("TigerContainer", 6);
    EXPECT_FALSE(manager->CanDraw(3));
    EXPECT_EQ(manager->SelectRandomBoxSelect(), nullptr);
}

TEST_F(SlotDraw, ConfirmPlacesTheAnimalWithTheSlotsRecords) {
    // Tables are indexed from zero, so index 4 belongs to slot 5.
    tables[4] = "tables/flat.json";
    Build();
    manager->order = 5;
    manager->numberOfPurchaseAnimal = "SlotPanel5";
    manager->passedAnimalsList = {"FrogContainer"};
    manager->sixPartAnimalsList = {"DogContainer", "TurtleContainer"};
    manager->ConfirmAnimal("DogContainer");
    Step();

    EXPECT_EQ(store->GetInt("DogContainer", 0), 5);
    EXPECT_EQ(store->GetInt("SlotPanel5unlocked", 0), 1);
    // Confirming takes the dog out of the list and appends the passed frog behind the turtle, so a
    // skipped animal can be drawn again for a later slot.
    EXPECT_EQ(manager->sixPartAnimalsList, (std::vector<std::string>{"TurtleContainer", "FrogContainer"}));
    EXPECT_TRUE(manager->passedAnimalsList.empty());
    SceneObject& dog = *Container("DogContainer");
    SceneObject& holder = *SlotPanel(5).Child(1);
    EXPECT_EQ(dog.Parent(), &holder);
    EXPECT_EQ(SlotPanel(5).GetComponent<ScrollView>()->content.get(), &dog);
    EXPECT_EQ(dog.AnchoredPosition(), (Vec2{Container("CatContainer")->AnchoredPosition().x, -288.9f}));
    // The finish check is labelled with the slot number followed by "Order", not with the animal's
    // name.
    EXPECT_EQ(holder.GetComponent<CheckAllAnimalObjectIsFinish>()->animal, "5Order");
    EXPECT_EQ(tabs->Child(4)->Child(0)->GetComponent<Image>()->sprite, "sprite_Dog");
    // The records of slot 5's table, record i to part i.
    const float costs[] = {10, 100, 1000}, coefficients[] = {1, 1.5f, 1.25f}, revenues[] = {1, 5, 25};
    const int needs[] = {10, 20, 30};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Product(*dog.Child(i)).initialCost, costs[i]);
        EXPECT_EQ(Product(*dog.Child(i)).coefficient, coefficients[i]);
        EXPECT_EQ(Product(*dog.Child(i)).initialRevenue, revenues[i]);
        EXPECT_EQ(Panel(*dog.Child(i)).needToFinish, needs[i]);
    }
    // The parts woke after the records arrived: their start prices follow the table.
    EXPECT_EQ(Product(*dog.Child(1)).nextCost, 100 * std::pow(1.5f, -1.0f));
    // Three products are the dog's three parts; the parts of animals still in the stash must not
    // earn.
    EXPECT_EQ(income->productList.size(), 3u);
}

// A restart finds each animal's slot from the number saved under its container name, then applies
// that slot's table to the parts before their first price is worked out.
TEST_F(SlotDraw, SavedAnimalsComeBackToTheirSlotsAtStart) {
    tables[2] = "tables/flat.json";
    store->SetInt("TigerContainer", 3);
    store->SetInt("FlamingoContainer", 4);
    // The owned count of the second part, keyed by container name and then part name. It must be
    // there before Build, because the part's start price depends on it.
    store->SetInt("TigerContainerPart1", 4);
    Build();
    // Putting animals back into slots 3 and 4 must not leave either number behind as the current
    // slot.
    EXPECT_EQ(manager->order, 1);
    EXPECT_EQ(Container("TigerContainer")->Parent(), SlotPanel(3).Child(1));
    EXPECT_EQ(Container("FlamingoContainer")->Parent(), SlotPanel(4).Child(1));
    EXPECT_EQ(Container("CatContainer")->Parent(), stash);
    EXPECT_EQ(manager->sevenPartAnimalsList, (std::vector<std::string>{"CatContainer", "PandaContainer"}));
    EXPECT_EQ(Product(*Container("TigerContainer")->Child(0)).coefficient, 1.0f);
    // Slot 4 keeps the fixture's own table, so a coefficient of 2 beside the tiger's 1 shows that
    // records follow the slot.
    EXPECT_EQ(Product(*Container("FlamingoContainer")->Child(0)).coefficient, 2.0f);
    // Restart rule: 4 owned at 100 x 1.5^n shows 100 x 1.5^3 first.
    EXPECT_EQ(Product(*Container("TigerContainer")->Child(1)).nextCost, 100 * std::pow(1.5f, 3.0f));
    EXPECT_EQ(SlotPanel(3).Child(1)->GetComponent<CheckAllAnimalObjectIsFinish>()->animal, "3Order");
}

// Covers a saved slot out of range, an animal without a container, and a table that is too short
// or absent. Each must be refused before anything is saved, or the next start would try to restore
// a placement that never happened.
TEST_F(SlotDraw, BadInputPlacesNothingAndSavesNothing) {
    tables[1] = "tables/short.json";
    tables[6] = "tables/missing.json";
    store->SetInt("FrogContainer", 9);  // a slot the lab does not have
    Build();
    EXPECT_EQ(Container("FrogContainer")->Parent(), stash);

    manager->order = 1;
    manager->ConfirmAnimal("LionContainer");
    EXPECT_FALSE(store->HasKey("LionContainer"));
    EXPECT_FALSE(store->HasKey("SlotPanel1unlocked"));
    EXPECT_EQ(manager->ReturnAnimalsSelectCanvas("LionContainer"), nullptr);

    for (int slot : {2, 7}) {  // a short table, a missing table
        manager->order = slot;
        EXPECT_FALSE(manager->CanDraw(slot)) << slot;
        EXPECT_EQ(manager->SelectRandomBoxSelect(), nullptr) << slot;
        manager->ConfirmAnimal("DogContainer");
        EXPECT_EQ(store->GetInt("DogContainer", 0), 0) << slot;
        EXPECT_EQ(Container("DogContainer")->Parent(), stash) << slot;
    }
    Step();
}

// The saved number stays 1 although slot 3 is current. Overwriting it would move the cat to
// another slot at the next start.
TEST_F(SlotDraw, AnimalWithASlotIsNotPlacedTwice) {
    store->SetInt("CatContainer", 1);
    Build();
    manager->order = 3;
    manager->ConfirmAnimal("CatContainer");
    EXPECT_EQ(store->GetInt("CatContainer", 0), 1);
    EXPECT_EQ(Container("CatContainer")->Parent(), SlotPanel(1).Child(1));
}

struct SelectionBox : testing::SlotsFixture {};

TEST_F(SelectionBox, OpeningHidesTheGameAndClosingBringsItBack) {
    Build();
    SceneObject* box = OpenBoxFor(1);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_FALSE(Active().FindRoot("GameManager")->ActiveSelf());
    EXPECT_FALSE(labRoot->ActiveSelf());
    EXPECT_FALSE(money->IsEnabled());
    EXPECT_EQ(Selector(*box).numberText->text, "Spin for the mom");
}

TEST_F(SelectionBox, FirstSlotConfirmsItselfOnceBothReelsStop) {
    Build();
    SceneObject* box = OpenBoxFor(1);
    BoxSelector& box1 = Selector(*box);
    // The result is dropped on purpose: it clears the sounds made so far, so the next call returns
    // just the sound of the press.
    Sounds();
    box1.selectButton->Submit();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"luckywheelkesilmis"});
    // The button is locked while a reel runs, so a second press cannot start the other reel early;
    // it opens again once the first has stopped.
    EXPECT_FALSE(box1.selectButton->interactable);
    EXPECT_TRUE(box1.scrollListScript1->GetComponent<LoopList>()->IsEnabled());
    // The two runs bracket the stop: nothing is shown 4.4 seconds after the press, and the picture
    // is there by 4.6.
    Run(4.4f);
    EXPECT_FALSE(box1.catImage->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(box1.catImage->ActiveSelf());
    EXPECT_TRUE(box1.MomParticle->ActiveSelf());
    EXPECT_EQ(box1.selectTime, 1);
    EXPECT_TRUE(box1.selectButton->interactable);
    EXPECT_FALSE(box1.scrollList1->ActiveSelf());
    EXPECT_TRUE(box1.scrollList2->ActiveSelf());
    EXPECT_EQ(box1.numberText->text, "Spin for the dad");

    box1.selectButton->Submit();
    Run(4.6f);
    EXPECT_TRUE(box1.beeImage->ActiveSelf());
    // Both pictures are out but nothing is saved yet; the automatic confirmation follows within
    // the next second.
    EXPECT_EQ(store->GetInt("Scientist", 0), 0);
    Run(1.0f);
    EXPECT_EQ(store->GetInt("Scientist", 0), 1);
    EXPECT_EQ(store->GetInt(manager->random, 0), 1);
    EXPECT_EQ(store->GetInt("SlotPanel1unlocked", 0), 1);
    EXPECT_FALSE(box->ActiveSelf());
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_TRUE(money->IsEnabled());
    EXPECT_TRUE(labRoot->ActiveSelf());
}

TEST_F(SelectionBox, FixedAnimalSlotsConfirmThemselvesWithoutASkip) {
    for (int slot : {4, 8}) {
        // The test framework calls SetUp once per test, so it is called by hand here before the
        // lab is built for each slot.
        SetUp();
        Build();
        SceneObject* box = OpenBoxFor(slot);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->name, slot == 4 ? "FlamingoBoxSelectCanvas (Clone)" : "HorseBoxSelectCanvas (Clone)");
        SpinBoth(*box);
        // A single fixed animal leaves nothing to skip to, so the middle confirm button stands in
        // for the pair and the box confirms itself.
        EXPECT_FALSE(Selector(*box).selectNewAnimalButton->Object().ActiveSelf()) << slot;
        EXPECT_TRUE(Selector(*box).confirmAnimalButtonMiddle->Object().ActiveSelf()) << slot;
        EXPECT_EQ(store->GetInt(slot == 4 ? "FlamingoContainer" : "HorseContainer", 0), slot);
        EXPECT_FALSE(box->ActiveSelf());
    }
}

TEST_F(SelectionBox, SkippingInSlotFiveWithTwoLeft) {
    store->SetInt("DogContainer", 2);
    Build();
    ASSERT_EQ(manager->sixPartAnimalsList.size(), 2u);
    SceneObject* first = OpenBoxFor(5);
    // Copied now because the next draw overwrites manager->random.
    const std::string skipped = manager->random;
    SpinBoth(*first);
    BoxSelector& one = Selector(*first);
    EXPECT_TRUE(one.selectNewAnimalButton->Object().ActiveSelf());
    EXPECT_TRUE(one.confirmAnimalButton->Object().ActiveSelf());
    EXPECT_FALSE(one.selectButton->Object().ActiveSelf());
    // While a skip is on offer the box waits for the player, so the spins alone must save nothing.
    EXPECT_EQ(store->GetInt(skipped, 0), 0);

    one.selectNewAnimalButton->Submit();
    EXPECT_EQ(manager->passedAnimalsList, std::vector<std::string>{skipped});
    EXPECT_NE(manager->random, skipped);
    EXPECT_FALSE(first->ActiveSelf());
    Step();
    auto boxes = Active().ComponentsOfType<BoxSelector>(false);
    ASSERT_EQ(boxes.size(), 1u);
    SceneObject& second = *boxes[0]->Object().Parent();
    const std::string chosen = manager->random;
    SpinBoth(second);
    // One entry left: only the middle confirm, and it confirms itself.
    EXPECT_FALSE(Selector(second).selectNewAnimalButton->Object().ActiveSelf());
    EXPECT_TRUE(Selector(second).confirmAnimalButtonMiddle->Object().ActiveSelf());
    EXPECT_EQ(store->GetInt(chosen, 0), 5);
    // With the turtle skipped and the frog chosen, for example, the frog leaves the list and the
    // turtle returns to it from the passed list.
    EXPECT_EQ(manager->sixPartAnimalsList, std::vector<std::string>{skipped});
    EXPECT_TRUE(manager->passedAnimalsList.empty());
}

TEST_F(SelectionBox, PlayerConfirmsWhenASkipIsOffered) {
    Build();
    SceneObject* box = OpenBoxFor(2);
    SpinBoth(*box);
    const std::string chosen = manager->random;
    EXPECT_EQ(store->GetInt(chosen, 0), 0);
    Selector(*box).confirmAnimalButton->Submit();
    EXPECT_EQ(store->GetInt(chosen, 0), 2);
    EXPECT_EQ(store->GetInt("Scientist", 0), 1);
    // The button and the automatic confirmation can both reach this method, so a repeat must leave
    // the count as it is.
    Selector(*box).ConfirmAnimal();  // a second confirmation of the same box counts nothing
    EXPECT_EQ(store->GetInt("Scientist", 0), 1);
}

TEST_F(SelectionBox, ReelRunsDownAndSlowsToAStop) {
    Build();
    SceneObject& reel = Ui(*canvas, "Reel");
    auto& loop = reel.AddComponent<LoopList>();
    // Enabling the component is what starts the reel, so it is switched off for one frame and on
    // again to begin a new run.
    loop.SetEnabled(false);
    Step();
    loop.SetEnabled(true);
    EXPECT_EQ(loop.speed, 1250.0f);
    Step(0.1f);
    // The frame moves the reel at the speed it started with, 1250 x 0.1 = 125 downwards, and slows
    // it afterwards.
    EXPECT_FLOAT_EQ(reel.AnchoredPosition().y, -125.0f);
    EXPECT_FLOAT_EQ(loop.speed, 1000.0f);  // 1250 - 23.06, limited to 1000
    Run(10, 0.05f);
    EXPECT_LE(reel.AnchoredPosition().y, -2100.0f);
    // The speed has not run down to zero, so it is the distance covered that stops the reel, as
    // the unmoved position after one more frame confirms.
    EXPECT_GE(loop.speed, 5.0f);
    const float stopped = reel.AnchoredPosition().y;
    Step(0.1f);
    EXPECT_EQ(reel.AnchoredPosition().y, stopped);
}

TEST_F(SelectionBox, HandHintShowsInTheFirstSlotOnly) {
    Build();
    for (int order : {1, 3}) {
        manager->order = order;
        SceneObject& holder = Ui(*canvas, "Tutorial" + std::to_string(order));
        SceneObject& hand = holder.CreateChild("Hand");
        auto& tutorial = holder.AddComponent<BoxTutorial>();
        tutorial.hand = &hand;
        tutorial.randomSelectManager = manager;
        Step();
        EXPECT_EQ(hand.ActiveSelf(), order == 1);
        // The slot number matters at the start only: an explicit call shows the hand in slot 3 as
        // well.
        tutorial.OpenHand();
        EXPECT_TRUE(hand.ActiveSelf());
        tutorial.CloseHand();
        EXPECT_FALSE(hand.ActiveSelf());
    }
}

struct Scientist : testing::SlotsFixture {
    ScientistScript* script = nullptr;
    std::vector<SceneObject*> texts;
    // The scientist and its texts are made before Build, while the canvas and game manager can be
    // linked only after it has created them.
    void BuildWithScientist() {
        SceneObject& o = scene->CreateRoot("Scientist");
        script = &o.AddComponent<ScientistScript>();
        for (const char* name : {"Text1", "Text2", "Text3", "ClickText"}) texts.push_back(&o.CreateChild(name));
        texts[2]->SetActive(false);
        texts[3]->SetActive(false);
        script->text1 = texts[0];
        script->text2 = texts[1];
        script->text3 = texts[2];
        script->clickText = texts[3];
        Build();
        script->canvas = canvas;
        script->gameManager = Active().FindRoot("GameManager");
    }
    // Queues a press and release at one point, then runs two frames so that both have been handled
    // before a test looks at the result.
    void Press() {
        engine->GetInput().Queue(Input::Phase::Down, {540, 960});
        engine->GetInput().Queue(Input::Phase::Up, {540, 960});
        Step();
        Step();
    }
};

// The first press swaps the first text for the third and the click hint. The second puts the
// scientist away, turns income on and opens a box for slot 1.
TEST_F(Scientist, TwoPressesOpenTheFirstBox) {
    BuildWithScientist();
    Step();
    // CheckScientist ran at start: no animal yet, so no interface and no income.
    script->CheckScientist();
    EXPECT_FALSE(canvas->ActiveSelf());
    EXPECT_FALSE(income->IsEnabled());
    // A balance other than the 30 expected below, so the second press must itself change it.
    money->money = 5;
    Press();
    EXPECT_EQ(script->clickTime, 1);
    EXPECT_FALSE(texts[0]->ActiveSelf());
    EXPECT_TRUE(texts[2]->ActiveSelf());
    EXPECT_TRUE(texts[3]->ActiveSelf());
    Press();
    EXPECT_FALSE(script->Object().ActiveSelf());
    EXPECT_TRUE(income->IsEnabled());
    EXPECT_EQ(money->money, 30.0f);
    auto boxes = Active().ComponentsOfType<BoxSelector>(false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(manager->random == "CatContainer" || manager->random == "TigerContainer" ||
                manager->random == "PandaContainer");
}

// The saved count of confirmations decides at start whether the introduction runs; at 1 the
// scientist hides itself and the interface and income stay on.
TEST_F(Scientist, IntroductionDoesNotComeBackOnceAnAnimalIsConfirmed) {
    store->SetInt("Scientist", 1);
    BuildWithScientist();
    Step();
    EXPECT_FALSE(script->Object().ActiveSelf());
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_TRUE(income->IsEnabled());
}

}  // namespace
}  // namespace hl
