/*
 * Fills the animal slots, both from saved values and from new draws. Awake loads the cost tables
 * before Start puts saved animals back, and that order matters because CanPlace refuses a slot
 * without a loaded table. A new animal passes through SelectRandomBoxSelect, which draws for the
 * slot in order, and then ConfirmAnimal, which saves the choice and hands it to
 * ChooseUpgradePanel. The store keeps the slot number under the animal's name, with 0 for no slot,
 * and the two draw lists shrink as animals are placed.
 */
#include "evolution/random_select_manager.h"

#include <algorithm>

#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/check_all_animal_object_is_finish.h"
#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(RandomSelectManager);

namespace {
constexpr float kContainerY = -288.9f;

// Takes out every copy of the name; a name that is not in the list changes nothing.
void Remove(std::vector<std::string>& list, const std::string& name) {
    list.erase(std::remove(list.begin(), list.end(), name), list.end());
}
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

void RandomSelectManager::Awake() {
    ClaimInstance();
    LoadTables();
}

// Both vectors get one entry per dataList entry, so index slot - 1 fits them alike. A failed load
// may leave part of a table behind; the false flag makes TableOf hide it, and the slot then
// accepts no animal.
void RandomSelectManager::LoadTables() {
    tables_.assign(dataList.size(), PurchaseData{});
    tableLoaded_.assign(dataList.size(), false);
    for (size_t i = 0; i < dataList.size(); ++i) {
        std::string error;
        tableLoaded_[i] = PurchaseData::Load(Eng().GetContent(), dataList[i], tables_[i], error);
    }
}

void RandomSelectManager::Start() {
    order = 1;
    for (const std::string& name : animalsList) {
        const int32_t slot = Eng().Store().GetInt(name, 0);
        if (slot == 0) continue;
        // The lists are not saved by this class, so animals that already have a slot are taken out
        // again at each start.
        Remove(sevenPartAnimalsList, name);
        Remove(sixPartAnimalsList, name);
        ChooseUpgradePanel(name, slot);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

const PurchaseData* RandomSelectManager::TableOf(int32_t slot) const {
    // The range test comes first because slot - 1 indexes both vectors: slot 0 would wrap round,
    // and with eight tables slot 9 would read past the end.
    if (slot < 1 || static_cast<size_t>(slot) > tables_.size() || !tableLoaded_[slot - 1]) return nullptr;
    return &tables_[slot - 1];
}

// Pairs fields[i] with names[i], so this array must keep the order of AnimalContainerNames, which
// may not hold more than these eight. Turtle is 6 and Frog 7 here, the reverse of DisplayChildOf,
// so the two kinds of index must not be mixed. BoxTemplateOf and SpriteOf work the same way.
SceneObject* RandomSelectManager::ContainerOf(const std::string& animal) const {
    const Ref<SceneObject>* fields[] = {&catContainer,  &dogContainer,   &tigerContainer,  &flamingoContainer,
                                        &pandaContainer, &horseContainer, &turtleContainer, &frogContainer};
    const auto& names = AnimalContainerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == animal) return fields[i]->get();
    return nullptr;
}

SceneObject* RandomSelectManager::BoxTemplateOf(const std::string& animal) const {
    const Ref<SceneObject>* fields[] = {&catBoxSelect,  &dogBoxSelect,   &tigerBoxSelect,  &flamingoBoxSelect,
                                        &pandaBoxSelect, &horseBoxSelect, &turtleBoxSelect, &frogBoxSelect};
    const auto& names = AnimalContainerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == animal) return fields[i]->get();
    return nullptr;
}

// The pointer leads to the member itself, not to a copy; null means an unknown name.
const std::string* RandomSelectManager::SpriteOf(const std::string& animal) const {
    const std::string* fields[] = {&catSprite,  &dogSprite,   &tigerSprite,  &flamingoSprite,
                                   &pandaSprite, &horseSprite, &TurtleSprite, &frogSprite};
    const auto& names = AnimalContainerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == animal) return fields[i];
    return nullptr;
}

