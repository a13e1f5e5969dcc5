/*
 * Checks how analytics events turn into JSON lines and what the sinks do with them: a file sink
 * that gathers lines until a flush, a bounded in-memory recorder, and a tee that hands events to
 * several sinks. Events go in through Send, or through Prepare and SendShared when one event is
 * sent many times, and come out as file lines or recorded bodies. Taking from a recorder removes
 * what it returns, so the order of reads within a test matters. File lines are there to read after
 * a Flush or after the sink is closed.
 */
#include "platform/analytics/event_sink.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace hl {
namespace {

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::ReadLines;
using testing_support::TempDir;

AnalyticsEvent Event(std::string_view service, std::string name) {
    return {std::string(service), {{"name", std::move(name)}}};
}

// Uses at, which throws when a body has no name, so it suits events built by Event above.
std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.body.at("name").get<std::string>());
    return names;
}

TEST(AnalyticsEventTest, JsonLineStartsWithServiceThenBody) {
    const AnalyticsEvent event{"param", {{"name", "TAP EVENT"}, {"params", {{"TAP", "TAP"}}}}};
    const std::string line = event.ToJsonLine();
    // nlohmann's default objects sort their keys, which would put service after name and params.
    // Comparing the whole string pins service to the front.
    EXPECT_EQ(line, R"({"service":"param","name":"TAP EVENT","params":{"TAP":"TAP"}})");
}

TEST(AnalyticsEventTest, BodyCannotOverrideServiceAndNonObjectBodyIsKept) {
    // The app service wins and the body's own service key is left out, not written a second time.
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((AnalyticsEvent{"app", {{"service", "design"}, {"x", 1}}}.ToJsonLine()),
              R"({"service":"app","x":1})");
    // An array has no keys to set beside service, so it goes whole under "body".
    EXPECT_EQ((AnalyticsEvent{"app", json::array({1, 2})}.ToJsonLine()), R"({"service":"app","body":[1,2]})");
}

TEST(AnalyticsEventTest, InvalidUtf8IsReplacedNotThrown) {
    const AnalyticsEvent event{"design", {{"eventId", std::string("ANIMAL OPENED : \xff")}}};
    std::string line;
    // nlohmann's dump throws on invalid UTF-8 by default, and the byte 0xFF is never valid there.
    ASSERT_NO_THROW(line = event.ToJsonLine());
    // EF BF BD is U+FFFD, the replacement character: one bad byte becomes one of them and the text
    // before it stays.
    EXPECT_EQ(json::parse(line).at("eventId"), "ANIMAL OPENED : \xEF\xBF\xBD");
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(JsonLinesFileSinkTest, CreatesFolderAndAppendsOneLinePerEvent) {
    TempDir dir;
    // Neither folder exists yet, so the sink has to make both levels.
    const auto path = dir.Path() / "deep" / "er" / "events.jsonl";
    {
        JsonLinesFileSink sink(path);
        sink.Send(Event("design", "first"));
        EXPECT_EQ(ReadLines(path).size(), 0u);  // gathered until the frame's flush
        sink.Flush();
        EXPECT_EQ(ReadLines(path).size(), 1u);  // readable while the sink is still open
        sink.Send(Event("design", "second"));
    }  // closing writes what is left
    // Opening the same path again must append: the two earlier lines are still expected below.
    JsonLinesFileSink reopened(path);
    reopened.Send(Event("design", "third"));
    reopened.Flush();

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[0]).at("name"), "first");
    EXPECT_EQ(json::parse(lines[1]).at("name"), "second");
    EXPECT_EQ(json::parse(lines[2]).at("name"), "third");
}

TEST(JsonLinesFileSinkTest, UnopenableFileIsSwallowedAndReportedOnce) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, leaving a plain file where the
    // sink needs a folder, so the path below it cannot be made.
    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    // Capturing starts before the sink is built, so a message from its constructor would count
    // too.
    LogCapture log;
    JsonLinesFileSink sink(dir.Path() / "blocker" / "events.jsonl");
    EXPECT_NO_THROW(sink.Send(Event("app", "one")));
    EXPECT_NO_THROW(sink.Flush());
    EXPECT_NO_THROW(sink.Send(Event("app", "two")));
    EXPECT_NO_THROW(sink.Flush());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("events.jsonl"), std::string::npos);
}

