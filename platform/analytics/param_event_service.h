#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/event_sink.h"

namespace hl {

// Levels of the service's own developer log, most detailed first.
enum class ParamLogLevel { Verbose, Debug, Info, Warn, Error };

struct ParamServiceConfig {
    bool crashReporting = false;
    bool logging = false;  // the service's own developer log lines, filtered by logLevel
    ParamLogLevel logLevel = ParamLogLevel::Warn;
    bool messaging = false;
};

// Named events with string parameters, sent once the service has been started with the app's
// api key.
//
// The api key is a secret of the build: it stays in this object's memory and is never put in
// an event, a log line or an error text.
//
// Events logged before a successful Start are queued (at most kMaxQueuedEvents; later ones are
// dropped with one warning) and delivered, in order, the moment Start succeeds. A failed Start
// leaves them queued.
class ParamEventService {
public:
    static constexpr std::size_t kMaxQueuedEvents = 1000;
    static constexpr std::size_t kApiKeyLength = 20;

    explicit ParamEventService(std::shared_ptr<EventSink> sink);

    // Settings for the next Start; may be called again, the latest one counts.
    void Build(const ParamServiceConfig& config);
    const ParamServiceConfig& Config() const { return config_; }

    // False, with a developer log line that names the rule but not the key, when the key is
    // not 20 upper-case letters and digits. Once started, a further Start changes nothing and
    // returns true.
    bool Start(std::string apiKey);
    bool IsStarted() const { return started_; }

    // {"kind":"event","name":...,"params":{...},"timed":false}
    void LogEvent(std::string name, std::map<std::string, std::string> params, bool timed = false);
    // The same event made once, for one the game logs again and again (a tap's), and its logging.
    static PreparedEvent PrepareEvent(std::string name, std::map<std::string, std::string> params, bool timed = false);
    void LogPrepared(const PreparedEvent& event);

    std::size_t QueuedCount() const { return queue_.size(); }

    static bool IsValidApiKey(std::string_view key);

private:
    static AnalyticsEvent MakeEvent(std::string name, std::map<std::string, std::string> params, bool timed);
    // Whether the event may be queued now; says so, or that the queue is full, once.
    bool MayQueue();
    void Deliver(const AnalyticsEvent& event);
    void LogSent(const AnalyticsEvent& event) const;
    bool Logs(ParamLogLevel level) const;
    void Log(ParamLogLevel level, std::string_view line) const;

    std::shared_ptr<EventSink> sink_;
    ParamServiceConfig config_;
    std::string apiKey_;  // never leaves this object
    bool started_ = false;
    std::deque<AnalyticsEvent> queue_;
    bool overflowReported_ = false;
    bool queuingReported_ = false;
};

}  // namespace hl
