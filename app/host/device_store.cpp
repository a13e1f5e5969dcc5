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

}  // namespace hl
