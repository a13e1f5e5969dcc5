// The animal slots' share of a laboratory frame, with all eight animals placed and every slot panel
// shown, so that every part panel (52 of them) runs its frame sequence: the whole frame, the frame
// work of the evolution components alone, and that of the part panels alone.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "bench/laboratory_fixture.h"
#include "evolution/animal_product.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60;

// The laboratory past its first launch with an animal in every slot, some parts half built and
// some finished, every slot panel shown.
std::unique_ptr<GameApp> FullLaboratory() {
    auto app = LaboratoryWithEverySlotPlaced([](PrefStore& store) {
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string animal = kAnimalBySlot[slot - 1];
            store.SetInt("SlotPanel" + std::to_string(slot) + "unlocked", 1);
            store.SetInt(animal + "Head", 1000);  // beyond any target: never finished, always priced
            store.SetInt(animal + "Body", 12);
        }
        store.SetInt("CatContainerHead", 30);  // the cat's head finished
    });
    if (!app) return nullptr;
    if (SceneObject* characters = app->Eng().ActiveScene()->FindPath("Canvas/Characters"))
        for (const auto& panel : characters->Children()) panel->SetActive(true);
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    return app;
}

bool IsEvolution(const Component& c) {
    static const std::set<std::string> names = {
        "ProductClass", "AnimalProduct", "WholeSalePurchaseButton", "CheckAllAnimalObjectIsFinish",
        "AnimalFinishPanel", "CloseToFinishAnimalScript", "FinishAnimal", "CheckAnimalIsFinish",
        "RandomSelectManager", "BoxSelector", "ScientistScript", "BoxTutorial", "LoopList",
        "ChangeCharacterPanel", "UnlockCharacterButton", "CheckMoneyForHandClickAnim",
        "SetCharacterButtonImage", "AnimalSwitch", "SetActiveAnimal", "SetActiveIconImages", "UnvisiblePanels"};
    return names.count(c.TypeName()) > 0;
}

// The components a frame would update, in scene order.
std::vector<Component*> Updating(Scene& scene, bool partPanelsOnly) {
    std::vector<Component*> out;
    for (Component* c : scene.ComponentsOfType<Component>(false))
        if (c->IsActiveAndEnabled() && (c->Callbacks() & kCallsUpdate) &&
            (partPanelsOnly ? dynamic_cast<AnimalProduct*>(c) != nullptr : IsEvolution(*c)))
            out.push_back(c);
    return out;
}

void BM_LaboratoryFrame(benchmark::State& state) {
    auto app = FullLaboratory();
    if (!app) return state.SkipWithError("the laboratory did not load");
    for (auto _ : state) app->Frame(kFrame);
    state.SetLabel(std::to_string(Updating(*app->Eng().ActiveScene(), true).size()) + " part panels shown");
}
BENCHMARK(BM_LaboratoryFrame)->Unit(benchmark::kMicrosecond);

void BM_EvolutionUpdates(benchmark::State& state, bool partPanelsOnly) {
    auto app = FullLaboratory();
    if (!app) return state.SkipWithError("the laboratory did not load");
    const auto components = Updating(*app->Eng().ActiveScene(), partPanelsOnly);
    for (auto _ : state)
        for (Component* c : components) c->Update(kFrame);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(components.size()));
    state.SetLabel(std::to_string(components.size()) + " components");
}
BENCHMARK_CAPTURE(BM_EvolutionUpdates, all_evolution_components, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EvolutionUpdates, part_panels, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
