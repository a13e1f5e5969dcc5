#pragma once

#include <filesystem>
#include <memory>

#include "platform/analytics/app_event_service.h"
#include "platform/analytics/design_event_service.h"
#include "platform/analytics/event_sink.h"
#include "platform/analytics/game_thread_queue.h"
#include "platform/analytics/online_services.h"
#include "platform/analytics/param_event_service.h"
#include "platform/analytics/play_data_sharing.h"

namespace hl {

// The sink of each service, and the recorder among them if there is one.
struct AnalyticsSinks {
    std::shared_ptr<EventSink> design;
    std::shared_ptr<EventSink> param;
    std::shared_ptr<EventSink> app;
    std::shared_ptr<EventRecorder> recorder;  // may be null
};

// Everything the game reports to or starts on the platform, in one object the engine owns.
class AnalyticsServices {
public:
    AnalyticsServices(AnalyticsSinks sinks, GameThreadQueue& gameThread);
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    DesignEventService& Design() { return design_; }
    ParamEventService& Param() { return param_; }
    AppEventService& App() { return app_; }
    OnlineServices& Online() { return online_; }
    // The recorder that sees every service's events, or null when events only go to files.
    EventRecorder* Recorder() const { return recorder_.get(); }
    // Writes out the events gathered since the last call: once a frame.
    void Flush();
    // The same, and everything the sinks hold made durable: at a pause.
    void Persist();

    // The player's "Share play data" switch, when events can leave the device; null otherwise.
    PlayDataSharing* Sharing() const { return sharing_.get(); }
    void SetSharingSwitch(std::shared_ptr<PlayDataSharing> sharing) { sharing_ = std::move(sharing); }

private:
    std::shared_ptr<EventRecorder> recorder_;
    std::shared_ptr<PlayDataSharing> sharing_;
    std::vector<std::shared_ptr<EventSink>> sinks_;  // each service's, to flush
    DesignEventService design_;
    ParamEventService param_;
    AppEventService app_;
    OnlineServices online_;
};

// File names of the services' event files in the data folder.
inline constexpr const char* kDesignEventsFile = "design-events.jsonl";
inline constexpr const char* kParamEventsFile = "param-events.jsonl";
inline constexpr const char* kAppEventsFile = "app-events.jsonl";

// One JSON-lines file per service in the data folder: the game's default. Each factory hands every
// event to `also` too when one is given (the outbox that takes them off the device).
std::unique_ptr<AnalyticsServices> MakeFileAnalytics(const std::filesystem::path& dataDir,
                                                     GameThreadQueue& gameThread,
                                                     std::shared_ptr<EventSink> also = nullptr);
// Events only in memory, for tests.
std::unique_ptr<AnalyticsServices> MakeRecordingAnalytics(GameThreadQueue& gameThread,
                                                          std::shared_ptr<EventSink> also = nullptr);
// Files as in MakeFileAnalytics plus a recorder, for the headless host.
std::unique_ptr<AnalyticsServices> MakeFileAndRecordingAnalytics(const std::filesystem::path& dataDir,
                                                                 GameThreadQueue& gameThread,
                                                                 std::shared_ptr<EventSink> also = nullptr);

}  // namespace hl
