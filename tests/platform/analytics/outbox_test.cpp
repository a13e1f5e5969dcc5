// The device's analytics outbox: what it keeps, its bound, the player's switch, and what a killed
// process loses.
#include "platform/analytics/outbox.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/delivery_worker.h"
#include "test_support.h"

namespace hl {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// The length changes with the digits of n. Tests that set byte limits use n from 10 to 34, so
// their lines are all as long as Line(10).
std::string Line(int n) { return R"({"service":"design","kind":"design","eventId":"TAP CLICKED","n":)" + std::to_string(n) + "}"; }

// Calling it again on the same folder opens the same file, which is how the tests see what
// outlasts a close.
std::shared_ptr<AnalyticsOutbox> OpenOn(const TempDir& dir, AnalyticsOutbox::Limits limits = {}) {
    std::string error;
    auto outbox = AnalyticsOutbox::Open(dir.Path() / AnalyticsOutbox::kFileName, limits, error);
    EXPECT_TRUE(outbox) << error;
    return outbox;
}

TEST(AnalyticsOutbox, SharingIsOffUntilTurnedOnAndOffKeepsNothing) {
    TempDir dir;
    auto outbox = OpenOn(dir);
    EXPECT_FALSE(outbox->Sharing());
    EXPECT_EQ(outbox->InstallId(), "");
    // With sharing off the event is not kept, and the commit still succeeds with nothing to store.
    outbox->Add(Line(1), 1000);
    EXPECT_TRUE(outbox->Commit());
    EXPECT_EQ(outbox->Count(), 0u);
    EXPECT_TRUE(outbox->NextBatch(500, 1 << 20).Empty());
}

TEST(AnalyticsOutbox, CommittedEventsSurviveAReopenInOrderWithTheirTimesAndSequence) {
    TempDir dir;
    std::string id;
    {
        auto outbox = OpenOn(dir);
        // Sharing has to be on before the first Add, or the events would not be kept.
        outbox->SetSharing(true);
        id = outbox->InstallId();
        for (int n = 1; n <= 3; ++n) outbox->Add(Line(n), 1000 * n);
        EXPECT_EQ(outbox->Count(), 0u);  // in memory until the commit
        ASSERT_TRUE(outbox->Commit());
    }
    auto outbox = OpenOn(dir);
    EXPECT_TRUE(outbox->Sharing());
    EXPECT_EQ(outbox->InstallId(), id);
    ASSERT_EQ(id.size(), 32u);
    const OutboxBatch batch = outbox->NextBatch(500, 1 << 20);
    ASSERT_EQ(batch.records.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        // The sequence starts at 1, so record n - 1 carries sequence n.
        EXPECT_EQ(batch.records[n - 1].seq, n);
        EXPECT_EQ(batch.records[n - 1].atMs, 1000 * n);
        EXPECT_EQ(batch.records[n - 1].line, Line(n));
    }
    // The sequence goes on where it was, after the reopen.
    outbox->Add(Line(4), 4000);
    outbox->Commit();
    // NextBatch only reads. The first three were handed out above but not delivered, so they are
    // still here and the new event comes last.
    EXPECT_EQ(outbox->NextBatch(500, 1 << 20).records.back().seq, 4);
}

TEST(AnalyticsOutbox, AKillLosesOnlyWhatWasNotCommitted) {
    TempDir dir;
    {
        auto outbox = OpenOn(dir);
        outbox->SetSharing(true);
        outbox->Add(Line(1), 1);
        outbox->Commit();
        outbox->Add(Line(2), 2);
        // Without this, closing the outbox at the end of the scope would still have an event in
        // hand, which a killed process never gets to store.
        outbox->DiscardUncommitted();  // the process dies here
    }
    auto outbox = OpenOn(dir);
    const OutboxBatch batch = outbox->NextBatch(500, 1 << 20);
    ASSERT_EQ(batch.records.size(), 1u);
    EXPECT_EQ(batch.records[0].line, Line(1));
}

TEST(AnalyticsOutbox, TheBoundDropsTheOldestAndCountsThemUntilDelivered) {
    // Four times this is the byte limit of the second case: exactly four lines fit, so a total
    // equal to the limit is allowed.
    const std::size_t lineBytes = Line(10).size();
    const struct {
        const char* what;
        AnalyticsOutbox::Limits limits;
        int added;
        std::size_t kept;
    } cases[] = {
        {"by count", {10, 1 << 20}, 25, 10},
        {"by bytes", {1000, lineBytes * 4}, 25, 4},
        {"within both", {30, 1 << 20}, 25, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto outbox = OpenOn(dir, c.limits);
        outbox->SetSharing(true);
        for (int n = 10; n < 10 + c.added; ++n) outbox->Add(Line(n), n);
        ASSERT_TRUE(outbox->Commit());
        EXPECT_EQ(outbox->Count(), c.kept);
        const OutboxBatch batch = outbox->NextBatch(500, 1 << 20);
        ASSERT_EQ(batch.records.size(), c.kept);
        // Of 25 added, the count limit drops 15, the byte limit 21, and the wide limits none.
        EXPECT_EQ(batch.dropped, static_cast<int64_t>(c.added - c.kept));
        EXPECT_EQ(batch.records.back().line, Line(10 + c.added - 1));  // the newest stay
        // Delivery removes the batch's records and also settles the drop count that went out with
        // it.
        outbox->Delivered(batch);
        EXPECT_EQ(outbox->Count(), 0u);
        EXPECT_EQ(outbox->Dropped(), 0);
    }
}

TEST(AnalyticsOutbox, BatchesTakeTheOldestWithinTheirCountAndBytes) {
    TempDir dir;
    auto outbox = OpenOn(dir);
    outbox->SetSharing(true);
    for (int n = 10; n < 30; ++n) outbox->Add(Line(n), n);
    outbox->Commit();
    // Nothing is delivered between these three calls, so each starts again from the same oldest
    // event.
    EXPECT_EQ(outbox->NextBatch(7, 1 << 20).records.size(), 7u);
    EXPECT_EQ(outbox->NextBatch(500, Line(10).size() * 3).records.size(), 3u);
    EXPECT_EQ(outbox->NextBatch(500, 1).records.size(), 1u);  // one always goes, however big
    // Events made while a batch is out stay after it is delivered.
    const OutboxBatch first = outbox->NextBatch(5, 1 << 20);
    outbox->Add(Line(99), 99);
    outbox->Commit();
    outbox->Delivered(first);
    // The 20 events and the late one make 21; delivering sequences 1 to 5 leaves 16, and the
    // oldest left is 6.
    EXPECT_EQ(outbox->Count(), 16u);
    EXPECT_EQ(outbox->NextBatch(1, 1 << 20).records[0].seq, 6);
}

TEST(AnalyticsOutbox, TurningSharingOffEmptiesItAndOnMakesANewInstall) {
    TempDir dir;
    // Eight events against a limit of five leave three counted as dropped, so switching off has a
    // drop count to clear as well as events.
    auto outbox = OpenOn(dir, {5, 1 << 20});
    outbox->SetSharing(true);
    const std::string first = outbox->InstallId();
    for (int n = 0; n < 8; ++n) outbox->Add(Line(n), n);
    outbox->Commit();
    const OutboxBatch stale = outbox->NextBatch(500, 1 << 20);
    outbox->Add(Line(100), 100);  // taken, not yet committed
    outbox->SetSharing(false);
    EXPECT_EQ(outbox->Count(), 0u);
    EXPECT_EQ(outbox->Uncommitted(), 0u);
    EXPECT_EQ(outbox->InstallId(), "");
    outbox->SetSharing(true);
    EXPECT_NE(outbox->InstallId(), first);
    // The stale batch carries the old install's records and its three drops. Neither may touch the
    // new install, whose sequence begins at 1 again and whose drop count must read 0 below.
    outbox->Delivered(stale);  // a batch of the old install settles nothing of the new one
    outbox->Add(Line(1), 1);
    outbox->Commit();
    const OutboxBatch batch = outbox->NextBatch(500, 1 << 20);
    ASSERT_EQ(batch.records.size(), 1u);
    EXPECT_EQ(batch.records[0].seq, 1);
    EXPECT_EQ(batch.dropped, 0);
    // And the switch itself is kept in the outbox's file.
    outbox->SetSharing(false);
    // Closes the outbox before the same file is opened again, so the answer comes from the file
    // and not from this object.
    outbox.reset();
    EXPECT_FALSE(OpenOn(dir)->Sharing());
}

TEST(AnalyticsOutbox, AFileThatIsNotAnOutboxIsMovedAsideAndAFreshOneMade) {
    // The second text is how a SQLite file begins, but a real header has a zero byte next where
    // this one has an x. A file that merely starts right must be moved aside too.
    const char* contents[] = {"not a database at all", "SQLite format 3"};
    for (const char* text : contents) {
        TempDir dir;
        std::ofstream(dir.Path() / AnalyticsOutbox::kFileName) << text << std::string(4096, 'x');
        LogCapture log;
        auto outbox = OpenOn(dir);
        // A bad file does not make Open fail: the caller gets a working, empty outbox with sharing
        // off.
        ASSERT_TRUE(outbox);
        EXPECT_FALSE(outbox->Sharing());
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "analytics.sqlite.broken-1"));
        outbox->SetSharing(true);
        outbox->Add(Line(1), 1);
        EXPECT_TRUE(outbox->Commit());
        EXPECT_EQ(outbox->Count(), 1u);
    }
}

