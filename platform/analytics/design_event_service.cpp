/*
 * Turns design and progression reports into JSON bodies and passes them to one sink under the
 * design service's name. One-off events go through Send, while prepared ones skip it and hand the
 * sink a shared, finished event. With a null sink both paths drop the event silently.
 */
#include "platform/analytics/design_event_service.h"

#include <utility>

namespace hl {

// The names go into the sent JSON, so changing one changes the data. "unknown" is reached only by
// a value cast from outside the enum.
const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

DesignEventService::DesignEventService(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}

void DesignEventService::NewDesignEvent(std::string eventId) {
    Send({{"kind", "design"}, {"eventId", std::move(eventId)}});
}

PreparedEvent DesignEventService::PrepareDesignEvent(std::string eventId) {
    // Prepare makes the JSON line here, once, so later sends need not build it again.
    return Prepare({std::string(kDesignService), {{"kind", "design"}, {"eventId", std::move(eventId)}}});
}

void DesignEventService::NewDesignEvent(const PreparedEvent& event) {
    if (sink_ && event) sink_->SendShared(event);
}

void DesignEventService::NewDesignEvent(std::string eventId, double value) {
    Send({{"kind", "design"}, {"eventId", std::move(eventId)}, {"value", value}});
}

void DesignEventService::NewProgressionEvent(ProgressionStatus status, std::string progression) {
    Send({{"kind", "progression"}, {"status", ToString(status)}, {"progression", std::move(progression)}});
}

void DesignEventService::Send(nlohmann::json body) {
    if (sink_) sink_->Send({std::string(kDesignService), std::move(body)});
}

}  // namespace hl
