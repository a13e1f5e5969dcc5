#include "services/param_events_init.h"

#include "platform/analytics/analytics_services.h"
#include "platform/analytics/settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(ParamEventsInit);

void ParamEventsInit::Start() {
    apiKey_ = Settings::Load(Eng().DataDir(), Eng().EnvironmentPrefix()).Get(apiKeySetting).value_or("");
    AnalyticsServices* analytics = Eng().Analytics();
    if (!analytics) return;
    ParamServiceConfig config;
    config.crashReporting = true;
    config.logging = true;
    config.logLevel = ParamLogLevel::Verbose;
    config.messaging = true;
    analytics->Param().Build(config);
    // A missing or malformed key is reported by the service without the key itself.
    analytics->Param().Start(apiKey_);
}

void ParamEventsInit::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("apiKeySetting", apiKeySetting);
    // The key itself is a secret: the table only tells whether one was found.
    f.Computed("apiKey", "string", [](ParamEventsInit& p) { return Value(std::string(p.HasApiKey() ? "(set)" : "")); });
}

}  // namespace hl
