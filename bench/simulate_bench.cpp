// The balance simulator's speed: simulated hours of each profile, as frames and simulated hours per
// second of the machine.
#include <benchmark/benchmark.h>

#include "app/sim/simulator.h"

namespace {

void SimulatedHours(benchmark::State& state, const char* profile) {
    hl::SimulateOptions options;
    options.profile = profile;
    options.hours = static_cast<double>(state.range(0));
    options.contentDir = HYBRIDLAB_CONTENT_DIR;
    uint64_t frames = 0;
    for (auto _ : state) {
        hl::SimulationResult result;
        std::string error;
        if (!hl::Simulate(options, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames += result.frames;
    }
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["sim_h/s"] =
        benchmark::Counter(options.hours * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One and four hours: the cost per hour stays flat as the game grows.
BENCHMARK_CAPTURE(SimulatedHours, tapper, "tapper")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(SimulatedHours, engaged, "engaged")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(SimulatedHours, idle, "idle")->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
