// The collector against a real PostgreSQL: what it answers, what it stores, its schema.
#include <httplib.h>

#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/collect/batch_check.h"
#include "app/collect/event_store.h"
#include "collect_support.h"
#include "platform/analytics/delivery_worker.h"

namespace hl {
namespace {

using collect_testing::kKey;
using collect_testing::RunningCollector;
using collect_testing::TestDatabase;
using nlohmann::json;

const char* kInstall = "00112233445566778899aabbccddeeff";

json Record(int64_t seq, json event, int64_t at = 1798848000000) { return {{"seq", seq}, {"at", at}, {"event", std::move(event)}}; }
json Tap() { return {{"service", "design"}, {"kind", "design"}, {"eventId", "TAP CLICKED"}}; }
json Envelope(json events, int64_t dropped = 0) { return {{"installId", kInstall}, {"dropped", dropped}, {"events", std::move(events)}}; }

struct Answer {
    int status = 0;
    json body;
};

Answer Post(int port, const std::string& body, httplib::Headers headers) {
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post(Collector::kPath, headers, body, "application/json");
    if (!res) return {};
    return {res->status, json::parse(res->body, nullptr, false)};
}

httplib::Headers Good() { return {{"X-Hybridlab-Key", kKey}, {"Content-Encoding", "gzip"}}; }

TEST(Collector, AnswersEachKindOfBatchAndStoresOnlyWhatItAccepts) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    const json good = Envelope({Record(1, Tap()), Record(2, Tap())});
    // Noise does not shrink: its gzip is past 1 MB as sent.
    std::string noise(1100 * 1024, ' ');
    uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    const std::string big = Gzip(noise);
    const struct {
        const char* what;
        std::string body;
        httplib::Headers headers;
        int status;
        const char* errorHas;
        long storedAfter;
    } cases[] = {
        {"no key", Gzip(good.dump()), {{"Content-Encoding", "gzip"}}, 401, "key", 0},
        {"a wrong key", Gzip(good.dump()), {{"X-Hybridlab-Key", "ABCDEFGHIJ012345678X"}, {"Content-Encoding", "gzip"}}, 401, "key", 0},
        {"neither gzip nor plain", good.dump(), {{"X-Hybridlab-Key", kKey}, {"Content-Encoding", "br"}}, 400, "gzip", 0},
        {"broken gzip", Gzip(good.dump()).substr(0, 30) + "garbage", Good(), 400, nullptr, 0},
        {"past 1 MB sent", big, Good(), 413, "bytes", 0},
        {"past 1 MB unpacked", Gzip(std::string(2 << 20, ' ')), Good(), 413, "bytes", 0},
        {"not a batch", Gzip("[1,2]"), Good(), 400, "object", 0},
        {"a bad install id", Gzip(json{{"installId", "x"}, {"dropped", 0}, {"events", json::array()}}.dump()), Good(), 400, "installId", 0},
        {"one bad event", Gzip(Envelope({Record(1, Tap()), Record(2, {{"service", "design"}, {"kind", "design"}})}).dump()), Good(), 400,
         "event 2 (seq 2): design event without a text eventId", 0},
        {"a good batch", Gzip(good.dump()), Good(), 200, nullptr, 2},
        {"the same batch again", Gzip(good.dump()), Good(), 200, nullptr, 2},
        // A browser without CompressionStream, or a page on its way out, posts plain JSON.
        {"plain, as a page sends it", Envelope({Record(4, Tap())}).dump(), {{"X-Hybridlab-Key", kKey}}, 200, nullptr, 3},
        {"plain and past 1 MB", std::string(1100 * 1024, ' '), {{"X-Hybridlab-Key", kKey}}, 413, "bytes", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = Post(collector.Port(), c.body, c.headers);
        EXPECT_EQ(a.status, c.status);
        if (c.errorHas) {
            EXPECT_NE(a.body.value("error", "").find(c.errorHas), std::string::npos) << a.body.dump();
        }
        EXPECT_EQ(db.Count("SELECT count(*) FROM events"), c.storedAfter);
    }
    const Answer again = Post(collector.Port(), Gzip(Envelope({Record(2, Tap()), Record(3, Tap()), Record(3, Tap())}).dump()), Good());
    EXPECT_EQ(again.body["stored"], 1);
    EXPECT_EQ(again.body["duplicates"], 2);
}

// A page posts from its own origin: the browser asks first (the key is a header of its own) and
// reads the answer only when the collector allows it.
TEST(Collector, AnswersBrowserPagesFromAnyOrigin) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    httplib::Client client("127.0.0.1", collector.Port());
    auto ask = client.Options(Collector::kPath, {{"Origin", "http://127.0.0.1:9"}, {"Access-Control-Request-Method", "POST"},
                                                 {"Access-Control-Request-Headers", "content-encoding,content-type,x-hybridlab-key"}});
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->status, 204);
    EXPECT_EQ(ask->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(ask->get_header_value("Access-Control-Allow-Methods"), "POST");
    for (const char* header : {"Content-Type", "Content-Encoding", "X-Hybridlab-Key"}) {
        EXPECT_NE(ask->get_header_value("Access-Control-Allow-Headers").find(header), std::string::npos) << header;
    }
    EXPECT_EQ(db.Count("SELECT count(*) FROM events"), 0);
    for (const auto& [headers, status] : std::vector<std::pair<httplib::Headers, int>>{{Good(), 200}, {{{"Content-Encoding", "gzip"}}, 401}}) {
        auto posted = client.Post(Collector::kPath, headers, Gzip(Envelope({Record(1, Tap())}).dump()), "application/json");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, status);
        EXPECT_EQ(posted->get_header_value("Access-Control-Allow-Origin"), "*") << status;
    }
}

