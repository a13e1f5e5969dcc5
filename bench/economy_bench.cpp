// A frame of the laboratory with the economy running: balances shown and saved, income summed and
// credited, level bar, offline panels. Variants open every pop-up panel, and give the income engine
// more animal parts, to see how the cost grows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/laboratory_fixture.h"
#include "core/boost_panel.h"
#include "core/gain_incoming.h"
#include "core/product_class.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/pref_store.h"

namespace hl {
namespace {

// Times one whole laboratory frame under loads that differ in open panels and in the number of
// earning parts. The builder loads the fixture's laboratory, applies the chosen load and runs a
// few frames, so setup stays outside the measurement. The benchmark then repeats a single 1/60 s
// frame on that same app and labels the result with what was in the scene. A laboratory that fails
// to load comes back null and the run is skipped with an error.
std::unique_ptr<GameApp> Laboratory(bool panelsOpen, int extraParts) {
    auto app = LaboratoryWithEverySlotPlaced();
    if (!app) return nullptr;
    Scene& scene = *app->Eng().ActiveScene();
    if (panelsOpen) {
        for (const char* path : {"Popups/GainedMoneyPanel", "Popups/LevelPanels/LevelUpDNAPanel",
                                 "Popups/LevelPanels/LevelUpGainPanel"})
            if (SceneObject* p = scene.FindPath(path)) p->SetActive(true);
        if (auto* panel = scene.FirstOfType<BoostPanel>(true)) panel->BoostPanelClicked();
    }
    // The income list gets plain pointers; the parts themselves belong to the objects under
    // BenchContainer, so that container must stay in the scene while the list is in use.
    if (extraParts > 0) {
        auto* income = scene.FirstOfType<GainIncoming>();
        SceneObject& container = scene.CreateRoot("BenchContainer");
        for (int i = 0; i < extraParts; ++i) {
            SceneObject& part = container.CreateChild("Part" + std::to_string(i));
            // Spreads the parts over Layer0 to Layer7: of 50 parts, layers 0 and 1 get seven and
            // the others six.
            part.layer = "Layer" + std::to_string(i % 8);
            auto& p = part.AddComponent<ProductClass>();
            p.initialRevenue = 0.5f;
            p.owned = i;
            income->productList.push_back(&p);
        }
    }
    for (int i = 0; i < 3; ++i) app->Frame(1.0f / 60);
    return app;
}

void BM_LaboratoryFrame(benchmark::State& state, bool panelsOpen) {
    auto app = Laboratory(panelsOpen, static_cast<int>(state.range(0)));
    if (!app) {
        state.SkipWithError("the laboratory did not load");
        return;
    }
    for (auto _ : state) app->Frame(1.0f / 60);
    Scene& scene = *app->Eng().ActiveScene();
    const auto* income = scene.FirstOfType<GainIncoming>();
    // Built after the timed loop, so walking the scene to count components costs the measurement
    // nothing.
    state.SetLabel(std::to_string(scene.ComponentsOfType<Component>(false).size()) + " components shown, " +
                   std::to_string(income ? income->productList.size() : 0) + " parts earning");
}
BENCHMARK_CAPTURE(BM_LaboratoryFrame, as_loaded, false)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LaboratoryFrame, every_panel_open, true)->Arg(0)->Unit(benchmark::kMicrosecond);
// Two separate runs, each on a newly loaded laboratory, so the 400 parts are not added to the
// earlier 50.
BENCHMARK_CAPTURE(BM_LaboratoryFrame, with_parts, false)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