TEST(AnalyticsBatch, TheEnvelopeCarriesTheInstallTheDropsAndEachEventsSequence) {
    OutboxBatch batch{"0123456789abcdef0123456789abcdef", 4, {{7, 1700000000000, Line(1)}, {8, 1700000000500, Line(2)}}, 0};
    const auto envelope = nlohmann::json::parse(BatchEnvelope(batch));
    EXPECT_EQ(envelope["installId"], batch.installId);
    EXPECT_EQ(envelope["dropped"], 4);
    ASSERT_EQ(envelope["events"].size(), 2u);
    EXPECT_EQ(envelope["events"][1]["seq"], 8);
    EXPECT_EQ(envelope["events"][1]["at"], 1700000000500);
    // The stored line goes into the envelope as a JSON object, not as a quoted string, so it
    // compares equal to the parsed line.
    EXPECT_EQ(envelope["events"][1]["event"], nlohmann::json::parse(Line(2)));
    // The install id is the envelope's alone: no event carries it.
    EXPECT_FALSE(envelope["events"][0]["event"].contains("installId"));
}

TEST(AnalyticsBatch, GzipRoundTripsAndUnpackingStopsAtItsCap) {
    // JSON allows trailing spaces, and 5000 of them pack very small, so a short packed text
    // unpacks to far more than the 1000-byte cap below.
    const std::string text = BatchEnvelope({"0123456789abcdef0123456789abcdef", 0, {{1, 1, Line(1)}}, 0}) + std::string(5000, ' ');
    std::string back;
    ASSERT_TRUE(Gunzip(Gzip(text), 1 << 20, back));
    EXPECT_EQ(back, text);
    // Going over the cap is a failure, not a shortened result.
    EXPECT_FALSE(Gunzip(Gzip(text), 1000, back));
    EXPECT_FALSE(Gunzip("not gzip", 1 << 20, back));
    // Twenty bytes reach past gzip's ten-byte header but not to the end of the data, so a good
    // start alone must not pass.
    EXPECT_FALSE(Gunzip(Gzip(text).substr(0, 20), 1 << 20, back));  // cut short
}

}  // namespace
}  // namespace hl
