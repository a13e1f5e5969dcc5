/*
 * Asks for the online services as soon as the component awakes, passing on the configured
 * environment name, and does nothing when there is no analytics service.
 */
#include "services/services_init.h"

#include "platform/analytics/analytics_services.h"
#include "platform/analytics/dev_log.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(ServicesInit);

void ServicesInit::Awake() {
    AnalyticsServices* analytics = Eng().Analytics();
    if (!analytics) return;
    OnlineServicesOptions options;
    options.environment = environment;
    // The callback captures nothing, so it does not depend on this component still existing.
    analytics->Online().InitializeAsync(options, [](bool ok, std::string error) {
        if (!ok) AnalyticsDevLog("online services did not start: " + error);
    });
}

void ServicesInit::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("environment", environment);
}

}  // namespace hl
