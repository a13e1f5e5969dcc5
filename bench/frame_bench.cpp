// The frame loop's own cost: per component, an empty frame, hidden and switched-off components,
// and the headless host's start.
#include <benchmark/benchmark.h>

#include "app/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl {
namespace {

// Measures the engine's frame loop on synthetic scenes whose components do almost nothing, then
// the start of a complete host. For the component cases a new engine is made, filled with one kind
// of component and run for one frame before timing begins. The timed loop then only calls Frame,
// so differences between the cases come from how the engine treats running, hidden, disabled and
// update-less components.
class Ticker : public Component {
    HL_COMPONENT(Ticker)
    float total = 0;
    void Update(float dt) override { total += dt; }
};
HL_REGISTER_COMPONENT(Ticker);

// Has no Update of its own, so it shows what a component costs by merely being in the scene.
class Idle : public Component {
    HL_COMPONENT(Idle)
};
HL_REGISTER_COMPONENT(Idle);

// The memory backend and manual clock keep disk access and real time out of the frame figures.
std::unique_ptr<Engine> MakeEngine() {
    EngineOptions o;
    o.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
    o.clock = std::make_shared<ManualClock>();
    return std::make_unique<Engine>(std::move(o));
}

enum class Kind { Updating, Hidden, SwitchedOff, NoUpdate };

// Count must be a multiple of ten: groups are whole, and BM_Frame divides by the count it asked
// for, not by what was built.
void BuildScene(Engine& engine, int count, Kind kind) {
    auto scene = std::make_unique<Scene>("bench", 0);
    // Objects in groups of ten under parents, as panels hold their elements.
    for (int g = 0; g < count / 10; ++g) {
        SceneObject& parent = scene->CreateRoot("Group " + std::to_string(g));
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = parent.CreateChild("Item " + std::to_string(i));
            if (kind == Kind::NoUpdate) {
                o.AddComponent<Idle>();
                continue;
            }
            auto& t = o.AddComponent<Ticker>();
            // Disables the component alone; its object and parent stay active, unlike the hidden
            // case.
            if (kind == Kind::SwitchedOff) t.SetEnabled(false);
        }
        // One call on the parent hides its ten children, whose own active flags and enabled
        // tickers are left as they were.
        if (kind == Kind::Hidden) parent.SetActive(false);
    }
    engine.SwitchScene(std::move(scene));
    engine.Frame(1.0f / 60);  // starts
}

void BM_Frame(benchmark::State& state, Kind kind) {
    auto engine = MakeEngine();
    const int count = static_cast<int>(state.range(0));
    BuildScene(*engine, count, kind);
    for (auto _ : state) engine->Frame(1.0f / 60);
    // The inverted rate is seconds per component per frame: 1000 frames of 10000 components in 1 s
    // give 1e7 per second, shown as 100 ns.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Frame, updating, Kind::Updating)->Arg(10000)->Arg(1000);
BENCHMARK_CAPTURE(BM_Frame, hidden, Kind::Hidden)->Arg(10000);
BENCHMARK_CAPTURE(BM_Frame, switched_off, Kind::SwitchedOff)->Arg(10000);
BENCHMARK_CAPTURE(BM_Frame, without_update, Kind::NoUpdate)->Arg(10000);

void BM_EmptyFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->SwitchScene(std::make_unique<Scene>("empty", 0));
    for (auto _ : state) engine->Frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame);

// From nothing to the first frame of the start scene through the host, on a fresh data folder.
void BM_HostStartToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "hl-bench-host";
    for (auto _ : state) {
        // Deleting the previous run's folder is not timed, yet every iteration still starts
        // without saved data.
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        AppOptions o;
        o.dataDir = dir;
        o.manualClock = true;
        // Lives for one iteration, so its construction and destruction are both inside the
        // measured time.
        Host host(o);
        std::string error;
        if (!host.Start(error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(host.Execute("frames 1"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HostStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hl
