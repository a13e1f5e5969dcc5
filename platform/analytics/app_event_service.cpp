/*
 * Builds the JSON bodies of app events and passes them, tagged with the service name, to a shared
 * sink.
 */
#include "platform/analytics/app_event_service.h"

#include <utility>

namespace hl {

AppEventService::AppEventService(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}

void AppEventService::Initialize(std::function<void()> onComplete) {
    // Set before the callback, so that code run by it already sees IsInitialized() return true.
    initialized_ = true;
    if (onComplete) onComplete();
}

void AppEventService::LogAppEvent(std::string name, std::optional<double> valueToSum,
                                  nlohmann::json params) {
    nlohmann::json body = {{"kind", "app_event"}, {"name", std::move(name)}};
    if (valueToSum) body["valueToSum"] = *valueToSum;
    body["params"] = params.is_null() ? nlohmann::json::object() : std::move(params);
    Send(std::move(body));
}

void AppEventService::ReportActive() { Send({{"kind", "activate_app"}}); }

void AppEventService::Send(nlohmann::json body) {
    // Without a sink the event is dropped silently, so the reporting methods need no check.
    if (sink_) sink_->Send({std::string(kAppService), std::move(body)});
}

}  // namespace hl
