// The desktop's saved game: one SQLite file in the user's data folder.
#include "app/host/game_app.h"
#include "platform/store/sqlite_backend.h"

namespace hl {

std::filesystem::path DeviceDataDir(const std::string& appName) { return DefaultDataDir(appName); }

std::shared_ptr<StoreBackend> OpenDeviceStore(const std::filesystem::path& dataDir, std::shared_ptr<Clock> clock) {
    SqliteBackendOptions so;
    so.utcNow = [clock = std::move(clock)] { return clock->UtcNowTicks(); };  // backups named in game time
    so.lockFolder = true;  // one running copy of the game per data folder
    return std::make_shared<SqliteBackend>(StorePathIn(dataDir), std::move(so));
}

namespace {
// A store written key by key: the file's keys, and every other key the game holds removed.
bool ReplaceKeyByKey(StoreBackend& backend, const std::vector<std::string>& held,
                     const std::map<std::string, PrefValue>& values) {
    std::vector<PrefChange> changes;
    for (const std::string& key : held)
        if (!values.count(key)) changes.push_back({key, nullptr});
    for (const auto& [key, value] : values) changes.push_back({key, &value});
    return backend.WriteAll(changes);
}
}  // namespace

// SQLite as `hybridlab save import` does it, after the backup that opening the store made.
bool ReplaceDeviceStore(StoreBackend& backend, const std::vector<std::string>& held,
                        const std::map<std::string, PrefValue>& values) {
    if (auto* sqlite = dynamic_cast<SqliteBackend*>(&backend)) return sqlite->ReplaceAll(values);
    return ReplaceKeyByKey(backend, held, values);
}

}  // namespace hl
