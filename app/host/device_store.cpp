// The desktop's saved game: one SQLite file in the user's data folder.
#include "app/host/game_app.h"
#include "platform/store/sqlite_backend.h"

namespace hl {

std::filesystem::path DeviceDataDir(const std::string& appName) { return DefaultDataDir(appName); }

std::shared_ptr<StoreBackend> OpenDeviceStore(const std::filesystem::path& dataDir) {
    return std::make_shared<SqliteBackend>(StorePathIn(dataDir));
}

}  // namespace hl
