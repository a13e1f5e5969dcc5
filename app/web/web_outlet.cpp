#include "app/host/game_app.h"

namespace hl {

// The page keeps its own outbox in IndexedDB and delivers it with fetch (app/web/page); the game's
// side of the browser build has nothing to open here.
std::shared_ptr<AnalyticsOutlet> OpenDeviceOutlet(const std::filesystem::path&, const std::string&, std::shared_ptr<Clock>) {
    return nullptr;
}

}  // namespace hl
