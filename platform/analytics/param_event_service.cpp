/*
 * Turns named events with text parameters into analytics events and hands them to a sink once a
 * well-formed API key has been given. Until Start accepts a key, events wait in a bounded queue;
 * Start sends them in the order logged, and later ones go out directly. Build supplies the log
 * settings, so it belongs before the calls whose messages should follow them. The queue and flags
 * have no lock, so calls must not overlap.
 */
#include "platform/analytics/param_event_service.h"

#include <algorithm>
#include <utility>

#include "platform/analytics/dev_log.h"

namespace hl {

ParamEventService::ParamEventService(std::shared_ptr<EventSink> sink) : sink_(std::move(sink)) {}

void ParamEventService::Build(const ParamServiceConfig& config) {
    config_ = config;
    Log(ParamLogLevel::Debug, std::string("param events: built: crash reporting ") + (config.crashReporting ? "on" : "off") +
                                  ", messaging " + (config.messaging ? "on" : "off"));
}

bool ParamEventService::IsValidApiKey(std::string_view key) {
    // The length test also refuses an empty key, for which all_of alone would return true.
    return key.size() == kApiKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool ParamEventService::Start(std::string apiKey) {
    // A repeated call succeeds without looking at its key; the first one stays.
    if (started_) return true;
    if (!IsValidApiKey(apiKey)) {
        // A build mistake, so it is reported whatever the log settings say. Only the length is
        // named: even a wrong key may be most of a right one.
        AnalyticsDevLogOnce("param events: api key refused (" + std::to_string(apiKey.size()) +
                        " characters; expected 20 upper-case letters and digits); events stay queued");
        // Nothing has changed at this point, so Start can be called again with another key.
        return false;
    }
    apiKey_ = std::move(apiKey);
    started_ = true;
    Log(ParamLogLevel::Info, "param events: started, delivering " + std::to_string(queue_.size()) + " queued events");
    while (!queue_.empty()) {
        // Removed only after delivery, because Deliver works on a reference to the front element.
        Deliver(queue_.front());
        queue_.pop_front();
    }
    return true;
}

AnalyticsEvent ParamEventService::MakeEvent(std::string name, std::map<std::string, std::string> params, bool timed) {
    return {std::string(kParamService),
            {{"kind", "event"}, {"name", std::move(name)}, {"params", std::move(params)}, {"timed", timed}}};
}

PreparedEvent ParamEventService::PrepareEvent(std::string name, std::map<std::string, std::string> params, bool timed) {
    return Prepare(MakeEvent(std::move(name), std::move(params), timed));
}

void ParamEventService::LogEvent(std::string name, std::map<std::string, std::string> params, bool timed) {
    AnalyticsEvent event = MakeEvent(std::move(name), std::move(params), timed);
    if (started_) Deliver(event);
    else if (MayQueue()) queue_.push_back(std::move(event));
}

void ParamEventService::LogPrepared(const PreparedEvent& event) {
    if (!event) return;
    if (started_) {
        if (sink_) sink_->SendShared(event);
        LogSent(*event);
    } else if (MayQueue()) {
        // The queue stores a copy, so an event prepared before the start later goes out through
        // Send, not SendShared.
        queue_.push_back(*event);
    }
}

bool ParamEventService::MayQueue() {
    // A full queue refuses the new event and keeps the oldest ones.
    if (queue_.size() >= kMaxQueuedEvents) {
        if (!overflowReported_) Log(ParamLogLevel::Warn, "param events: not started and queue full; dropping events");
        overflowReported_ = true;
        return false;
    }
    // Said when queuing begins, not for every event queued.
    if (!queuingReported_) Log(ParamLogLevel::Debug, "param events: queued until started");
    queuingReported_ = true;
    return true;
}

void ParamEventService::Deliver(const AnalyticsEvent& event) {
    if (sink_) sink_->Send(event);
    LogSent(event);
}

void ParamEventService::LogSent(const AnalyticsEvent& event) const {
    // Tested first, so the JSON text is built only when it will be logged.
    if (Logs(ParamLogLevel::Verbose)) AnalyticsDevLog("param events: sent " + event.ToJsonLine());
}

bool ParamEventService::Logs(ParamLogLevel level) const { return config_.logging && level >= config_.logLevel; }

void ParamEventService::Log(ParamLogLevel level, std::string_view line) const {
    if (Logs(level)) AnalyticsDevLogOnce(line);
}

}  // namespace hl
