/*
 * Wires three event services to their sinks and decides where events end up: in files, in memory
 * or in both. Each factory builds the sinks, and the constructor keeps a second reference to each
 * so that Flush can reach them without going through the services.
 */
#include "platform/analytics/analytics_services.h"

#include <utility>

namespace hl {

// Members initialise in declaration order, so sinks_ copies the pointers before the services move
// them out. Declaring sinks_ after the services would leave it holding nulls, and Flush would do
// nothing.
AnalyticsServices::AnalyticsServices(AnalyticsSinks sinks, GameThreadQueue& gameThread)
    : recorder_(sinks.recorder),
      sinks_{sinks.design, sinks.param, sinks.app},
      design_(std::move(sinks.design)),
      param_(std::move(sinks.param)),
      app_(std::move(sinks.app)),
      online_(gameThread) {}

// In the memory-only setup the three entries are one recorder, which is then flushed three times
// per call.
void AnalyticsServices::Flush() {
    for (const auto& sink : sinks_)
        if (sink) sink->Flush();
}

namespace {

AnalyticsSinks FileSinks(const std::filesystem::path& dataDir) {
    return {std::make_shared<JsonLinesFileSink>(dataDir / kDesignEventsFile),
            std::make_shared<JsonLinesFileSink>(dataDir / kParamEventsFile),
            std::make_shared<JsonLinesFileSink>(dataDir / kAppEventsFile), nullptr};
}

}  // namespace

std::unique_ptr<AnalyticsServices> MakeFileAnalytics(const std::filesystem::path& dataDir,
                                                     GameThreadQueue& gameThread) {
    return std::make_unique<AnalyticsServices>(FileSinks(dataDir), gameThread);
}

std::unique_ptr<AnalyticsServices> MakeRecordingAnalytics(GameThreadQueue& gameThread) {
    auto recorder = std::make_shared<EventRecorder>();
    return std::make_unique<AnalyticsServices>(AnalyticsSinks{recorder, recorder, recorder, recorder}, gameThread);
}

std::unique_ptr<AnalyticsServices> MakeFileAndRecordingAnalytics(const std::filesystem::path& dataDir,
                                                                 GameThreadQueue& gameThread) {
    auto recorder = std::make_shared<EventRecorder>();
    const AnalyticsSinks files = FileSinks(dataDir);
    // Each service gets its own tee, over its own file and the one shared recorder.
    auto tee = [&recorder](std::shared_ptr<EventSink> file) {
        return std::make_shared<TeeSink>(std::vector<std::shared_ptr<EventSink>>{std::move(file), recorder});
    };
    return std::make_unique<AnalyticsServices>(
        AnalyticsSinks{tee(files.design), tee(files.param), tee(files.app), recorder}, gameThread);
}

}  // namespace hl
