// The eight animal slots built in code: the manager with its lists and cost tables, a hidden stash
// of three-part animal containers, eight slot panels and tabs, and a selection box template per
// animal with the children a box expects.
#pragma once

#include "evolution/box_selector.h"
#include "evolution/check_all_animal_object_is_finish.h"
#include "evolution/evolution_support.h"
#include "evolution/loop_list.h"
#include "evolution/random_select_manager.h"
#include "evolution_fixture.h"

namespace hl::testing {

// Builds a complete scene for slot tests and then plays it as a player would. A test may change
// `tables` first, then calls Build() once. The other helpers work on what it made: OpenBoxFor()
// has the manager pick a box for a slot, and SpinBoth() takes that returned box and drives its two
// reels. The pointers are plain views of scene objects, null until Build() sets them, and are not
// to be deleted here.
struct SlotsFixture : EvolutionFixture {
    RandomSelectManager* manager = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* stash = nullptr;
    SceneObject* characters = nullptr;
    SceneObject* tabs = nullptr;
    SceneObject* labRoot = nullptr;
    // Table files per slot; every container has three parts.
    std::vector<std::string> tables = std::vector<std::string>(8, "tables/three.json");

    // Cuts the nine letters of "Container" off the end: "CatContainer" has 12, so the first 3 stay
    // and give "Cat". The result is the stem of the box and sprite names.
    static std::string Short(const std::string& animal) { return animal.substr(0, animal.size() - 9); }

    // Needs `canvas` and `labRoot` set beforehand, because their pointers are copied into the
    // selector. The box is left as a root of the scene, where Build() finds it again by name.
    void BuildBox(const std::string& animal) {
        SceneObject& root = Ui(scene->CreateRoot(Short(animal) + "BoxSelectCanvas"), "Box");
        // The outer canvas is switched off, not the box inside it, so activating the canvas in
        // OpenBoxFor() is enough to show the box.
        root.Parent()->SetActive(false);
        auto& box = root.AddComponent<BoxSelector>();
        auto button = [&](const char* name, bool shown) {
            SceneObject& o = Ui(root, name);
            o.SetActive(shown);
            return &o.AddComponent<Button>();
        };
        box.selectButton = button("SelectButton", true);
        box.numberText = &Ui(root, "Title").AddComponent<Text>();
        // The first reel's window starts shown and the second's hidden, while the strips of both
        // start with their LoopList disabled. The selector gets the window and the strip as
        // separate objects.
        for (int reel = 1; reel <= 2; ++reel) {
            SceneObject& window = Ui(root, "Reel" + std::to_string(reel));
            window.SetActive(reel == 1);
            SceneObject& strip = Ui(window, "Strip");
            strip.AddComponent<LoopList>().SetEnabled(false);
            (reel == 1 ? box.scrollList1 : box.scrollList2) = &window;
            (reel == 1 ? box.scrollListScript1 : box.scrollListScript2) = &strip;
        }
        // The four objects share the name "Reveal", so tell them apart through the selector's
        // fields, not by path.
        for (auto* field : {&box.catImage, &box.beeImage, &box.MomParticle, &box.DadParticle}) {
            SceneObject& o = Ui(root, "Reveal");
            o.SetActive(false);
            *field = &o;
        }
        box.confirmAnimalButton = button("ConfirmButton", false);
        box.selectNewAnimalButton = button("SelectNewButton", false);
        box.confirmAnimalButtonMiddle = button("ConfirmMiddleButton", false);
        // Bound as a scene binds it, so that a copy of the box calls its own selector.
        box.selectNewAnimalButton->onClick.calls.push_back({Ref<Component>(&box), "SelectNewAnimal", {}});
        box.canvas = canvas;
        box.gameManager = Active0("GameManager");
        box.lab = labRoot;
    }
    SceneObject* Active0(const std::string& root) { return scene->FindRoot(root); }

