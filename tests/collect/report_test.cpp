// The report's figures against a real PostgreSQL: three installs with a small, known history go in
// through the collector's checks and store; the CSV files come out with the figures worked out by
// hand below.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/collect/batch_check.h"
#include "app/collect/event_store.h"
#include "app/collect/report.h"
#include "collect_support.h"

namespace hl {
namespace {

using collect_testing::TestDatabase;
using nlohmann::json;

constexpr int64_t kMinute = 60'000, kHour = 60 * kMinute, kDay = 24 * kHour;
constexpr int64_t kNewYear = 1798761600000;  // 2027-01-01 00:00 UTC

json Session() { return {{"service", "app"}, {"kind", "activate_app"}}; }
json Design(const std::string& id) { return {{"service", "design"}, {"kind", "design"}, {"eventId", id}}; }
json Level(int n) { return {{"service", "app"}, {"kind", "app_event"}, {"name", "Level Complete"}, {"params", {{"levelNumber", n}}}}; }

// One install's history: each event at minutes (or days) after its first.
struct History {
    const char* installId;
    int64_t first;
    std::vector<std::pair<int64_t, json>> events;  // offset from `first` in ms, event
};

void Deliver(EventStore& store, const History& h) {
    json events = json::array();
    int64_t seq = 0;
    for (const auto& [offset, event] : h.events) events.push_back({{"seq", ++seq}, {"at", h.first + offset}, {"event", event}});
    std::string error;
    const auto batch = CheckBatch(json{{"installId", h.installId}, {"dropped", 0}, {"events", events}}.dump(), error);
    ASSERT_TRUE(batch) << error;
    ASSERT_TRUE(store.Store(*batch).ok);
}

std::string Csv(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Report, FiguresOfAKnownHistory) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    std::string error;
    auto store = EventStore::Open(db.Url(), 1, error);
    ASSERT_TRUE(store) << error;
    const std::vector<History> installs = {
        // Three taps, a claim, two slots opened (2 and 10 min), level 1 at 20, the cat at 30; back
        // on day 1, day 7 and day 30 (the newest day stored: 2027-01-31).
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", kNewYear,
         {{0, Session()}, {1 * kMinute, Design("TAP CLICKED")}, {2 * kMinute, Design("ANIMAL OPENED : Cat")},
          {2 * kMinute, Design("TAP CLICKED")}, {3 * kMinute, Design("TAP CLICKED")}, {5 * kMinute, Design("Fully RV : TRIPLE TAP")},
          {10 * kMinute, Design("ANIMAL OPENED : Dog")}, {20 * kMinute, Level(1)}, {30 * kMinute, Design("ANIMAL COMPLETED : Cat")},
          {kDay + kHour, Session()}, {7 * kDay + 2 * kHour, Session()}, {30 * kDay, Session()}}},
        // Starts at noon: two taps, one slot at 4 min, level 1 at 40, the cat at 60; back the next
        // evening (day 1) and never again.
        {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", kNewYear + 12 * kHour,
         {{0, Session()}, {1 * kMinute, Design("TAP CLICKED")}, {2 * kMinute, Design("TAP CLICKED")},
          {4 * kMinute, Design("ANIMAL OPENED : Cat")}, {40 * kMinute, Level(1)}, {60 * kMinute, Design("ANIMAL COMPLETED : Cat")},
          {32 * kHour, Session()}}},
        // Starts on 3 January: five taps and three claims, no slot, never back; its day 30 (2 February)
        // has not come by the newest day stored.
        {"cccccccccccccccccccccccccccccccc", kNewYear + 2 * kDay,
         {{0, Session()}, {1 * kMinute, Design("TAP CLICKED")}, {2 * kMinute, Design("TAP CLICKED")},
          {3 * kMinute, Design("TAP CLICKED")}, {4 * kMinute, Design("TAP CLICKED")}, {5 * kMinute, Design("TAP CLICKED")},
          {6 * kMinute, Design("Fully RV : TRIPLE TAP")}, {7 * kMinute, Design("Fully RV : AUTO TAP")},
          {8 * kMinute, Design("Fully RV : TRIPLE TAP")}}},
    };
    for (const History& h : installs) Deliver(*store, h);

    const auto out = std::filesystem::temp_directory_path() / ("hl-report-" + std::to_string(::getpid()));
    ReportOptions options;
    options.dbUrl = db.Url();
    options.outDir = out;
    options.plots = false;
    ASSERT_TRUE(WriteReport(options, error)) << error;

    const struct {
        const char* file;
        const char* expected;
    } tables[] = {
        // Taps: A 3, B 2, C 5; claims: A and C; slots and animals: A and B.
        {"funnel.csv",
         "step,order,installs\nstarted,1,3\ntapped three times,2,2\nfirst bonus claim,3,2\n"
         "a second slot opened,4,2\nfirst animal completed,5,2\n"},
        // Slot 2: A 2 and B 4 min (median 3, quartiles 2.5 and 3.5); slot 3: A alone at 10; level 1:
        // 20 and 40; the cat: 30 and 60.
        {"milestones.csv",
         "milestone,installs,median_minutes,p25_minutes,p75_minutes\n"
         "slot 2 opened,2,3.00,2.50,3.50\nslot 3 opened,1,10.00,10.00,10.00\nlevel 1,2,30.00,25.00,35.00\n"
         "ANIMAL COMPLETED : Cat,2,45.00,37.50,52.50\n"},
        // Day 1: A and B of three; day 7: A of three; day 30: A of A and B (C's has not come).
        {"retention.csv", "day,installs,retained,rate\n1,3,2,0.667\n7,3,1,0.333\n30,2,1,0.500\n"},
        // Seven sessions (A 4, B 2, C 1); TRIPLE TAP claimed three times, AUTO TAP once.
        {"claims.csv", "claim,claims,sessions,per_session\nTRIPLE TAP,3,7,0.429\nAUTO TAP,1,7,0.143\n"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file);
        EXPECT_EQ(Csv(out / t.file), t.expected);
    }
    std::filesystem::remove_all(out);
}

TEST(Report, AnEmptyDatabaseGivesHeadersAndAnUnreachableOneAnError) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    std::string error;
    ASSERT_TRUE(EventStore::Open(db.Url(), 1, error)) << error;
    const auto out = std::filesystem::temp_directory_path() / ("hl-report-empty-" + std::to_string(::getpid()));
    ReportOptions options;
    options.dbUrl = db.Url();
    options.outDir = out;
    options.plots = false;
    ASSERT_TRUE(WriteReport(options, error)) << error;
    EXPECT_EQ(Csv(out / "funnel.csv").substr(0, 40), "step,order,installs\nstarted,1,0\ntapped t");
    EXPECT_EQ(Csv(out / "retention.csv"), "day,installs,retained,rate\n");
    std::filesystem::remove_all(out);

    options.dbUrl = db.Url() + " port=1";
    EXPECT_FALSE(WriteReport(options, error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

}  // namespace
}  // namespace hl
