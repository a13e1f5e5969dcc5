/*
 * Checks the JSON bodies that three analytics services hand to an EventRecorder: a test calls a
 * service, takes the events from the recorder and compares them with the expected body. The design
 * and app services record at once, even before Initialize. The param service holds events in a
 * bounded queue until Start accepts a key, then passes them on in order. Taking events also
 * removes them, so successive checks in one test see only what came since the last.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/analytics/app_event_service.h"
#include "platform/analytics/design_event_service.h"
#include "platform/analytics/param_event_service.h"
#include "test_support.h"

namespace hl {
namespace {

using nlohmann::json;
using testing_support::LogCapture;

// The one event a call sent, checked to be the only one and for the right service.
json OnlyBody(EventRecorder& recorder, std::string_view service) {
    // Size counts the events of all services and Take returns those of one, so an event sent for
    // the wrong service fails the second check.
    EXPECT_EQ(recorder.Size(), 1u);
    auto events = recorder.Take(service);
    EXPECT_EQ(events.size(), 1u);
    // A failed EXPECT does not end the function, so front must not be reached with an empty list;
    // the null body then fails the caller's comparison.
    return events.empty() ? json() : events.front().body;
}

// ---- Design events

struct DesignCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* label;
    std::function<void(DesignEventService&)> call;
    json expected;
};

class DesignEventServiceTest : public testing::TestWithParam<DesignCase> {};

TEST_P(DesignEventServiceTest, SendsExactBody) {
    auto recorder = std::make_shared<EventRecorder>();
    DesignEventService service(recorder);
    GetParam().call(service);
    EXPECT_EQ(OnlyBody(*recorder, kDesignService), GetParam().expected);
}

// The prepared event must give the same body as the plain one. The value 10 matches 10.0 because
// nlohmann compares numbers by value, not by type.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DesignEventServiceTest,
    testing::Values(
        DesignCase{"EventId", [](DesignEventService& s) { s.NewDesignEvent("TAP CLICKED"); },
                   {{"kind", "design"}, {"eventId", "TAP CLICKED"}}},
        DesignCase{"PreparedEventId",
                   [](DesignEventService& s) { s.NewDesignEvent(DesignEventService::PrepareDesignEvent("TAP CLICKED")); },
                   {{"kind", "design"}, {"eventId", "TAP CLICKED"}}},
        DesignCase{"EventIdWithValue", [](DesignEventService& s) { s.NewDesignEvent("SPENT DIAMOND", 10); },
                   {{"kind", "design"}, {"eventId", "SPENT DIAMOND"}, {"value", 10.0}}},
        DesignCase{"ProgressionStart",
                   [](DesignEventService& s) { s.NewProgressionEvent(ProgressionStatus::Start, "Level 1"); },
                   {{"kind", "progression"}, {"status", "start"}, {"progression", "Level 1"}}},
        DesignCase{"ProgressionComplete",
                   [](DesignEventService& s) { s.NewProgressionEvent(ProgressionStatus::Complete, "Level 4"); },
                   {{"kind", "progression"}, {"status", "complete"}, {"progression", "Level 4"}}},
        DesignCase{"ProgressionFail",
                   [](DesignEventService& s) { s.NewProgressionEvent(ProgressionStatus::Fail, "Level 12"); },
                   {{"kind", "progression"}, {"status", "fail"}, {"progression", "Level 12"}}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(DesignEventServiceLifecycleTest, SendsBeforeAndAfterInitialize) {
    auto recorder = std::make_shared<EventRecorder>();
    DesignEventService service(recorder);
    EXPECT_FALSE(service.IsInitialized());
    service.NewDesignEvent("early");
    service.Initialize();
    EXPECT_TRUE(service.IsInitialized());
    service.NewDesignEvent("late");
    const auto events = recorder->Take(kDesignService);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].body.at("eventId"), "early");
    EXPECT_EQ(events[1].body.at("eventId"), "late");
}

// ---- App events

TEST(AppEventServiceTest, AppEventBodies) {
    auto recorder = std::make_shared<EventRecorder>();
    AppEventService service(recorder);

    // Without a value the body has no valueToSum at all, rather than a null one.
    service.LogAppEvent("Level Start", std::nullopt, {{"levelNumber", 3}});
    EXPECT_EQ(OnlyBody(*recorder, kAppService),
              (json{{"kind", "app_event"}, {"name", "Level Start"}, {"params", {{"levelNumber", 3}}}}));

    // Null params are sent as an empty object, so the key is still there.
    service.LogAppEvent("Purchase", 2.5, nullptr);
    EXPECT_EQ(OnlyBody(*recorder, kAppService),
              (json{{"kind", "app_event"}, {"name", "Purchase"}, {"valueToSum", 2.5}, {"params", json::object()}}));

    service.ReportActive();
    EXPECT_EQ(OnlyBody(*recorder, kAppService), (json{{"kind", "activate_app"}}));
}

TEST(AppEventServiceTest, InitializeCallbackSeesTheServiceInitialised) {
    AppEventService service(std::make_shared<EventRecorder>());
    int calls = 0;
    bool initialisedInCallback = false;
    EXPECT_FALSE(service.IsInitialized());
    // The service is marked initialised before the callback runs, and the callback runs inside the
    // call: the count is already 1 when Initialize returns.
    service.Initialize([&] {
        ++calls;
        initialisedInCallback = service.IsInitialized();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(initialisedInCallback);
    EXPECT_NO_THROW(service.Initialize(nullptr));
    EXPECT_TRUE(service.IsInitialized());
}

// ---- Param events

constexpr const char* kGoodKey = "ABCDEFGHIJ0123456789";

class ParamEventServiceTest : public testing::Test {
protected:
    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    // Declared after the recorder because members are initialised in the order of their
    // declaration; the other way round the service would copy a pointer that does not exist yet.
    ParamEventService service{recorder};

    std::vector<std::string> Delivered() {
        std::vector<std::string> names;
        for (const auto& event : recorder->Take(kParamService)) names.push_back(event.body.at("name"));
        return names;
    }
};

TEST_F(ParamEventServiceTest, EventBodyOnceStarted) {
    ASSERT_TRUE(service.Start(kGoodKey));
    service.LogEvent("INSTANT SPENT DIAMOND", {{"INSTANT 10", "10"}});
    EXPECT_EQ(OnlyBody(*recorder, kParamService),
              (json{{"kind", "event"}, {"name", "INSTANT SPENT DIAMOND"}, {"params", {{"INSTANT 10", "10"}}},
                    {"timed", false}}));
    service.LogEvent("SESSION", {}, /*timed=*/true);
    EXPECT_EQ(OnlyBody(*recorder, kParamService),
              (json{{"kind", "event"}, {"name", "SESSION"}, {"params", json::object()}, {"timed", true}}));
}