    // Order matters here: the lab and the canvas exist before BuildBox() copies them, and the
    // manager is fully wired before GoLive(). `tables` is copied along the way, so a later change
    // to it does not reach the manager.
    void Build() {
        AddEconomy();
        AddSelector();
        labRoot = &scene->CreateRoot("Lab");
        SceneObject& managerObject = scene->CreateRoot("RandomSelectManager");
        canvas = &scene->CreateRoot("Canvas");
        stash = &Ui(*canvas, "AnimalContainers");
        stash->SetActive(false);
        characters = &Ui(*canvas, "Characters");
        tabs = &Ui(*canvas, "CharacterButtons");
        // Panels are added in slot order because SlotPanel() finds them by child position.
        for (int slot = 1; slot <= 8; ++slot) {
            SceneObject& panel = Ui(*characters, "SlotPanel" + std::to_string(slot));
            panel.AddComponent<ScrollView>();
            Ui(panel, "Lock");
            SceneObject& holder = Ui(panel, "Holder");
            holder.AddComponent<CheckAllAnimalObjectIsFinish>();
            Ui(panel, "Completed").SetActive(false);
            // Slot 1 gets "Button", slot 2 "Button (1)" and slot 8 "Button (7)".
            SceneObject& tab = Ui(*tabs, slot == 1 ? "Button" : "Button (" + std::to_string(slot - 1) + ")");
            Ui(tab, "Picture").AddComponent<Image>().sprite = "animal_unknown";
        }
        manager = &managerObject.AddComponent<RandomSelectManager>();
        // This array and the two after it must follow the order of AnimalContainerNames(), since
        // the loop below pairs them by index. A swapped entry would hand one animal the container,
        // box or sprite of another.
        Ref<SceneObject>* containers[] = {&manager->catContainer,  &manager->dogContainer,   &manager->tigerContainer,
                                          &manager->flamingoContainer, &manager->pandaContainer, &manager->horseContainer,
                                          &manager->turtleContainer, &manager->frogContainer};
        Ref<SceneObject>* boxes[] = {&manager->catBoxSelect,  &manager->dogBoxSelect,   &manager->tigerBoxSelect,
                                     &manager->flamingoBoxSelect, &manager->pandaBoxSelect, &manager->horseBoxSelect,
                                     &manager->turtleBoxSelect, &manager->frogBoxSelect};
        std::string* sprites[] = {&manager->catSprite,  &manager->dogSprite,   &manager->tigerSprite, &manager->flamingoSprite,
                                  &manager->pandaSprite, &manager->horseSprite, &manager->TurtleSprite, &manager->frogSprite};
        // For "CatContainer" the box is "CatBoxSelectCanvas" and the sprite "sprite_Cat".
        for (size_t i = 0; i < 8; ++i) {
            const std::string& name = AnimalContainerNames()[i];
            *containers[i] = &AddContainer(*stash, name, 3);
            BuildBox(name);
            *boxes[i] = scene->FindRoot(Short(name) + "BoxSelectCanvas");
            *sprites[i] = "sprite_" + Short(name);
        }
        manager->charactersPanel = characters;
        manager->charactersButton = tabs;
        manager->animalsList.assign(AnimalContainerNames().begin(), AnimalContainerNames().end());
        // The flamingo and the horse are in neither of these two lists.
        manager->sevenPartAnimalsList = {"CatContainer", "TigerContainer", "PandaContainer"};
        manager->sixPartAnimalsList = {"DogContainer", "TurtleContainer", "FrogContainer"};
        manager->dataList = tables;
        manager->numberOfPurchaseAnimal = "SlotPanel1";
        GoLive();
        Step();
    }
    // Slots count from 1 and children from 0, so `slot` must be 1 to 8.
    SceneObject& SlotPanel(int slot) { return *characters->Child(static_cast<size_t>(slot - 1)); }
    SceneObject* Container(const std::string& animal) { return manager->ContainerOf(animal); }
    // Draws for `slot` and shows the box, as an unlock button does.
    SceneObject* OpenBoxFor(int slot) {
        // The draw takes no argument, so the slot has to be in `order` before it. A null box is
        // passed on to the caller after the same step.
        manager->order = slot;
        SceneObject* box = manager->SelectRandomBoxSelect();
        if (box) box->SetActive(true);
        Step();
        return box;
    }
    // Takes the outer canvas, as OpenBoxFor() returns it; the selector sits on its first child.
    static BoxSelector& Selector(SceneObject& box) { return *box.Child(0)->GetComponent<BoxSelector>(); }
    // Both reels: press, 4.5 s, press, 4.5 s and 1 s more.
    void SpinBoth(SceneObject& box) {
        // One button serves both reels. The runs are 0.1 s longer than the times above: 4.5 + 0.1,
        // then 4.5 + 1 + 0.1.
        Selector(box).selectButton->Submit();
        Run(4.6f);
        Selector(box).selectButton->Submit();
        Run(5.6f);
    }
};

}  // namespace hl::testing
