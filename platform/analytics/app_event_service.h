#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics/event_sink.h"

namespace hl {

// App events (a name, an optional value to sum and parameters) and the "app became active"
// report. Like the design events, they are sent whether or not the service is initialised.
class AppEventService {
public:
    explicit AppEventService(std::shared_ptr<EventSink> sink);

    // Nothing to connect to here, so initialisation completes at once: the service is marked
    // initialised, then onComplete (if any) runs before Initialize returns. A second call
    // just runs its callback again.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return initialized_; }

    // {"kind":"app_event","name":...,"valueToSum":...,"params":{...}}; "valueToSum" only when
    // given, and null params are sent as an empty object.
    void LogAppEvent(std::string name, std::optional<double> valueToSum, nlohmann::json params);
    // {"kind":"activate_app"}
    void ReportActive();

private:
    void Send(nlohmann::json body);

    std::shared_ptr<EventSink> sink_;
    bool initialized_ = false;
};

}  // namespace hl
