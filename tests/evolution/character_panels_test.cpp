// Slot tabs and unlocking: opening a slot's panel, the lock and its two unlock buttons, the hand
// hint, the tab pictures, the lab animal with its screens, the slot displays.
#include "evolution/animal_switch.h"
#include "evolution/change_character_panel.h"
#include "evolution/check_money_for_hand_click_anim.h"
#include "evolution/set_active_animal.h"
#include "evolution/set_active_icon_images.h"
#include "evolution/set_character_button_image.h"
#include "evolution/unlock_character_button.h"
#include "evolution/unvisible_panels.h"
#include "slots_fixture.h"

namespace hl {
namespace {

// Adds to the eight slots what the tabs and locks need: a lock with two unlock buttons on each
// slot's panel and a panel switch on each tab, joined to the same selector.
struct CharacterPanels : testing::SlotsFixture {
    // Both lists are indexed from 0 while slots count from 1: tabPanels[2] and locks[2] belong to
    // slot 3.
    std::vector<ChangeCharacterPanel*> tabPanels;
    std::vector<UnlockCharacterButton*> locks;
    const Color white{1, 1, 1, 1}, chosen{1, 0.8f, 0.3f, 1}, green{0.3f, 1, 0.5f, 1};

    // A test that needs a slot unlocked from the start writes its key before this call, because
    // the frame at the end already runs the locks.
    void BuildPanels() {
        Build();
        for (int slot = 1; slot <= 8; ++slot) {
            SceneObject& panel = SlotPanel(slot);
            auto& lock = panel.AddComponent<UnlockCharacterButton>();
            // Child 0 of a slot's panel is the cover with the unlock buttons and child 1 the
            // content below it; the tests tell locked from unlocked by which of the two is active.
            SceneObject& overlay = *panel.Child(0);
            lock.button = &Ui(overlay, "MoneyButton").AddComponent<Button>();
            lock.button->Object().AddComponent<Image>();
            lock.diamondPurshaseButton = &Ui(overlay, "DiamondButton").AddComponent<Button>();
            lock.diamondPurshaseButton->Object().AddComponent<Image>();
            lock.buttonText = &Ui(overlay, "Price").AddComponent<Text>();
            lock.diamondButtonText = &Ui(overlay, "Diamonds").AddComponent<Text>();
            // Prices grow by slot: slot 2 costs 2400 or 10 diamonds, slot 3 costs 4800 or 20, and
            // slot 1 nothing.
            lock.needMoney = 2400.0f * static_cast<float>(slot - 1);
            lock.needDiamond = 10 * (slot - 1);
            // One selector is shared by the eight locks and the eight tabs, so several components
            // switch the same object on and off; the tests check who wins.
            lock.wholeSaleButton = &selector->Object();
            lock.colorGreen = green;
            lock.colorGrey = Color{0.6f, 0.6f, 0.6f, 1};
            locks.push_back(&lock);
            SceneObject& tab = *tabs->Child(static_cast<size_t>(slot - 1));
            tab.AddComponent<Image>();
            auto& change = tab.AddComponent<ChangeCharacterPanel>();
            change.Characters = characters;
            change.OpenCharacterPanel = &panel;
            change.wholeSaleButton = &selector->Object();
            // White is the tint of a closed slot's tab, the second colour that of the open one.
            change.color = white;
            change.color2 = chosen;
            change.colorGreen = green;
            change.order = slot;
            tabPanels.push_back(&change);
        }
        Step();
    }
    // The tint of the picture inside the tab, which tells whether the slot can be afforded. The
    // tab's own image is a separate one and tells which slot is open.
    Color PictureTint(int slot) { return tabs->Child(static_cast<size_t>(slot - 1))->Child(0)->GetComponent<Image>()->color; }
};

TEST_F(CharacterPanels, TabOpensItsSlotAndTintsTheRow) {
    BuildPanels();
    SceneObject& boost = Ui(*canvas, "BoostPanel");
    // Given to each tab, so that opening a slot also closes the boost panel.
    for (auto* tab : tabPanels) tab->boostPanel = &boost;
    tabPanels[2]->ChangePanel();
    EXPECT_EQ(manager->order, 3);
    // Goes through the eight panels, since opening one must close the one that was open before.
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(SlotPanel(slot).ActiveSelf(), slot == 3) << slot;
    EXPECT_FALSE(boost.ActiveSelf());
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(tabs->Child(static_cast<size_t>(slot - 1))->GetComponent<Image>()->color, slot == 3 ? chosen : white);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(CharacterPanels, MultiBuyShowsForUnlockedSlotsOnly) {
    // The key is the panel's name followed by "unlocked". Slot 1 is unlocked and slot 2 isn't, so
    // the two tabs show both sides.
    store->SetInt("SlotPanel1unlocked", 1);
    BuildPanels();
    tabPanels[1]->ChangePanel();
    Step();
    EXPECT_FALSE(SlotPanel(2).Child(1)->ActiveSelf());
    EXPECT_FALSE(selector->Object().ActiveSelf());  // the locked panel hides it every frame
    // Going back to the unlocked slot has to bring the selector back after the locked one hid it.
    tabPanels[0]->ChangePanel();
    Step();
    EXPECT_TRUE(selector->Object().ActiveSelf());
    EXPECT_TRUE(SlotPanel(1).Child(1)->ActiveSelf());
    EXPECT_FALSE(SlotPanel(1).Child(0)->ActiveSelf());
}

TEST_F(CharacterPanels, LockedSlotAffordableAtExactlyItsPrice) {
    // Slot 1 is unlocked to show below that its picture stays white even when there is money
    // enough.
    store->SetInt("SlotPanel1unlocked", 1);
    BuildPanels();
    tabPanels[1]->ChangePanel();
    // One short of slot 2's 2400: the button is grey, and pressing it takes nothing and reports
    // nothing.
    money->money = 2399;
    Step();
    EXPECT_EQ(PictureTint(2), white);
    EXPECT_EQ(locks[1]->button->GetComponent<Image>()->color, locks[1]->colorGrey);
    locks[1]->button->Submit();
    EXPECT_EQ(money->money, 2399.0f);
    EXPECT_TRUE(Events(kDesignService).empty());

    money->money = 2400;
    Step();
    EXPECT_EQ(PictureTint(2), green);
    EXPECT_EQ(PictureTint(1), white);  // unlocked: white, whatever the balance
    EXPECT_EQ(locks[1]->button->GetComponent<Image>()->color, green);
    EXPECT_EQ(locks[1]->buttonText->text, "2.40K");
    EXPECT_EQ(locks[1]->diamondButtonText->text, "10");
    locks[1]->button->Submit();
    EXPECT_EQ(money->money, 0.0f);
    // The manager keeps the name of the slot that was paid for, as the drawing of the animal still
    // has to finish before the slot is unlocked.
    EXPECT_EQ(manager->numberOfPurchaseAnimal, "SlotPanel2");
    auto events = Events(kDesignService);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].ToJsonLine().find("ANIMAL OPENED : SlotPanel2"), std::string::npos);
    // The payment opens exactly one box selector, where the animal is drawn.
    EXPECT_EQ(Active().ComponentsOfType<BoxSelector>(false).size(), 1u);
    // Paid but not confirmed: still locked.
    EXPECT_EQ(store->GetInt("SlotPanel2unlocked", 0), 0);
}

// The picture in the tab named "Button (4)" isn't tinted at all. Names count from 0, so that is
// slot 5, while slot 4 beside it turns green as usual.
TEST_F(CharacterPanels, TabFourKeepsItsTintWhenAffordable) {
    BuildPanels();
    tabs->Child(4)->name = "Button (4)";  // already so: slot 5's tab
    // A colour that none of the components use, so that a change to white or green would show.
    const Color before{0.2f, 0.4f, 0.6f, 1};
    tabs->Child(4)->Child(0)->GetComponent<Image>()->color = before;
    money->money = 1e9f;
    Step();
    EXPECT_EQ(PictureTint(5), before);
    EXPECT_EQ(PictureTint(4), green);
}

TEST_F(CharacterPanels, DiamondUnlockSendsBothEvents) {
    BuildPanels();
    // Slot 3 costs 10 x 2 = 20 diamonds, so 19 is the largest amount that must be refused.
    tabPanels[2]->ChangePanel();
    diamond->numberOfDiamond = 19;
    Step();
    // Called directly, so the refusal has to come from the method's own check of the balance and
    // not from the look of the button.
    locks[2]->DiamondClicked();
    EXPECT_EQ(diamond->numberOfDiamond, 19);
    EXPECT_TRUE(Events(kDesignService).empty());
    diamond->numberOfDiamond = 20;
    Step();
    EXPECT_EQ(locks[2]->diamondPurshaseButton->GetComponent<Image>()->color, green);
    locks[2]->DiamondClicked();
    EXPECT_EQ(diamond->numberOfDiamond, 0);
    auto events = Events(kDesignService);
    // The order counts: first the diamonds spent with their amount, then the animal opened.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].ToJsonLine().find("SPENT DIAMOND"), std::string::npos);
    EXPECT_NE(events[0].ToJsonLine().find("20"), std::string::npos);
    EXPECT_NE(events[1].ToJsonLine().find("ANIMAL OPENED : SlotPanel3"), std::string::npos);
    EXPECT_EQ(Pulses(), 2);  // the tab and the unlock
}

TEST_F(CharacterPanels, NoPriceIsTakenWhenTheSlotHasNothingToDraw) {
    BuildPanels();
    // With no animals left to draw, the unlock must stop before it takes the money. The balance
    // below is far above the price, so the empty list is the only reason left to refuse.
    manager->sixPartAnimalsList.clear();
    tabPanels[1]->ChangePanel();
    money->money = 1e6f;
    Step();
    locks[1]->MoneyClicked();
    EXPECT_EQ(money->money, 1e6f);
    EXPECT_TRUE(Events(kDesignService).empty());
}

TEST_F(CharacterPanels, UnlockedSlotShowsItsAnimalAndTheSelectorOnce) {
    BuildPanels();
    tabPanels[1]->ChangePanel();
    Step();
    ASSERT_TRUE(SlotPanel(2).Child(0)->ActiveSelf());
    // Writes the key as a confirmed animal would. The lock reads it in the next frame and changes
    // the panel without being told.
    store->SetInt("SlotPanel2unlocked", 1);
    Step();
    EXPECT_FALSE(SlotPanel(2).Child(0)->ActiveSelf());
    EXPECT_TRUE(SlotPanel(2).Child(1)->ActiveSelf());
    EXPECT_TRUE(selector->Object().ActiveSelf());
    // Remembers that the selector has been shown for this slot. Without it the lock would show the
    // selector again in the next frame and undo whoever hid it.
    EXPECT_TRUE(locks[1]->wholeSalebool);
    selector->Object().SetActive(false);  // hidden elsewhere: not shown again by the lock
    Step();
    EXPECT_FALSE(selector->Object().ActiveSelf());
}

// The hand shows only when three things hold together: enough money, the slot still locked, and
// its panel closed.
TEST_F(CharacterPanels, HandHintWhileAffordableLockedAndClosed) {
    BuildPanels();
    // The component sits on the holder and switches the child, so the holder itself stays active
    // while the hand is hidden.
    SceneObject& hintHolder = Ui(*tabs->Child(1), "HandHint");
    SceneObject& hand = hintHolder.CreateChild("Hand");
    auto& hint = hintHolder.AddComponent<CheckMoneyForHandClickAnim>();
    hint.panel = &SlotPanel(2);
    hint.unlockCharacterButton = locks[1];
    // Opens slot 1, so that slot 2, which the hint watches, begins closed.
    tabPanels[0]->ChangePanel();
    struct Case {
        float money;
        int unlocked;
        bool open, shown;
    };
    // In order: one short of the price, exactly the price, the price with the panel open, and
    // plenty of money with the slot unlocked. Only the second shows the hand.
    for (Case c : {Case{2399, 0, false, false}, Case{2400, 0, false, true}, Case{2400, 0, true, false},
                   Case{1e6f, 1, false, false}}) {
        money->money = c.money;
        store->SetInt("SlotPanel2unlocked", c.unlocked);
        // Sets the panel directly instead of pressing a tab, so each case fixes the three
        // conditions by itself.
        SlotPanel(2).SetActive(c.open);
        Step();
        EXPECT_EQ(hand.ActiveSelf(), c.shown) << c.money << " " << c.unlocked << " " << c.open;
    }
}

TEST_F(CharacterPanels, TabPictureOfAKnownAnimalChangesOnUnlock) {
    BuildPanels();
    SceneObject& picture = *tabs->Child(3)->Child(0);
    // Added to the picture, not to the tab: it changes the image of the object it sits on, and obj
    // tells it whose unlocking to wait for.
    auto& change = picture.AddComponent<SetCharacterButtonImage>();
    change.obj = &SlotPanel(4);
    change.sprite = "flamingo";
    Step();
    EXPECT_EQ(picture.GetComponent<Image>()->sprite, "animal_unknown");
    store->SetInt("SlotPanel4unlocked", 1);
    Step();
    EXPECT_EQ(picture.GetComponent<Image>()->sprite, "flamingo");
    // The size and scale change together with the sprite: 1024 x 0.2 gives a picture of about 205
    // units.
    EXPECT_EQ(picture.rect.size, (Vec2{1024, 1024}));
    EXPECT_EQ(picture.transform.localScale, (Vec3{0.2f, 0.2f, 1}));
}

TEST_F(CharacterPanels, UnvisiblePanelKeepsTheSelectorHidden) {
    // A lock on an open locked slot hides the selector as well. With the slots unlocked, only the
    // prize panel can be the cause here.
    for (int slot = 1; slot <= 8; ++slot) store->SetInt("SlotPanel" + std::to_string(slot) + "unlocked", 1);
    BuildPanels();
    SceneObject& panel = Ui(*canvas, "Prize");
    panel.AddComponent<UnvisiblePanels>().wholeSaleButton = &selector->Object();
    selector->Object().SetActive(true);
    Step();
    EXPECT_FALSE(selector->Object().ActiveSelf());
    panel.SetActive(false);
    // Shown again by hand after the panel is hidden; it stays visible because the inactive panel
    // no longer runs its frame.
    selector->Object().SetActive(true);
    Step();
    EXPECT_TRUE(selector->Object().ActiveSelf());
}

// Joins eight models and two screens to the switch under test; the tests place animals in slots
// and look at which model is active and which texture each screen shows.
struct LabAnimal : testing::SlotsFixture {
    AnimalSwitch* lab = nullptr;
    std::vector<SceneObject*> animals;
    SpriteRenderer *mom = nullptr, *dad = nullptr;