TEST(Collector, EventsGoIntoTheirDaysPartitionWithTheirFieldsAndTheDropsAreKept) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    const json param = {{"service", "param"}, {"kind", "event"}, {"name", "INSTANT SPENT DIAMOND"}, {"params", {{"INSTANT 10", "10"}}}, {"timed", false}};
    const json level = {{"service", "app"}, {"kind", "app_event"}, {"name", "Level Complete"}, {"params", {{"levelNumber", 3}}}};
    // 2027-01-01 23:59:59.999 and 2027-01-02 00:00:00 UTC.
    const Answer a = Post(collector.Port(), Gzip(Envelope({Record(1, param, 1798847999999), Record(2, level, 1798848000000)}, 7).dump()), Good());
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(db.Value("SELECT string_agg(c.relname, ',' ORDER BY c.relname) FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid WHERE c.relkind = 'r'"),
              "events_20270101,events_20270102");
    EXPECT_EQ(db.Value("SELECT name || '|' || kind || '|' || (body->'params'->>'INSTANT 10') FROM events_20270101"),
              "INSTANT SPENT DIAMOND|event|10");
    EXPECT_EQ(db.Value("SELECT to_char(at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS') FROM events WHERE seq = 1"), "2027-01-01 23:59:59.999");
    EXPECT_EQ(db.Value("SELECT (body->'params'->>'levelNumber')::int FROM events_20270102"), "3");
    EXPECT_EQ(db.Value("SELECT dropped FROM drops"), "7");
    EXPECT_EQ(db.Count("SELECT count(*) FROM pg_indexes WHERE indexname = 'events_install_at'"), 1);
}