// Slots 4 and 8 have no list because Candidate gives them a fixed animal. Any other number outside
// 2, 5 and 7 falls through to the seven-part list, even 0 or 9; refusing such slots is left to
// CanPlace.
std::vector<std::string>* RandomSelectManager::DrawListOf(int32_t slot) {
    if (slot == 2 || slot == 5 || slot == 7) return &sixPartAnimalsList;
    if (slot == 4 || slot == 8) return nullptr;
    return &sevenPartAnimalsList;
}

std::vector<std::string>* RandomSelectManager::ListHolding(const std::string& animal) {
    if (Contains(sixPartAnimalsList, animal)) return &sixPartAnimalsList;
    if (Contains(sevenPartAnimalsList, animal)) return &sevenPartAnimalsList;
    return nullptr;
}

// Checks what ChooseUpgradePanel later dereferences or needs, so nothing is half placed. A
// container of seven parts is refused with six records and accepted with eight, the eighth going
// unused.
bool RandomSelectManager::CanPlace(const std::string& animal, int32_t slot) const {
    if (!IsAnimalName(animal)) return false;
    SceneObject* container = ContainerOf(animal);
    const PurchaseData* table = TableOf(slot);
    SceneObject* slotPanel = charactersPanel ? charactersPanel->Child(static_cast<size_t>(slot - 1)) : nullptr;
    if (!container || !table || !slotPanel || !slotPanel->Child(1)) return false;
    // Every part needs its own record: a short table would leave parts with the scene's constants.
    return table->PurcData.size() >= container->ChildCount();
}

// ---------------------------------------------------------------------------------------------
// The draw

bool RandomSelectManager::Drawable(const std::string& animal) const {
    // Tests against the member order, not a parameter, so a caller asking about another slot must
    // set order first, as CanDraw does.
    return Eng().Store().GetInt(animal, 0) == 0 && animal != beforeAnimal && CanPlace(animal, order);
}

// Puts the asked slot into order for the length of the test, because Drawable reads it there, and
// restores it before returning. There must be no return between the two assignments, or later
// draws would use the wrong slot.
bool RandomSelectManager::CanDraw(int32_t slot) {
    const int32_t saved = order;
    order = slot;
    bool any = false;
    if (slot == 4) any = Drawable("FlamingoContainer");
    else if (slot == 8) any = Drawable("HorseContainer");
    else if (auto* list = DrawListOf(slot))
        any = std::any_of(list->begin(), list->end(), [&](const std::string& a) { return Drawable(a); });
    order = saved;
    return any;
}

// The list is dereferenced without a test: slots 4 and 8 have returned by then, and the others get
// a list. It must not be empty, which a successful CanDraw ensures.
std::string RandomSelectManager::Candidate(int32_t slot) {
    if (slot == 4) return "FlamingoContainer";
    if (slot == 8) return "HorseContainer";
    std::vector<std::string>& list = *DrawListOf(slot);
    return list[static_cast<size_t>(Eng().Rng().Range(0, static_cast<int32_t>(list.size())))];
}

SceneObject* RandomSelectManager::SelectRandomBoxSelect() {
    // The draw repeats until it finds an animal without a slot that differs from the last draw; with
    // no such animal in the list it would never end, so it is not started.
    if (!CanDraw(order)) return nullptr;
    // Candidates come from the whole list and unusable ones are thrown away, so CanDraw and this
    // loop must judge by the same Drawable, or the loop might not end.
    std::string candidate = Candidate(order);
    while (!Drawable(candidate)) candidate = Candidate(order);
    // Storing the name in beforeAnimal bars this animal from the next draw, so a repeated draw
    // offers a different one.
    random = beforeAnimal = candidate;
    return ReturnAnimalsSelectCanvas(candidate);
}