TEST_F(ParamEventServiceTest, EventsBeforeStartAreDeliveredInOrderOnStart) {
    service.LogEvent("one", {});
    service.LogEvent("two", {});
    EXPECT_EQ(recorder->Size(), 0u);
    EXPECT_EQ(service.QueuedCount(), 2u);

    // Start itself passes the queue on before it returns, so "three", logged afterwards, comes
    // last and the queue is empty.
    ASSERT_TRUE(service.Start(kGoodKey));
    EXPECT_TRUE(service.IsStarted());
    service.LogEvent("three", {});
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(service.QueuedCount(), 0u);
}

// A prepared event is logged like any other: queued before the start, in order, within the bound.
TEST_F(ParamEventServiceTest, PreparedEventsAreQueuedDeliveredAndBoundedLikeOthers) {
    const PreparedEvent tap = ParamEventService::PrepareEvent("TAP EVENT", {{"TAP", "TAP"}});
    EXPECT_EQ(tap->body, (json{{"kind", "event"}, {"name", "TAP EVENT"}, {"params", {{"TAP", "TAP"}}}, {"timed", false}}));
    service.LogPrepared(tap);
    service.LogEvent("plain", {});
    service.LogPrepared(tap);
    EXPECT_EQ(recorder->Size(), 0u);
    EXPECT_EQ(service.QueuedCount(), 3u);
    // Three are queued and the loop logs kMaxQueuedEvents - 1 more, so two more than the bound are
    // offered in all, and those two are dropped.
    for (std::size_t i = service.QueuedCount(); i < ParamEventService::kMaxQueuedEvents + 2; ++i) service.LogPrepared(tap);
    EXPECT_EQ(service.QueuedCount(), ParamEventService::kMaxQueuedEvents);

    ASSERT_TRUE(service.Start(kGoodKey));
    auto names = Delivered();
    ASSERT_EQ(names.size(), ParamEventService::kMaxQueuedEvents);
    EXPECT_EQ((std::vector<std::string>(names.begin(), names.begin() + 3)),
              (std::vector<std::string>{"TAP EVENT", "plain", "TAP EVENT"}));
    // Delivered emptied the recorder, so the single event found below is this one: after the start
    // it skips the queue, and the null adds nothing.
    service.LogPrepared(tap);
    service.LogPrepared(nullptr);  // nothing to log
    EXPECT_EQ(OnlyBody(*recorder, kParamService), tap->body);
}

