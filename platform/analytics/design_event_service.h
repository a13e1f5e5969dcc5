#pragma once

#include <memory>
#include <string>

#include "platform/analytics/event_sink.h"

namespace hl {

enum class ProgressionStatus { Start, Complete, Fail };

// Design events (an event id, optionally with a number) and progression events.
//
// Events are sent whether or not Initialize has run: the start scene initialises the service,
// but a component elsewhere may report something first, and nothing in the game depends on
// the order. The initialised flag is kept for the components that ask.
class DesignEventService {
public:
    explicit DesignEventService(std::shared_ptr<EventSink> sink);

    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

    // {"kind":"design","eventId":...}
    void NewDesignEvent(std::string eventId);
    // The same event made once, for one the game sends again and again (a tap's), and its sending.
    static PreparedEvent PrepareDesignEvent(std::string eventId);
    void NewDesignEvent(const PreparedEvent& event);
    // {"kind":"design","eventId":...,"value":...}
    void NewDesignEvent(std::string eventId, double value);
    // {"kind":"progression","status":"start"|"complete"|"fail","progression":...}
    void NewProgressionEvent(ProgressionStatus status, std::string progression);

private:
    void Send(nlohmann::json body);

    std::shared_ptr<EventSink> sink_;
    bool initialized_ = false;
};

const char* ToString(ProgressionStatus status);

}  // namespace hl
