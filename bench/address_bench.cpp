// What a host address costs in the full laboratory: each component type that bots, scenarios and the
// simulator address as `@Type`, against the same component addressed by its path, `/Canvas/...#Type`.
// The two forms are registered side by side, one benchmark per type and form.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/host/address.h"
#include "bench/laboratory_fixture.h"

namespace hl {
namespace {

// The types the scenario scripts and the simulator's player address most; the eight boxes of the
// slot draws, all hidden here, by the first one's number.
constexpr const char* kTypes[] = {"Money",      "BoostPanel", "GainIncoming", "Diamond",        "LuckyWheel",
                                  "BoxSelector#0", "Multipilier", "LevelScript", "ProffesorBoosts", "ClockBoost",
                                  "AutoUpgrade", "TapButton"};

GameApp* Laboratory() {
    static std::unique_ptr<GameApp> app = LaboratoryWithEverySlotPlaced();
    return app.get();
}

void BM_Address(benchmark::State& state, std::string typeAndNumber, bool byPath) {
    GameApp* app = Laboratory();
    if (!app) return state.SkipWithError("the laboratory did not load");
    Scene* scene = app->Eng().ActiveScene();
    const std::string type = typeAndNumber.substr(0, typeAndNumber.find('#'));
    std::string address = "@" + typeAndNumber;
    Target target;
    std::string error;
    if (!AddressWalker(scene).Resolve(address, target, error)) return state.SkipWithError(error.c_str());
    if (byPath) address = target.object->Path() + "#" + type;
    for (auto _ : state) {
        Target t;
        const bool found = AddressWalker(scene).Resolve(address, t, error);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(t.component);
    }
    state.SetLabel(address);
}

const bool kRegistered = [] {
    for (const char* type : kTypes) {
        benchmark::RegisterBenchmark((std::string("BM_Address/at/") + type).c_str(), BM_Address, type, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_Address/path/") + type).c_str(), BM_Address, type, true)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace hl