TEST(Collector, TheSchemaIsMadeOnceAndANewerOneIsRefused) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    std::string error;
    ASSERT_TRUE(EventStore::Open(db.Url(), 1, error)) << error;
    ASSERT_TRUE(EventStore::Open(db.Url(), 1, error)) << error;  // a second start finds it done
    EXPECT_EQ(db.Count("SELECT count(*) FROM schema_migrations"), static_cast<long>(BuiltInMigrations().size()));
    EXPECT_EQ(db.Count("SELECT max(version) FROM schema_migrations"), BuiltInMigrations().back().version);
    db.Value("INSERT INTO schema_migrations(version, name) VALUES (9999, 'from a newer collector')");
    EXPECT_FALSE(EventStore::Open(db.Url(), 1, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    // A migration that fails leaves nothing of itself.
    TestDatabase other;
    auto broken = BuiltInMigrations();
    broken.push_back({broken.back().version + 1, "broken", "CREATE TABLE half (a int); SELECT no_such_function();"});
    EXPECT_FALSE(EventStore::Open(other.Url(), 1, error, broken));
    EXPECT_EQ(other.Count("SELECT count(*) FROM pg_tables WHERE tablename = 'half'"), 0);
    EXPECT_EQ(other.Count("SELECT max(version) FROM schema_migrations"), BuiltInMigrations().back().version);
}

TEST(Collector, WithoutAKeyOrADatabaseItDoesNotStart) {
    HL_REQUIRE_POSTGRES();
    std::string error;
    CollectorOptions options;
    options.dbUrl = collect_testing::ServerUrl();
    EXPECT_FALSE(Collector::Create(options, error));
    EXPECT_NE(error.find("key"), std::string::npos);
    options.key = kKey;
    options.dbUrl = "host=/nonexistent-folder dbname=x";
    EXPECT_FALSE(Collector::Create(options, error));
    EXPECT_NE(error.find("connect"), std::string::npos);
}

TEST(BatchCheck, EachServicesShapesAreAcceptedAndTheFirstBadEventIsNamed) {
    const struct {
        json event;
        const char* problem;  // empty: accepted
    } cases[] = {
        {Tap(), ""},
        {{{"service", "design"}, {"kind", "design"}, {"eventId", "SPENT DIAMOND"}, {"value", 10}}, ""},
        {{{"service", "design"}, {"kind", "design"}, {"eventId", "SPENT DIAMOND"}, {"value", "10"}}, "value is not a number"},
        {{{"service", "design"}, {"kind", "progression"}, {"status", "complete"}, {"progression", "Level 2"}}, ""},
        {{{"service", "design"}, {"kind", "progression"}, {"status", "won"}, {"progression", "Level 2"}}, "status \"won\" unknown"},
        {{{"service", "param"}, {"kind", "event"}, {"name", "TAP EVENT"}, {"params", {{"TAP", "TAP"}}}, {"timed", false}}, ""},
        {{{"service", "param"}, {"kind", "event"}, {"name", "TUBE"}, {"params", {{"TUBE", 3}}}, {"timed", false}}, "not texts by key"},
        {{{"service", "app"}, {"kind", "activate_app"}}, ""},
        {{{"service", "app"}, {"kind", "app_event"}, {"name", "Level Fail"}, {"params", {{"levelNumber", 1}}}}, ""},
        {{{"service", "app"}, {"kind", "app_event"}, {"name", "Level Fail"}}, "without params"},
        {{{"service", "mail"}, {"kind", "event"}}, "unknown service"},
        {json::array(), "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.dump());
        std::string error;
        const auto batch = CheckBatch(Envelope({Record(1, Tap()), Record(5, c.event)}).dump(), error);
        if (std::string(c.problem).empty()) {
            ASSERT_TRUE(batch) << error;
            EXPECT_EQ(batch->events.size(), 2u);
        } else {
            EXPECT_FALSE(batch);
            EXPECT_NE(error.find("event 2 (seq 5): "), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_FALSE(CheckBatch(Envelope({Record(1, Tap(), 100)}).dump(), error));  // 1970: no device clock
    EXPECT_NE(error.find("at:"), std::string::npos);
    EXPECT_FALSE(CheckBatch(Envelope({Record(0, Tap())}).dump(), error));
    EXPECT_NE(error.find("sequence"), std::string::npos);
}

}  // namespace
}  // namespace hl
