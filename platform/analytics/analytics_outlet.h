#pragma once

#include <memory>

#include "platform/analytics/event_sink.h"
#include "platform/analytics/play_data_sharing.h"

namespace hl {

// Where a device's events leave it: the sink that takes them, the player's switch that decides
// whether they may, and what a killed process does to it. Each kind of build has its own.
class AnalyticsOutlet {
public:
    virtual ~AnalyticsOutlet() = default;
    virtual std::shared_ptr<EventSink> Sink() const = 0;
    virtual std::shared_ptr<PlayDataSharing> Sharing() const = 0;
    // The process is killed: what was taken and not yet made durable is lost.
    virtual void Kill() = 0;
};

}  // namespace hl