    void BuildLab() {
        Build();
        SceneObject& manager0 = *Active().FindRoot("GameManager");
        lab = &manager0.AddComponent<AnimalSwitch>();
        // This table and the one for the models must keep the order of AnimalContainerNames,
        // because one index joins a container to its model: 1 is the dog, 2 the tiger.
        Ref<SceneObject>* rows[] = {&lab->characterPanel1, &lab->characterPanel2, &lab->characterPanel3,
                                    &lab->characterPanel4, &lab->characterPanel5, &lab->characterPanel6,
                                    &lab->characterPanel7, &lab->characterPanel8};
        Ref<SceneObject>* models[] = {&lab->Cat, &lab->Dog, &lab->Tiger, &lab->animal4,
                                      &lab->animal5, &lab->animal6, &lab->turtle, &lab->frog};
        for (size_t i = 0; i < 8; ++i) {
            *rows[i] = Container(AnimalContainerNames()[i]);
            // Kept in the same order, so the tests can name a model by its index.
            animals.push_back(&labRoot->CreateChild("Model" + std::to_string(i)));
            *models[i] = animals.back();
        }
        lab->canvas = canvas;
        for (auto* screen : {&lab->momEkran, &lab->dadEkran}) {
            SceneObject& o = labRoot->CreateChild("Screen");
            o.AddComponent<SpriteRenderer>();
            (screen == &lab->momEkran ? mom : dad) = &o.AddComponent<SpriteRenderer>();
            *screen = &o;
        }
        // Plain words in place of real textures; the tests only compare which of them ends up on a
        // screen.
        lab->catMat = "cat";
        lab->beeMat = "bee";
        lab->dogMat = "dog";
        lab->seehorseMat = "seahorse";
        lab->ıguanaMat = "iguana";
        lab->tigerMat = "tiger";
        lab->emptyMat = "empty";
        Step();
    }
    // The slot is chosen first, because the confirmed animal goes to the slot the manager has
    // selected.
    void Place(const std::string& animal, int slot) {
        manager->order = slot;
        manager->ConfirmAnimal(animal);
    }
    // Leaves exactly one slot's panel active without going through the tabs, then runs a frame, in
    // which the switch looks at the panels.
    void Open(int slot) {
        for (int s = 1; s <= 8; ++s) SlotPanel(s).SetActive(s == slot);
        Step();
    }
};

TEST_F(LabAnimal, OpenSlotShowsItsAnimalAndItsParentsOnTheScreens) {
    BuildLab();
    // Before an animal is placed, both screens already carry the empty texture and not a blank
    // name.
    EXPECT_EQ(mom->material.mainTexture, "empty");
    EXPECT_EQ(dad->material.mainTexture, "empty");
    Place("DogContainer", 2);
    Place("TigerContainer", 3);
    Open(2);
    EXPECT_TRUE(animals[1]->ActiveSelf());
    EXPECT_FALSE(animals[2]->ActiveSelf());
    // The dog's parents are the dog and the seahorse. The tiger, opened next, has the iguana for a
    // father, so the screens must follow the open slot.
    EXPECT_EQ(mom->material.mainTexture, "dog");
    EXPECT_EQ(dad->material.mainTexture, "seahorse");
    Open(3);
    EXPECT_FALSE(animals[1]->ActiveSelf());
    EXPECT_TRUE(animals[2]->ActiveSelf());
    EXPECT_EQ(dad->material.mainTexture, "iguana");
    Open(5);  // an empty slot
    for (auto* a : animals) EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(mom->material.mainTexture, "empty");
    // With the canvas hidden no model may show, even for slot 2, which holds the dog.
    canvas->SetActive(false);
    Open(2);
    EXPECT_FALSE(animals[1]->ActiveSelf());
}

// Needs only the plain fixture: the displays read the store and don't use the slot panels.
struct SlotDisplays : testing::EvolutionFixture {};

TEST_F(SlotDisplays, DisplayShowsTheAnimalOfItsSlot) {
    // Here the animal's container name is the key and the slot number the value, so the frog is in
    // slot 2 and the cat in slot 1.
    store->SetInt("FrogContainer", 2);
    store->SetInt("CatContainer", 1);
    SceneObject& room = scene->CreateRoot("Room");
    std::vector<SceneObject*> models, icons;
    for (int slot = 1; slot <= 2; ++slot) {
        SceneObject& stand = room.CreateChild("Stand" + std::to_string(slot));
        SceneObject& modelDisplay = stand.CreateChild("Models");
        SceneObject& iconDisplay = stand.CreateChild("Icons");
        // Eight children for the animals and a ninth, number 8, for the empty slot. The models
        // start hidden; among the icons the empty one starts visible.
        for (int i = 0; i < 9; ++i) {
            modelDisplay.CreateChild("M" + std::to_string(i)).SetActive(false);
            iconDisplay.CreateChild("I" + std::to_string(i)).SetActive(i == 8);
        }
        modelDisplay.AddComponent<SetActiveAnimal>().animalsList.assign(AnimalContainerNames().begin(),
                                                                          AnimalContainerNames().end());
        iconDisplay.AddComponent<SetActiveIconImages>().animalsList.assign(AnimalContainerNames().begin(),
                                                                             AnimalContainerNames().end());
        models.push_back(&modelDisplay);
        icons.push_back(&iconDisplay);
    }
    // A third stand with no animal in its slot. Its list knows only the cat, which is in slot 1,
    // so nothing may match.
    SceneObject& empty = room.CreateChild("Stand3").CreateChild("Icons");
    for (int i = 0; i < 9; ++i) empty.CreateChild("I" + std::to_string(i)).SetActive(i == 8);
    empty.AddComponent<SetActiveIconImages>().animalsList = {"CatContainer"};
    GoLive();
    Step();
    EXPECT_TRUE(models[0]->Child(0)->ActiveSelf());  // the cat in slot 1
    EXPECT_TRUE(models[1]->Child(6)->ActiveSelf());  // the frog is child 6 in slot 2
    // Child 7 is the turtle's, as the direct choice below shows; this catches a mix-up of the two
    // neighbours.
    EXPECT_FALSE(models[1]->Child(7)->ActiveSelf());
    EXPECT_TRUE(icons[1]->Child(6)->ActiveSelf());
    // Showing an animal's icon must also hide the empty one, or both would be drawn in the same
    // place.
    EXPECT_FALSE(icons[1]->Child(8)->ActiveSelf());
    EXPECT_TRUE(empty.Child(8)->ActiveSelf());  // nothing in slot 3: the empty icon stays
    // Chooses by name without a frame in between: the model has to change within the call itself.
    models[1]->GetComponent<SetActiveAnimal>()->SelectAnimal("TurtleContainer");
    EXPECT_TRUE(models[1]->Child(7)->ActiveSelf());
    // A name that none of the lists contain. Nothing is checked afterwards; the test asks only
    // that the call returns.
    models[1]->GetComponent<SetActiveAnimal>()->SelectAnimal("LionContainer");
}

}  // namespace
}  // namespace hl
