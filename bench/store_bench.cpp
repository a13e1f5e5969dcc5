// Speed of the saved state: reads and writes the game does every frame, and the flush at a pause.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/pref_store.h"

namespace hl {
namespace {

// A store holding about as many keys as a well-advanced laboratory.
std::unique_ptr<PrefStore> FilledStore() {
    auto store = std::make_unique<PrefStore>(std::make_shared<MemoryBackend>());
    for (int i = 0; i < 400; ++i) store->SetInt("CatContainerPart" + std::to_string(i), i);
    store->SetFloat("Money", 30.0f);
    return store;
}

void BM_GetFloatByName(benchmark::State& state) {
    auto store = FilledStore();
    for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat("Money", 30.0f));
}
BENCHMARK(BM_GetFloatByName);

void BM_GetFloatByKey(benchmark::State& state) {
    auto store = FilledStore();
    PrefStore::Key money = store->Resolve("Money");
    for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat(money, 30.0f));
}
BENCHMARK(BM_GetFloatByKey);

void BM_SetFloatByName(benchmark::State& state) {
    auto store = FilledStore();
    float money = 30.0f;
    for (auto _ : state) {
        money += 1.0f;  // a real change each time, as the balance grows
        store->SetFloat("Money", money);
    }
    benchmark::DoNotOptimize(store->GetFloat("Money", 0.0f));
}
BENCHMARK(BM_SetFloatByName);

void BM_SetFloatByKey(benchmark::State& state) {
    auto store = FilledStore();
    PrefStore::Key moneyKey = store->Resolve("Money");
    float money = 30.0f;
    for (auto _ : state) {
        money += 1.0f;
        store->SetFloat(moneyKey, money);
    }
    benchmark::DoNotOptimize(store->GetFloat(moneyKey, 0.0f));
}
BENCHMARK(BM_SetFloatByKey);

void BM_SaveChangedKeysToSqlite(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hl_store_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::path dir = pattern;
    {
        PrefStore store(std::make_shared<SqliteBackend>(StorePathIn(dir)));
        std::vector<PrefStore::Key> keys;
        for (int i = 0; i < state.range(0); ++i) {
            keys.push_back(store.Resolve("CatContainerPart" + std::to_string(i)));
        }
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (PrefStore::Key key : keys) store.SetInt(key, round);
            state.ResumeTiming();
            if (!store.Save()) state.SkipWithError("save failed");
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveChangedKeysToSqlite)->Arg(500)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hl