TEST_F(ParamEventServiceTest, QueueIsBoundedAndKeepsTheEarliest) {
    LogCapture log;
    // At Warn the full-queue warning is written, but the line about queueing, which the Debug
    // level shows, is not; hence the one line counted below.
    service.Build({.logging = true, .logLevel = ParamLogLevel::Warn});
    const std::size_t logged = ParamEventService::kMaxQueuedEvents + 5;
    // The last five are refused instead of pushing out the oldest, so with a bound of N the queue
    // runs from e0 to e(N-1).
    for (std::size_t i = 0; i < logged; ++i) service.LogEvent("e" + std::to_string(i), {});
    EXPECT_EQ(service.QueuedCount(), ParamEventService::kMaxQueuedEvents);
    EXPECT_EQ(log.Lines().size(), 1u);  // one warning, not one per dropped event

    ASSERT_TRUE(service.Start(kGoodKey));
    const auto names = Delivered();
    ASSERT_EQ(names.size(), ParamEventService::kMaxQueuedEvents);
    EXPECT_EQ(names.front(), "e0");
    EXPECT_EQ(names.back(), "e" + std::to_string(ParamEventService::kMaxQueuedEvents - 1));
}

class ParamEventServiceBadKeyTest : public ParamEventServiceTest,
                                    public testing::WithParamInterface<const char*> {};

TEST_P(ParamEventServiceBadKeyTest, RefusedWithoutStartingOrLosingEvents) {
    LogCapture log;
    // Logged first to show that a refused Start neither sends the queue nor clears it; the good
    // key at the end delivers this event.
    service.LogEvent("queued", {});
    EXPECT_FALSE(service.Start(GetParam()));
    EXPECT_FALSE(service.IsStarted());
    EXPECT_EQ(recorder->Size(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);  // logged even with the service's own logging off
    // The refused key must not appear in the log. An empty string is found in any line, so the
    // search makes sense only for a key with characters.
    if (std::string_view(GetParam()).size() > 0) {
        EXPECT_EQ(log.Lines()[0].find(GetParam()), std::string::npos) << log.Lines()[0];
    }

    ASSERT_TRUE(service.Start(kGoodKey));
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"queued"}));
}

// The first three have a wrong length; the other three have the right twenty characters, so only a
// check of the characters themselves can refuse them.
INSTANTIATE_TEST_SUITE_P(Keys, ParamEventServiceBadKeyTest,
                         testing::Values("", "ABCDEFGHIJ012345678",     // 19 characters
                                         "ABCDEFGHIJ0123456789X",       // 21 characters
                                         "abcdefghij0123456789",        // lower case
                                         "ABCDEFGHIJ 123456789",        // a space
                                         "ABCDEFGHIJ-123456789"));      // a symbol

TEST_F(ParamEventServiceTest, SecondStartKeepsTheFirst) {
    ASSERT_TRUE(service.Start(kGoodKey));
    // Once the service is started the key no longer decides the result: a string that would be
    // refused as a first key still gives true.
    EXPECT_TRUE(service.Start("not a key"));
    EXPECT_TRUE(service.IsStarted());
}

TEST_F(ParamEventServiceTest, BuildKeepsTheLatestConfig) {
    service.Build({.crashReporting = true, .logging = true, .logLevel = ParamLogLevel::Verbose, .messaging = true});
    const ParamServiceConfig& config = service.Config();
    EXPECT_TRUE(config.crashReporting);
    EXPECT_TRUE(config.logging);
    EXPECT_EQ(config.logLevel, ParamLogLevel::Verbose);
    EXPECT_TRUE(config.messaging);
    // Build replaces the whole configuration rather than merging: fields left out go back to their
    // defaults, here false.
    service.Build({});
    EXPECT_FALSE(service.Config().crashReporting);
    EXPECT_FALSE(service.Config().messaging);
}

TEST_F(ParamEventServiceTest, WaitingForTheKeyIsSaidOnceAndTheFullQueueOnce) {
    LogCapture log;
    service.Build({.logging = true, .logLevel = ParamLogLevel::Debug});
    // Build may write lines of its own at this level; they are counted here and skipped, so that
    // the comparison sees only those the events caused.
    const std::size_t built = log.Lines().size();
    for (std::size_t i = 0; i < ParamEventService::kMaxQueuedEvents + 50; ++i) service.LogEvent("TAP EVENT", {});
    const std::vector<std::string> said(log.Lines().begin() + static_cast<long>(built), log.Lines().end());
    EXPECT_EQ(said, (std::vector<std::string>{"param events: queued until started",
                                              "param events: not started and queue full; dropping events"}));
}

TEST_F(ParamEventServiceTest, LogLevelFiltersTheServicesOwnLines) {
    LogCapture log;
    // At Error neither the queueing line nor anything from a successful Start is written.
    service.Build({.logging = true, .logLevel = ParamLogLevel::Error});
    service.LogEvent("quiet", {});
    ASSERT_TRUE(service.Start(kGoodKey));
    EXPECT_TRUE(log.Lines().empty());

    // Build works on a started service too, and the new level applies to the next event.
    service.Build({.logging = true, .logLevel = ParamLogLevel::Verbose});
    service.LogEvent("TAP EVENT", {{"TAP", "TAP"}});
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().find("TAP EVENT"), std::string::npos);
}

}  // namespace
}  // namespace hl