SceneObject* RandomSelectManager::ReturnAnimalsSelectCanvas(std::string animal) {
    SceneObject* box = BoxTemplateOf(animal);
    if (!box || !IsAnimalName(animal)) return nullptr;
    // The copy goes under the template's own parent and stays hidden; the caller has to activate
    // it, as ScientistScript does.
    SceneObject& copy = GetScene().Instantiate(*box, box->Parent());
    copy.name = box->name + " (Clone)";
    copy.SetActive(false);
    return &copy;
}

// ---------------------------------------------------------------------------------------------
// Placement

void RandomSelectManager::ConfirmAnimal(std::string a) {
    // An animal that cannot go into this slot, or that has a slot already, changes nothing.
    if (!CanPlace(a, order) || Eng().Store().GetInt(a, 0) != 0) return;
    // Skipped animals return to the list that held the confirmed one. With DogContainer and
    // CatContainer in the list and FrogContainer passed, confirming CatContainer leaves
    // DogContainer and FrogContainer. An animal in neither list leaves the lists and the passed
    // animals as they are.
    for (auto* list : {&sixPartAnimalsList, &sevenPartAnimalsList}) {
        if (!Contains(*list, a)) continue;
        list->insert(list->end(), passedAnimalsList.begin(), passedAnimalsList.end());
        passedAnimalsList.clear();
        // Removal follows the insert so that the animal also disappears if it was among the passed
        // ones.
        Remove(*list, a);
        break;
    }
    PurchaseIsFinish();
    // The slot must be saved before ChooseUpgradePanel, which reads it back to build the watcher's
    // key; otherwise the default of 1 would give "1Order" for every slot.
    Eng().Store().SetInt(a, order);
    ChooseUpgradePanel(a, order);
}

// Sets the flag that SetCharacterButtonImage polls under its panel's name plus "unlocked", so
// numberOfPurchaseAnimal has to equal that object's name for the tab picture to change.
void RandomSelectManager::PurchaseIsFinish() { Eng().Store().SetInt(numberOfPurchaseAnimal + "unlocked", 1); }

// Shared by Start and ConfirmAnimal. It neither saves the slot nor touches the draw lists; both
// are up to the caller.
void RandomSelectManager::ChooseUpgradePanel(std::string animal, int32_t slot) {
    if (!CanPlace(animal, slot)) return;
    SceneObject* container = ContainerOf(animal);
    SetContainerSettings(*container, *TableOf(slot));
    SetUpgradePanel(container, slot);
    SetCharacterButton(*SpriteOf(animal), slot);
    // Every container takes the cat container's x, or 0 without one, and the fixed y. The position
    // is set after the move to the new parent.
    const float x = catContainer ? catContainer->AnchoredPosition().x : 0.0f;
    container->SetAnchoredPosition({x, kContainerY});
    // Parent() is already the slot panel's child 1 here, because SetUpgradePanel has moved the
    // container. An animal saved in slot 3 gives the watcher "3Order".
    if (auto* watcher = container->Parent()->GetComponent<CheckAllAnimalObjectIsFinish>())
        watcher->animal = std::to_string(Eng().Store().GetInt(animal, 1)) + "Order";
}

// Part i takes record i, so the order of the children decides which cost lands where. The loop
// ends with the shorter side, and a part without one of the two components just skips those
// values.
void RandomSelectManager::SetContainerSettings(SceneObject& container, const PurchaseData& data) {
    for (size_t i = 0; i < container.ChildCount() && i < data.PurcData.size(); ++i) {
        SceneObject* part = container.Child(i);
        const DataPurc& record = data.PurcData[i];
        if (auto* product = part->GetComponent<ProductClass>()) {
            product->initialCost = record.DataInitialCost;
            product->initialRevenue = record.DataInitialRevenue;
            product->coefficient = record.DataCoefficient;
        }
        if (auto* panel = part->GetComponent<AnimalProduct>()) panel->needToFinish = record.needToFinish;
    }
}

