/*
 * Starts the app-event service once and reports activity on launch and on resume, doing nothing
 * when the engine has no analytics.
 */
#include "services/app_events_session.h"

#include "platform/analytics/analytics_services.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AppEventsSession);

void AppEventsSession::Awake() {
    AnalyticsServices* analytics = Eng().Analytics();
    if (!analytics || analytics->App().IsInitialized()) return;
    AppEventService& app = analytics->App();
    // The callback holds the service, not this component, and checks that initialisation succeeded
    // before reporting.
    app.Initialize([&app] {
        if (app.IsInitialized()) app.ReportActive();
    });
}

void AppEventsSession::OnApplicationPause(bool paused) {
    if (paused) return;  // only a resume is reported
    // A resume before initialisation has finished is not reported here.
    if (AnalyticsServices* analytics = Eng().Analytics(); analytics && analytics->App().IsInitialized())
        analytics->App().ReportActive();
}

void AppEventsSession::Describe(Fields& f) { Component::Describe(f); }

}  // namespace hl
