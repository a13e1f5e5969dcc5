/*
 * Builds the object that holds the game's event services and decides where their events go. A
 * factory makes the sinks, wraps each in a TeeSink for every further receiver and hands the set to
 * the constructor, which keeps a second reference to the three service sinks. Flush and Persist
 * walk that list, so they reach the sinks without going through the services.
 */
#include "platform/analytics/analytics_services.h"

#include <utility>

namespace hl {

// sinks_ copies the pointers that design_, param_ and app_ then move out of the argument. Members
// are initialised in the order the class declares them, so sinks_ must stay declared before the
// services or it would hold nulls.
AnalyticsServices::AnalyticsServices(AnalyticsSinks sinks, GameThreadQueue& gameThread)
    : recorder_(sinks.recorder),
      sinks_{sinks.design, sinks.param, sinks.app},
      design_(std::move(sinks.design)),
      param_(std::move(sinks.param)),
      app_(std::move(sinks.app)),
      online_(gameThread) {}

void AnalyticsServices::Flush() {
    for (const auto& sink : sinks_)
        if (sink) sink->Flush();
}

void AnalyticsServices::Persist() {
    for (const auto& sink : sinks_)
        if (sink) sink->Persist();
}

namespace {

AnalyticsSinks FileSinks(const std::filesystem::path& dataDir) {
    return {std::make_shared<JsonLinesFileSink>(dataDir / kDesignEventsFile),
            std::make_shared<JsonLinesFileSink>(dataDir / kParamEventsFile),
            std::make_shared<JsonLinesFileSink>(dataDir / kAppEventsFile), nullptr};
}

// Each service's sink followed by `also`, when there is one.
AnalyticsSinks Also(AnalyticsSinks sinks, const std::shared_ptr<EventSink>& also) {
    if (!also) return sinks;
    auto tee = [&also](std::shared_ptr<EventSink> sink) -> std::shared_ptr<EventSink> {
        return std::make_shared<TeeSink>(std::vector<std::shared_ptr<EventSink>>{std::move(sink), also});
    };
    // The recorder is passed on bare, so Recorder() still finds it beneath the tees.
    return {tee(sinks.design), tee(sinks.param), tee(sinks.app), sinks.recorder};
}

}  // namespace

std::unique_ptr<AnalyticsServices> MakeFileAnalytics(const std::filesystem::path& dataDir,
                                                     GameThreadQueue& gameThread, std::shared_ptr<EventSink> also) {
    return std::make_unique<AnalyticsServices>(Also(FileSinks(dataDir), also), gameThread);
}

std::unique_ptr<AnalyticsServices> MakeRecordingAnalytics(GameThreadQueue& gameThread, std::shared_ptr<EventSink> also) {
    auto recorder = std::make_shared<EventRecorder>();
    // The three services share one recorder, so without `also` a single Flush or Persist calls it
    // three times.
    return std::make_unique<AnalyticsServices>(Also(AnalyticsSinks{recorder, recorder, recorder, recorder}, also),
                                               gameThread);
}

std::unique_ptr<AnalyticsServices> MakeFileAndRecordingAnalytics(const std::filesystem::path& dataDir,
                                                                 GameThreadQueue& gameThread,
                                                                 std::shared_ptr<EventSink> also) {
    auto recorder = std::make_shared<EventRecorder>();
    const AnalyticsSinks files = FileSinks(dataDir);
    auto tee = [&recorder](std::shared_ptr<EventSink> file) {
        return std::make_shared<TeeSink>(std::vector<std::shared_ptr<EventSink>>{std::move(file), recorder});
    };
    // With `also` the tees nest: TeeSink{TeeSink{file, recorder}, also}.
    return std::make_unique<AnalyticsServices>(
        Also(AnalyticsSinks{tee(files.design), tee(files.param), tee(files.app), recorder}, also), gameThread);
}

}  // namespace hl
