/*
 * Opens the analytics outlet from the settings of the data folder and environment; a failed open
 * is logged and returns null, which GameApp::Start takes as running without an outlet.
 */
#include "app/host/game_app.h"
#include "platform/analytics/device_delivery.h"
#include "platform/analytics/dev_log.h"
#include "platform/analytics/settings.h"

namespace hl {

std::shared_ptr<AnalyticsOutlet> OpenDeviceOutlet(const std::filesystem::path& dataDir, const std::string& environmentPrefix,
                                                  std::shared_ptr<Clock> clock) {
    const DeliveryTarget target = DeliveryTargetFrom(Settings::Load(dataDir, environmentPrefix));
    std::string error;
    // Holds its own shared_ptr, so the clock lives as long as this function does.
    auto now = [clock] { return (clock->UtcNowTicks() - kUnixEpochTicks) / 10000; };
    std::shared_ptr<DeviceDelivery> delivery = DeviceDelivery::Open(dataDir, target, now, error);
    if (!delivery) AnalyticsDevLog(error + "; play data stays on the device");
    return delivery;
}

}  // namespace hl
