/*
 * Checks the design, param, app and online services wired together behind one object, and follows
 * an API key from the settings file to the param service. An event goes from a service call to the
 * sinks: the recorder holds it at once, while the file sinks gather lines until Flush or until the
 * services are destroyed. Param events also wait for a Start with an accepted key. Online start-up
 * reports its outcome through the GameThreadQueue, so the queue has to be run before the result
 * can be read.
 */
#include "platform/analytics/analytics_services.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/analytics/settings.h"
#include "test_support.h"

namespace hl {
namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::ReadLines;
using testing_support::TempDir;

// Sends exactly one event per service, so callers can expect one line or record from each. Start
// has to come before the param event, which would otherwise stay queued and reach no sink. A
// failed ASSERT_TRUE leaves only this helper, not the test that called it.
void SendOneOfEach(AnalyticsServices& services) {
    services.Design().NewDesignEvent("TAP CLICKED");
    ASSERT_TRUE(services.Param().Start("ABCDEFGHIJ0123456789"));
    services.Param().LogEvent("TAP EVENT", {{"TAP", "TAP"}});
    services.App().LogAppEvent("Level Start", std::nullopt, {{"levelNumber", 1}});
}

TEST(AnalyticsServicesTest, FileAnalyticsWritesOneFilePerService) {
    TempDir dir;
    GameThreadQueue queue;
    // TempDir makes only the parent folder, so "data" has to be created on the way to the first
    // write.
    auto services = MakeFileAnalytics(dir.Path() / "data", queue);
    // With files only there is no recorder, so callers need a null check before using Recorder().
    EXPECT_EQ(services->Recorder(), nullptr);
    SendOneOfEach(*services);
    EXPECT_TRUE(ReadLines(dir.Path() / "data" / kDesignEventsFile).empty());  // until the frame ends
    services->Flush();

    // Design events carry their name under eventId and the other two under name, so each row also
    // says which key to read.
    const struct {
        const char* file;
        const char* service;
        const char* nameKey;
        const char* name;
    } expected[] = {{kDesignEventsFile, "design", "eventId", "TAP CLICKED"},
                    {kParamEventsFile, "param", "name", "TAP EVENT"},
                    {kAppEventsFile, "app", "name", "Level Start"}};
    for (const auto& file : expected) {
        SCOPED_TRACE(file.file);
        const auto lines = ReadLines(dir.Path() / "data" / file.file);
        ASSERT_EQ(lines.size(), 1u);
        const json line = json::parse(lines[0]);
        EXPECT_EQ(line.at("service"), file.service);
        EXPECT_EQ(line.at(file.nameKey), file.name);
    }
}

TEST(AnalyticsServicesTest, HostAnalyticsWritesFilesAndRecords) {
    TempDir dir;
    GameThreadQueue queue;
    auto services = MakeFileAndRecordingAnalytics(dir.Path(), queue);
    ASSERT_NE(services->Recorder(), nullptr);
    SendOneOfEach(*services);
    services->Flush();

    ASSERT_EQ(ReadLines(dir.Path() / kParamEventsFile).size(), 1u);
    const auto param = services->Recorder()->Take("param");
    ASSERT_EQ(param.size(), 1u);
    // The file and the recorder were handed the same event, so their text must agree exactly.
    EXPECT_EQ(param[0].ToJsonLine(), ReadLines(dir.Path() / kParamEventsFile)[0]);
    EXPECT_EQ(services->Recorder()->Take("design").size(), 1u);
    EXPECT_EQ(services->Recorder()->Take("app").size(), 1u);
}

TEST(AnalyticsServicesTest, RecordingAnalyticsStartsOnlineServicesThroughTheQueue) {
    GameThreadQueue queue;
    auto services = MakeRecordingAnalytics(queue);
    std::optional<bool> result;
    services->Online().InitializeAsync({"production"}, [&](bool ok, std::string) { result = ok; });
    // The outcome is posted by a worker. Running the queue before it arrives would run nothing and
    // leave result empty.
    ASSERT_TRUE(testing_support::WaitForPost(queue));
    queue.RunPending();
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_TRUE(services->Online().IsInitialized());
}

// The key travels from the settings to the service with every log switched on, and must not
// show up in any event, event file or log line along the way.
TEST(AnalyticsSecretsTest, ApiKeyNeverLeavesMemory) {
    constexpr const char* kKey = "Q7W3E9R1T5Y8U2I4O6P0";
    // This is kKey without its last character, so searching for it also catches a key that was
    // logged cut short.
    constexpr const char* kNearMiss = "Q7W3E9R1T5Y8U2I4O6P";  // refused, and must not be echoed either
    TempDir dir;
    std::ofstream(dir.Path() / Settings::kFileName) << R"({"param_events_api_key": ")" << kKey << R"("})";
    // The environment wins over the file, so a value left in the shell would hide the key written
    // above.
    unsetenv("HYBRIDLAB_PARAM_EVENTS_API_KEY");

    testing::internal::CaptureStderr();
    std::string recorded;
    {
        // The block matters: nothing in it calls Flush, so leaving it is what writes the gathered
        // lines to the files read below. The queue comes first because the services are given a
        // reference to it and must be destroyed before it.
        GameThreadQueue queue;
        auto services = MakeFileAndRecordingAnalytics(dir.Path(), queue);
        ParamEventService& param = services->Param();
        param.Build({.crashReporting = true, .logging = true, .logLevel = ParamLogLevel::Verbose, .messaging = true});
        // Logged before any key is accepted, so it waits in the queue, survives the refused Start
        // and is delivered by the good one.
        param.LogEvent("WATCHED ADS", {{"ADS", "Professor Tube"}});
        EXPECT_FALSE(param.Start(kNearMiss));

        const auto key = Settings::Load(dir.Path(), "HYBRIDLAB_").Get("param_events_api_key");
        ASSERT_EQ(key, std::optional<std::string>(kKey));
        EXPECT_TRUE(param.Start(*key));
        param.LogEvent("TAP EVENT", {{"TAP", "TAP"}});
        for (const auto& event : services->Recorder()->TakeAll()) recorded += event.ToJsonLine() + "\n";
    }
    const std::string log = testing::internal::GetCapturedStderr();

    // These searches show that log, records and file really have content. Without them the "not
    // found" checks below would also pass on empty text.
    EXPECT_NE(log.find("api key refused"), std::string::npos) << log;
    EXPECT_NE(log.find("TAP EVENT"), std::string::npos) << "verbose logging was on: " << log;
    EXPECT_NE(recorded.find("WATCHED ADS"), std::string::npos);
    const std::string paramFile = ReadFile(dir.Path() / kParamEventsFile);
    EXPECT_NE(paramFile.find("TAP EVENT"), std::string::npos);
    for (const std::string_view secret : {kKey, kNearMiss}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
        EXPECT_EQ(recorded.find(secret), std::string::npos) << recorded;
        EXPECT_EQ(paramFile.find(secret), std::string::npos) << paramFile;
    }
}

}  // namespace
}  // namespace hl