// Repeats the panel checks of CanPlace because it is also registered as an action and can be
// called on its own. The scroll view has to be pointed at the new container as well as the
// container being moved.
void RandomSelectManager::SetUpgradePanel(SceneObject* container, int32_t slot) {
    SceneObject* slotPanel = charactersPanel ? charactersPanel->Child(static_cast<size_t>(slot - 1)) : nullptr;
    if (!container || !slotPanel || !slotPanel->Child(1)) return;
    container->SetParent(slotPanel->Child(1), false);
    if (auto* scroll = slotPanel->GetComponent<ScrollView>()) scroll->content = container;
}

// The picture is the Image on child 0 of the tab; if any link of that chain is missing, nothing
// changes.
void RandomSelectManager::SetCharacterButton(std::string sprite, int32_t slot) {
    SceneObject* tab = charactersButton ? charactersButton->Child(static_cast<size_t>(slot - 1)) : nullptr;
    SceneObject* picture = tab ? tab->Child(0) : nullptr;
    if (auto* image = picture ? picture->GetComponent<Image>() : nullptr) image->sprite = sprite;
}

// tables_ and tableLoaded_ are left out because Awake rebuilds them from dataList.
void RandomSelectManager::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("catContainer", catContainer);
    f.Ref("dogContainer", dogContainer);
    f.Ref("tigerContainer", tigerContainer);
    f.Ref("flamingoContainer", flamingoContainer);
    f.Ref("pandaContainer", pandaContainer);
    f.Ref("horseContainer", horseContainer);
    f.Ref("turtleContainer", turtleContainer);
    f.Ref("frogContainer", frogContainer);
    f.Ref("catBoxSelect", catBoxSelect);
    f.Ref("dogBoxSelect", dogBoxSelect);
    f.Ref("tigerBoxSelect", tigerBoxSelect);
    f.Ref("flamingoBoxSelect", flamingoBoxSelect);
    f.Ref("pandaBoxSelect", pandaBoxSelect);
    f.Ref("horseBoxSelect", horseBoxSelect);
    f.Ref("turtleBoxSelect", turtleBoxSelect);
    f.Ref("frogBoxSelect", frogBoxSelect);
    f.Field("catSprite", catSprite);
    f.Field("dogSprite", dogSprite);
    f.Field("tigerSprite", tigerSprite);
    f.Field("flamingoSprite", flamingoSprite);
    f.Field("pandaSprite", pandaSprite);
    f.Field("horseSprite", horseSprite);
    f.Field("TurtleSprite", TurtleSprite);
    f.Field("frogSprite", frogSprite);
    f.Ref("charactersPanel", charactersPanel);
    f.Ref("charactersButton", charactersButton);
    f.Field("animalsList", animalsList);
    f.Field("sevenPartAnimalsList", sevenPartAnimalsList);
    f.Field("sixPartAnimalsList", sixPartAnimalsList);
    f.Field("passedAnimalsList", passedAnimalsList);
    f.Field("dataList", dataList);
    f.Field("beforeAnimal", beforeAnimal);
    f.Field("random", random);
    f.Field("numberOfPurchaseAnimal", numberOfPurchaseAnimal);
    f.Field("order", order);
    f.Action("SelectRandomBoxSelect", &RandomSelectManager::SelectRandomBoxSelect);
    f.Action("CanDraw", &RandomSelectManager::CanDraw);
    f.Action("ConfirmAnimal", &RandomSelectManager::ConfirmAnimal);
    f.Action("ReturnAnimalsSelectCanvas", &RandomSelectManager::ReturnAnimalsSelectCanvas);
    f.Action("ChooseUpgradePanel", &RandomSelectManager::ChooseUpgradePanel);
    f.Action("SetUpgradePanel", &RandomSelectManager::SetUpgradePanel);
    f.Action("SetCharacterButton", &RandomSelectManager::SetCharacterButton);
    f.Action("PurchaseIsFinish", &RandomSelectManager::PurchaseIsFinish);
}

}  // namespace hl