TEST(JsonLinesFileSinkTest, FailedWriteIsSwallowed) {
    // On Linux this device opens normally and then fails writes as if the disk were full, so the
    // failure comes after a successful open, unlike in the test above.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    LogCapture log;
    JsonLinesFileSink sink("/dev/full");
    EXPECT_NO_THROW(sink.Send(Event("app", "one")));
    EXPECT_NO_THROW(sink.Flush());
    EXPECT_NO_THROW(sink.Send(Event("app", "two")));
    EXPECT_NO_THROW(sink.Flush());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(JsonLinesFileSinkTest, ABatchIsTheSameLinesAsOneWriteEach) {
    TempDir dir;
    const auto batched = dir.Path() / "batched.jsonl";
    const auto single = dir.Path() / "single.jsonl";
    // Both sinks get the same events e0 to e49, one flushing once at the end and the other after
    // each event.
    JsonLinesFileSink many(batched), one(single);
    for (int i = 0; i < 50; ++i) {
        many.Send(Event("design", "e" + std::to_string(i)));
        one.Send(Event("design", "e" + std::to_string(i)));
        one.Flush();
    }
    many.Flush();
    many.Flush();  // nothing new: nothing written
    EXPECT_EQ(ReadLines(batched), ReadLines(single));
    EXPECT_EQ(ReadLines(batched).size(), 50u);
}

TEST(EventRecorderTest, DropsTheOldestBeyondItsCapacityAndCountsThemByService) {
    EventRecorder recorder(3);
    // Five events into room for three: the first design and the param are dropped, leaving design,
    // app, design.
    for (const char* service : {"design", "param", "design", "app", "design"}) recorder.Send(Event(service, service));
    EXPECT_EQ(recorder.Size(), 3u);
    EXPECT_EQ(recorder.TakeDropped("app"), 0u);
    EXPECT_EQ(recorder.TakeDropped("design"), 1u);
    EXPECT_EQ(recorder.TakeDropped("design"), 0u);  // read once
    EXPECT_EQ(recorder.TakeDropped(""), 1u);        // the param one
    EXPECT_EQ(Names(recorder.TakeAll()), (std::vector<std::string>{"design", "app", "design"}));
}

TEST(EventRecorderTest, TakeOfOneServiceKeepsTheOthers) {
    EventRecorder recorder;
    recorder.Send(Event("design", "d1"));
    recorder.Send(Event("param", "p1"));
    recorder.Send(Event("design", "d2"));
    recorder.Send(Event("app", "a1"));

    // Taking one service leaves p1 and a1 in their order, and p2 later joins behind them.
    EXPECT_EQ(Names(recorder.Take("design")), (std::vector<std::string>{"d1", "d2"}));
    EXPECT_TRUE(recorder.Take("design").empty());
    EXPECT_EQ(recorder.Size(), 2u);

    recorder.Send(Event("param", "p2"));
    EXPECT_EQ(Names(recorder.TakeAll()), (std::vector<std::string>{"p1", "a1", "p2"}));
    EXPECT_EQ(recorder.Size(), 0u);
    EXPECT_TRUE(recorder.TakeAll().empty());
}

TEST(EventRecorderTest, DropsOldestBeyondCapacity) {
    EventRecorder recorder(3);
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) recorder.Send(Event("app", name));
    EXPECT_EQ(Names(recorder.TakeAll()), (std::vector<std::string>{"e3", "e4", "e5"}));
}

TEST(TeeSinkTest, EverySinkGetsEveryEvent) {
    auto first = std::make_shared<EventRecorder>();
    auto second = std::make_shared<EventRecorder>();
    // A null sink is given both to the constructor and to Add, and sending must pass over it
    // either way.
    TeeSink tee({first, nullptr});
    tee.Add(second);
    tee.Add(nullptr);
    tee.Send(Event("design", "one"));
    tee.Send(Event("param", "two"));
    EXPECT_EQ(Names(first->TakeAll()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Names(second->TakeAll()), (std::vector<std::string>{"one", "two"}));
}

// An event made once and sent many times leaves every sink as the same event made for each send:
// the same line in the file's batch, the same body in the recorder, in the order sent.
TEST(PreparedEventTest, GoesOutAsTheSameLineAndBodyAsAnEventMadeForEachSend) {
    // The shapes include the cases ToJsonLine treats specially, a bad UTF-8 byte and a body with
    // its own service key, besides nested params.
    const AnalyticsEvent shapes[] = {
        {"design", {{"kind", "design"}, {"eventId", "TAP CLICKED"}}},
        {"param", {{"kind", "event"}, {"name", "TAP EVENT"}, {"params", {{"TAP", "TAP"}}}, {"timed", false}}},
        {"design", {{"kind", "design"}, {"eventId", std::string("ANIMAL OPENED : \xff")}}},
        {"app", {{"service", "design"}, {"x", 1}}},
    };
    for (const AnalyticsEvent& shape : shapes) {
        SCOPED_TRACE(shape.ToJsonLine());
        TempDir dir;
        auto file = std::make_shared<JsonLinesFileSink>(dir.Path() / "events.jsonl");
        auto recorder = std::make_shared<EventRecorder>();
        TeeSink tee({file, recorder});
        const PreparedEvent prepared = Prepare(shape);
        EXPECT_EQ(prepared->line, shape.ToJsonLine());
        // Shared and plain sends alternate with no flush between them, so both kinds meet in one
        // batch and a mix-up in their order would show.
        tee.SendShared(prepared);
        tee.Send(shape);
        tee.SendShared(prepared);
        tee.Send(Event("design", "after"));
        file->Flush();
        const std::string line = shape.ToJsonLine();
        EXPECT_EQ(ReadLines(dir.Path() / "events.jsonl"),
                  (std::vector<std::string>{line, line, line, Event("design", "after").ToJsonLine()}));
        const auto kept = recorder->TakeAll();
        ASSERT_EQ(kept.size(), 4u);
        // The recorder keeps the body as it was given: the 0xFF byte and the overridden service
        // key are still in it, though the line has neither.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(kept[i].body, shape.body) << i;
        EXPECT_EQ(kept[3].body, Event("design", "after").body);
    }
}

// A recorder that is full drops the oldest whether they were prepared or not.
TEST(PreparedEventTest, CountsInTheRecordersBoundLikeAnyOther) {
    EventRecorder recorder(2);
    const PreparedEvent tap = Prepare(Event("param", "tap"));
    // The same prepared event is sent twice and fills two places. With room for two, the third
    // send pushes out the first tap, and the later tap stays.
    recorder.SendShared(tap);
    recorder.Send(Event("design", "one"));
    recorder.SendShared(tap);
    EXPECT_EQ(recorder.TakeDropped("param"), 1u);
    EXPECT_EQ(Names(recorder.TakeAll()), (std::vector<std::string>{"one", "tap"}));
}

}  // namespace
}  // namespace hl
