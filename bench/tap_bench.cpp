// What a player's tapping costs: one tap on the tap button with all eight slots placed, its fly-out
// included; the busy laboratory frame (every slot placed and shown, every pop-up open, taps at ten a
// second); and the income engine's cost per animal part as the collection grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/laboratory_fixture.h"
#include "boosts/tap_button.h"
#include "core/boost_panel.h"
#include "core/gain_incoming.h"
#include "core/product_class.h"
#include "platform/scene/scene.h"

namespace hl {
namespace {

constexpr float kFrame = 1.0f / 60;

// The mean cost of a frame, in nanoseconds, over `frames` frames.
double MeanFrameNs(GameApp& app, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) app.Frame(kFrame);
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

// Every slot placed and its panel shown, every pop-up open.
std::unique_ptr<GameApp> BusyLaboratory() {
    auto app = LaboratoryWithEverySlotPlaced([](PrefStore& store) {
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string animal = kAnimalBySlot[slot - 1];
            store.SetInt("SlotPanel" + std::to_string(slot) + "unlocked", 1);
            store.SetInt(animal + "Head", 12);
            store.SetInt(animal + "Body", 20);
        }
    });
    if (!app) return nullptr;
    Scene& scene = *app->Eng().ActiveScene();
    if (SceneObject* characters = scene.FindPath("Canvas/Characters"))
        for (const auto& panel : characters->Children()) panel->SetActive(true);
    for (const char* path : {"Popups/GainedMoneyPanel", "Popups/LevelPanels/LevelUpDNAPanel",
                             "Popups/LevelPanels/LevelUpGainPanel"})
        if (SceneObject* p = scene.FindPath(path)) p->SetActive(true);
    if (auto* panel = scene.FirstOfType<BoostPanel>(true)) panel->BoostPanelClicked();
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    return app;
}

// One tap and the frame after it, every frame: the fly-outs of the last second stay on screen. The
// `tap_ns` counter is what the tap adds to a frame of the same laboratory without taps.
void BM_Tap(benchmark::State& state) {
    auto app = LaboratoryWithEverySlotPlaced();
    if (!app) return state.SkipWithError("the laboratory did not load");
    auto* tap = app->Eng().ActiveScene()->FirstOfType<TapButton>();
    if (!tap) return state.SkipWithError("no tap button");
    const double plainFrame = MeanFrameNs(*app, 3000);
    for (int i = 0; i < 120; ++i) {  // the fly-outs of the first taps live out their second
        tap->ButtonClicked();
        app->Frame(kFrame);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        tap->ButtonClicked();
        app->Frame(kFrame);
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["frame_ns"] = plainFrame;
    state.counters["tap_ns"] = spent.count() / static_cast<double>(state.iterations()) - plainFrame;
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);

// The tap's own work, timed alone, one tap a frame: what the press does at once (DNA, the two
// analytics events, the fly-out taken from its pool, its routine started); the frames between
// taps are not timed.
void BM_TapHandler(benchmark::State& state) {
    auto app = LaboratoryWithEverySlotPlaced();
    if (!app) return state.SkipWithError("the laboratory did not load");
    auto* tap = app->Eng().ActiveScene()->FirstOfType<TapButton>();
    if (!tap) return state.SkipWithError("no tap button");
    for (int i = 0; i < 120; ++i) {
        tap->ButtonClicked();
        app->Frame(kFrame);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tap->ButtonClicked();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        app->Frame(kFrame);
    }
}
BENCHMARK(BM_TapHandler)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The busy laboratory at 60 frames a second with a tap every sixth frame; one iteration is a frame.
void BM_BusyLaboratoryFrame(benchmark::State& state, bool tapping) {
    auto app = BusyLaboratory();
    if (!app) return state.SkipWithError("the laboratory did not load");
    auto* tap = app->Eng().ActiveScene()->FirstOfType<TapButton>();
    if (!tap) return state.SkipWithError("no tap button");
    int frame = 0;
    for (auto _ : state) {
        if (tapping && ++frame % 6 == 0) tap->ButtonClicked();
        app->Frame(kFrame);
    }
    state.SetLabel(std::to_string(app->Eng().ActiveScene()->ComponentsOfType<Component>(false).size()) +
                   " components shown");
}
BENCHMARK_CAPTURE(BM_BusyLaboratoryFrame, taps_10_per_second, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyLaboratoryFrame, no_taps, false)->Unit(benchmark::kMicrosecond);

// The laboratory frame with `range(0)` more earning parts than its own, spread over eight layers;
// `per_part_ns` is what each of them adds to the frame.
void BM_CostPerPart(benchmark::State& state) {
    auto app = LaboratoryWithEverySlotPlaced();
    if (!app) return state.SkipWithError("the laboratory did not load");
    Scene& scene = *app->Eng().ActiveScene();
    auto* income = scene.FirstOfType<GainIncoming>();
    if (!income) return state.SkipWithError("no income engine");
    const double plainFrame = MeanFrameNs(*app, 3000);
    const int parts = static_cast<int>(state.range(0));
    SceneObject& container = scene.CreateRoot("BenchContainer");
    for (int i = 0; i < parts; ++i) {
        SceneObject& part = container.CreateChild("Part" + std::to_string(i));
        part.layer = "Layer" + std::to_string(i % 8);
        auto& p = part.AddComponent<ProductClass>();
        p.initialRevenue = 0.5f;
        p.owned = i % 40;
        income->productList.push_back(&p);
    }
    for (int i = 0; i < 3; ++i) app->Frame(kFrame);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) app->Frame(kFrame);
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    state.counters["per_part_ns"] =
        (spent.count() / static_cast<double>(state.iterations()) - plainFrame) / parts;
}
BENCHMARK(BM_CostPerPart)->Arg(50)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hl
