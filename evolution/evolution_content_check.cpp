/*
 * Walks a built scene and collects text messages about inconsistent slot data, changing nothing in
 * the scene. CheckEvolutionContent owns the list and lends it to a Report, which the helpers call
 * with a place and a problem. For each RandomSelectManager the lists, the containers and the cost
 * tables are checked; the two display components have only their name lists checked. Checking goes
 * on after a problem, so one run can gather many messages.
 */
#include "evolution/evolution_content_check.h"

#include <algorithm>

#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "evolution/purchase_data.h"
#include "evolution/random_select_manager.h"
#include "evolution/set_active_animal.h"
#include "evolution/set_active_icon_images.h"
#include "platform/scene/scene.h"

namespace hl {

namespace {

// Keeps a reference to the caller's vector, so it must not outlive it; the prefix, file name and
// colon, goes in front of each message.
class Report {
public:
    Report(std::vector<std::string>& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
    void operator()(const std::string& where, const std::string& what) { out_.push_back(prefix_ + where + ": " + what); }

private:
    std::vector<std::string>& out_;
    std::string prefix_;
};

void CheckNames(Report& report, const std::string& where, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i)
        if (!IsAnimalName(names[i]))
            report(where + "[" + std::to_string(i) + "]", "\"" + names[i] + "\" is not one of the eight animals");
}

void CheckContainers(Report& report, const std::string& at, const RandomSelectManager& manager) {
    for (const std::string& animal : AnimalContainerNames()) {
        const SceneObject* container = manager.ContainerOf(animal);
        // The checks below dereference the container, so a missing one is reported and skipped.
        if (!container) {
            report(at, "no container for " + animal);
            continue;
        }
        if (container->name != animal)
            report(at, "the container of " + animal + " is named \"" + container->name +
                           "\": its name leads the saved keys of its parts and must be " + animal);
        if (container->ChildCount() == 0) report(container->Path(), "an animal container without parts");
        // One message covers a child lacking either component or both.
        for (const auto& part : container->Children())
            if (!part->GetComponent<ProductClass>() || !part->GetComponent<AnimalProduct>())
                report(part->Path(), "a part panel needs a ProductClass and an AnimalProduct");
        if (!manager.BoxTemplateOf(animal)) report(at, "no selection box for " + animal);
    }
}

// The animals that can be drawn for a slot, from the lists as the scene sets them.
std::vector<std::string> CandidatesOf(const RandomSelectManager& manager, int slot) {
    // Slots 4 and 8 have a fixed animal. Slots 2, 5 and 7 draw from the six-part list, which
    // leaves 1, 3 and 6 for the seven-part list; a slot above 8 would land there too, so the
    // caller filters it out first.
    if (slot == 4) return {"FlamingoContainer"};
    if (slot == 8) return {"HorseContainer"};
    if (slot == 2 || slot == 5 || slot == 7) return manager.sixPartAnimalsList;
    return manager.sevenPartAnimalsList;
}

void CheckTables(Report& report, const std::string& at, const RandomSelectManager& manager, Content& content) {
    if (manager.dataList.size() < 8)
        report(at + ".dataList", "needs a cost table for each of the 8 slots, has " + std::to_string(manager.dataList.size()));
    for (size_t i = 0; i < manager.dataList.size(); ++i) {
        // Slots count from 1 while the list counts from 0: dataList[3] is the table of slot 4.
        const int slot = static_cast<int>(i) + 1;
        const std::string where = at + ".dataList[" + std::to_string(i) + "]";
        PurchaseData table;
        std::string error;
        if (!PurchaseData::Load(content, manager.dataList[i], table, error)) {
            report(where, error);
            continue;
        }
        for (size_t r = 0; r < table.PurcData.size(); ++r) {
            const DataPurc& record = table.PurcData[r];
            const std::string place = manager.dataList[i] + " PurcData[" + std::to_string(r) + "]";
            // The comparison is exact because only a divisor of exactly 0 is at issue; 1.07 leaves
            // about 0.07 and passes.
            if (record.DataCoefficient == 1.0f)
                report(where, place + ": a coefficient of exactly 1 (the price of a run divides by coefficient - 1)");
            if (record.needToFinish < 1) report(where, place + ": needToFinish must be at least 1");
        }
        // Tables past the eighth had their records checked above, but no slot draws an animal for
        // them.
        if (slot > 8) continue;
        for (const std::string& animal : CandidatesOf(manager, slot)) {
            const SceneObject* container = manager.ContainerOf(animal);
            // Any candidate may be drawn, so the table must cover each of them: 6 records against
            // a 7-part container are reported, 8 are not. A missing container is passed over here.
            if (container && table.PurcData.size() < container->ChildCount())
                report(where, manager.dataList[i] + " has " + std::to_string(table.PurcData.size()) +
                                  " cost records, but " + animal + " (slot " + std::to_string(slot) + ") has " +
                                  std::to_string(container->ChildCount()) + " parts");
        }
    }
}

void CheckLists(Report& report, const std::string& at, const RandomSelectManager& manager) {
    CheckNames(report, at + ".animalsList", manager.animalsList);
    CheckNames(report, at + ".sevenPartAnimalsList", manager.sevenPartAnimalsList);
    CheckNames(report, at + ".sixPartAnimalsList", manager.sixPartAnimalsList);
    CheckNames(report, at + ".passedAnimalsList", manager.passedAnimalsList);
    // The reverse of CheckNames: that one finds unknown names in a list, this one finds known
    // names absent from it.
    for (const std::string& animal : AnimalContainerNames())
        if (std::find(manager.animalsList.begin(), manager.animalsList.end(), animal) == manager.animalsList.end())
            report(at + ".animalsList", animal + " is missing: a placed " + animal + " would not come back at start");
    // Three slots draw from each list, and every draw needs an animal the list still holds.
    for (const auto& [name, list] : {std::pair{".sevenPartAnimalsList", &manager.sevenPartAnimalsList},
                                     std::pair{".sixPartAnimalsList", &manager.sixPartAnimalsList}}) {
        if (list->size() < 3) report(at + name, "needs at least 3 animals for its 3 slots, has " + std::to_string(list->size()));
        // Drawing a fixed animal here could place it twice, since slot 4 or 8 gets it in any case.
        for (const std::string& fixed : {std::string("FlamingoContainer"), std::string("HorseContainer")})
            if (std::find(list->begin(), list->end(), fixed) != list->end())
                report(at + name, fixed + " has a slot of its own and must not be drawn");
    }
    // The null test comes first, so an unset panel yields the same message as one with too few
    // children.
    if (!manager.charactersPanel || manager.charactersPanel->ChildCount() < 8)
        report(at + ".charactersPanel", "needs a slot panel for each of the 8 slots");
    if (!manager.charactersButton || manager.charactersButton->ChildCount() < 8)
        report(at + ".charactersButton", "needs a tab for each of the 8 slots");
}

}  // namespace

std::vector<std::string> CheckEvolutionContent(const Scene& scene, Content& content, const std::string& file) {
    // An empty result means that no check reported a problem; messages stand in the order of the
    // calls below.
    std::vector<std::string> problems;
    Report report(problems, file + ": ");
    for (const RandomSelectManager* manager : scene.ComponentsOfType<RandomSelectManager>(true)) {
        const std::string at = manager->Object().Path() + "#RandomSelectManager";
        CheckLists(report, at, *manager);
        CheckContainers(report, at, *manager);
        CheckTables(report, at, *manager, content);
    }
    for (const SetActiveAnimal* display : scene.ComponentsOfType<SetActiveAnimal>(true))
        CheckNames(report, display->Object().Path() + "#SetActiveAnimal.animalsList", display->animalsList);
    for (const SetActiveIconImages* display : scene.ComponentsOfType<SetActiveIconImages>(true))
        CheckNames(report, display->Object().Path() + "#SetActiveIconImages.animalsList", display->animalsList);
    return problems;
}

}  // namespace hl
