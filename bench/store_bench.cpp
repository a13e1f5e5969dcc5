// Speed of the saved state: reads and writes the game does every frame, and the flush at a pause.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/sqlite_backend.h"
#include "platform/store/store_backups.h"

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

// A folder of its own for one benchmark, removed at the end.
struct BenchFolder {
    std::filesystem::path dir;
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hl_store_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    }
    ~BenchFolder() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

constexpr int kStoreKeys = 2000;  // a well-advanced laboratory, with room to spare

// A store of 2000 keys on a fresh folder, saved once, as the game opens it: its folder locked or not.
struct BenchStore {
    BenchFolder folder;
    std::unique_ptr<PrefStore> store;
    std::vector<PrefStore::Key> keys;
    explicit BenchStore(bool lockFolder) {
        if (folder.dir.empty()) return;
        SqliteBackendOptions options;
        options.backups = false;
        options.lockFolder = lockFolder;
        store = std::make_unique<PrefStore>(std::make_shared<SqliteBackend>(StorePathIn(folder.dir), options));
        for (int i = 0; i < kStoreKeys; ++i) {
            keys.push_back(store->Resolve("CatContainerPart" + std::to_string(i)));
            store->SetInt(keys.back(), 0);
        }
        // The running game's own values of the keys a pause sets.
        store->SetInt("Scene", 1);
        store->SetInt("WholeSalePurchase", 10);
        if (!store->Save()) store.reset();
    }
    void Change(int count, int round) {
        for (int i = 0; i < count; ++i) store->SetInt(keys[size_t(i)], round);
    }
};

// What a pause writes before its flush: the next start a fresh one, its time away measured from now.
void WritePauseState(PrefStore& store, int round) {
    const std::string stamp = "2027-01-04T07:" + std::to_string(10 + round / 60 % 50) + ":" + std::to_string(10 + round % 50);
    store.SetInt("Scene", 0);
    store.SetInt("WholeSalePurchase", 1);
    store.SetString("DailyIncomingTime", stamp);
    store.SetString("LastTime", stamp);
    store.SetFloat("Gains", float(round) * 0.25f);
}

// A save of N changed keys out of a store of 2000: the flush at a pause (500) and a typical
// frame's worth (10); with the folder's lock held, as the game holds it, or not.
void BM_SaveChangedKeysToSqlite(benchmark::State& state) {
    BenchStore bench(state.range(1) != 0);
    if (!bench.store) return state.SkipWithError("no store");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Change(int(state.range(0)), ++round);
        state.ResumeTiming();
        if (!bench.store->Save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveChangedKeysToSqlite)
    ->ArgNames({"keys", "locked"})
    ->Args({500, 0})->Args({500, 1})->Args({10, 0})->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// The same N changed keys with the pause's state: a pause's flush on a folder nobody locks (autosave:0,
// the store as it was before the lock and the autosave), or the autosave on the locked folder
// (autosave:1: the pause's state written into the flush and taken back in memory, as the game's
// autosave does it).
void BM_PauseFlushOrAutosave(benchmark::State& state) {
    const bool autosave = state.range(1) != 0;
    BenchStore bench(autosave);
    if (!bench.store) return state.SkipWithError("no store");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Change(int(state.range(0)), ++round);
        state.ResumeTiming();
        const bool saved = autosave ? bench.store->SaveWith([&] { WritePauseState(*bench.store, round); })
                                    : (WritePauseState(*bench.store, round), bench.store->Save());
        if (!saved) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PauseFlushOrAutosave)
    ->ArgNames({"keys", "autosave"})
    ->Args({500, 0})->Args({500, 1})->Args({10, 0})->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// The same rows written by SQLite alone (WAL, full sync, one prepared statement, one
// transaction): the floor the store's save is measured against.
void BM_PlainSqliteCommitOfRows(benchmark::State& state) {
    BenchFolder folder;
    if (folder.dir.empty()) return state.SkipWithError("no temporary folder");
    sqlite3* db = nullptr;
    sqlite3_open((folder.dir / "plain.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE t (key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES (?1, 0, ?2)", -1, &insert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < kStoreKeys; ++i) keys.push_back("CatContainerPart" + std::to_string(i));
    auto write = [&](size_t count, int value) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < count; ++i) {
            sqlite3_bind_text(insert, 1, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, value);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    write(keys.size(), 0);
    int round = 0;
    for (auto _ : state) write(size_t(state.range(0)), ++round);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
BENCHMARK(BM_PlainSqliteCommitOfRows)->Arg(500)->Arg(10)->Unit(benchmark::kMillisecond);

// The backup made at a start, of a store of 2000 keys.
void BM_BackupOfTheStore(benchmark::State& state) {
    BenchFolder folder;
    if (folder.dir.empty()) return state.SkipWithError("no temporary folder");
    const std::filesystem::path path = StorePathIn(folder.dir);
    {
        PrefStore store(std::make_shared<SqliteBackend>(path));
        for (int i = 0; i < kStoreKeys; ++i) store.SetInt("CatContainerPart" + std::to_string(i), i);
        if (!store.Save()) return state.SkipWithError("save failed");
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int64_t ticks = *ParseIso8601Utc("2026-12-24T00:00:00Z");
    for (auto _ : state) {
        ticks += kTicksPerSecond;
        std::string error;
        if (!MakeBackup(db, BackupFolderOf(path), ticks, error)) state.SkipWithError(error.c_str());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BackupOfTheStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hl
