// The delivery worker's rules, on a clock of the test's own: what each answer does to a batch,
// the backoff, and the switch.
#include "platform/analytics/delivery_worker.h"

#include <deque>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support.h"

namespace hl {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// Answers with the statuses it is given, in turn (200 once they run out), and keeps what it got.
struct ScriptedPoster : BatchPoster {
    std::deque<int> statuses;
    std::vector<nlohmann::json> received;
    int Post(const std::string& gzipBody) override {
        std::string text;
        EXPECT_TRUE(Gunzip(gzipBody, 1 << 24, text));
        // The body is kept before a status is chosen, so a refused batch is in the list too, and
        // one tried twice is there twice.
        received.push_back(nlohmann::json::parse(text));
        if (statuses.empty()) return 200;
        const int status = statuses.front();
        statuses.pop_front();
        return status;
    }
};

// Apart from the thread test, the tests never start the worker: they call StepCommit and
// StepDeliver with a time of their own. Count covers only what a commit has stored, so a commit
// step has to come before the delivery step.
struct Delivery : ::testing::Test {
    TempDir dir;
    std::shared_ptr<AnalyticsOutbox> outbox;
    std::shared_ptr<ScriptedPoster> poster = std::make_shared<ScriptedPoster>();
    std::unique_ptr<DeliveryWorker> worker;

    void SetUp() override {
        std::string error;
        outbox = AnalyticsOutbox::Open(dir.Path() / AnalyticsOutbox::kFileName, {}, error);
        ASSERT_TRUE(outbox) << error;
        outbox->SetSharing(true);
        DeliveryTuning tuning;
        tuning.batchEvents = 10;
        worker = std::make_unique<DeliveryWorker>(outbox, poster, tuning, 7);
    }
    void AddEvents(int n) {
        for (int i = 0; i < n; ++i) outbox->Add(R"({"service":"param","kind":"event","name":"TAP EVENT","params":{"TAP":"TAP"},"timed":false})", 1700000000000 + i);
    }
};

TEST_F(Delivery, EachAnswerDecidesWhetherTheBatchGoesOrIsTriedAgain) {
    // A 2xx answer removes the batch silently; 400, 401, 404 and 413 remove it with a log line.
    // 408, 429, the 5xx, a redirect and 0, which the outage test uses for a collector that is
    // down, keep it for another try.
    const struct {
        int status;
        bool leaves;   // the batch leaves the outbox
        bool logged;   // a developer log line says so
    } cases[] = {
        {200, true, false}, {204, true, false}, {400, true, true}, {401, true, true}, {413, true, true},
        {404, true, true},  {408, false, true}, {429, false, true}, {500, false, true}, {503, false, true},
        {0, false, true},   {302, false, true},
    };
    double now = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Switching sharing off and on empties the outbox. Without it the three events kept after
        // 408 would still be there at 429, and the count would be 6, not 3.
        outbox->SetSharing(false);
        outbox->SetSharing(true);
        worker = std::make_unique<DeliveryWorker>(outbox, poster, DeliveryTuning{}, 7);
        AddEvents(3);
        now += 1000;
        worker->StepCommit(now);
        poster->statuses = {c.status};
        LogCapture log;
        worker->StepDeliver(now);
        EXPECT_EQ(outbox->Count(), c.leaves ? 0u : 3u);
        EXPECT_EQ(log.Lines().size(), c.logged ? 1u : 0u);
        EXPECT_EQ(worker->Failures(), c.leaves ? 0 : 1);
    }
}

TEST_F(Delivery, BackoffDoublesWithJitterFromOneSecondToTenMinutesAndASuccessEndsIt) {
    AddEvents(1);
    worker->StepCommit(0);
    double now = 0, previousBase = 0.5;
    for (int failure = 1; failure <= 14; ++failure) {
        poster->statuses = {503};
        worker->StepDeliver(now);
        const double wait = worker->BackoffUntil() - now;
        // 1, 2, 4 and so on to 512 for the tenth failure; the eleventh would be 1024 and is held
        // at 600. The wait lies between half the base and the base, but the first, whose half is
        // 0.5, is exactly 1.
        const double base = std::min(600.0, std::ldexp(1.0, failure - 1));
        EXPECT_GE(wait, std::max(1.0, base / 2)) << failure;
        EXPECT_LE(wait, base) << failure;
        EXPECT_GE(base, previousBase);
        previousBase = base;
        // Nothing is posted before the wait is over.
        const std::size_t posts = poster->received.size();
        // The script is empty by now, so a post made too early would be answered 200 and show up
        // as one more received body.
        worker->StepDeliver(now + wait * 0.99);
        EXPECT_EQ(poster->received.size(), posts);
        now += wait;
    }
    worker->StepDeliver(now);  // answered 200
    EXPECT_EQ(worker->Failures(), 0);
    EXPECT_EQ(outbox->Count(), 0u);
}

TEST_F(Delivery, ACollectorDownForASimulatedHourGetsEveryEventOnceWhenItIsBack) {
    AddEvents(25);
    double now = 0;
    worker->StepCommit(now);
    int refused = 0;
    // Even with the shortest waits the first ten tries take 1 + 1 + 2 + 4 and so on to 256,
    // together 512 seconds, and later ones 300 each, which gives at most 21 tries in the hour.
    while (now < 3600) {
        poster->statuses = {0};
        worker->StepDeliver(now);
        ++refused;
        now = worker->BackoffUntil();
        AddEvents(1);  // the player keeps playing
        worker->StepCommit(now);
    }
    // The tries thin out: an hour of downtime is a handful of posts, not thousands.
    EXPECT_LT(refused, 25);
    // The refused tries left their bodies here; counted along with the final posts, the same
    // events would appear more than once.
    poster->received.clear();
    while (worker->StepDeliver(now) == 0) {}
    std::set<int64_t> seqs;
    std::size_t total = 0;
    for (const auto& batch : poster->received) {
        EXPECT_LE(batch["events"].size(), 10u);
        for (const auto& e : batch["events"]) seqs.insert(e["seq"].get<int64_t>()), ++total;
    }
    EXPECT_EQ(total, static_cast<std::size_t>(25 + refused));
    EXPECT_EQ(seqs.size(), total);
    EXPECT_EQ(outbox->Count(), 0u);
}

TEST_F(Delivery, NothingIsPostedWhileSharingIsOffOrWithoutAPoster) {
    outbox->SetSharing(false);
    AddEvents(5);
    worker->StepCommit(0);
    worker->StepDeliver(0);
    EXPECT_TRUE(poster->received.empty());
    // The five events added while sharing was off are not kept: the count at the end is 5, not 10.
    outbox->SetSharing(true);
    DeliveryWorker unaddressed(outbox, nullptr);
    AddEvents(5);
    unaddressed.StepCommit(0);
    unaddressed.StepDeliver(0);
    EXPECT_EQ(outbox->Count(), 5u);  // they wait for a build that names a collector
}

TEST_F(Delivery, CommitsComeAtMostOnceASecond) {
    AddEvents(2);
    worker->StepCommit(10);
    EXPECT_EQ(outbox->Count(), 2u);
    AddEvents(2);
    worker->StepCommit(10.5);
    EXPECT_EQ(outbox->Count(), 2u);
    // One full second after the commit at 10 is enough; 10.5 was too soon.
    worker->StepCommit(11);
    EXPECT_EQ(outbox->Count(), 4u);
}

TEST_F(Delivery, TheThreadsDeliverAndStopCommitsWhatIsLeftWhileKillDoesNot) {
    worker->Start();
    AddEvents(3);
    EXPECT_TRUE(worker->Drain(30));
    worker->Stop();
    EXPECT_EQ(poster->received.size(), 1u);
    AddEvents(2);
    // A second Stop on a stopped worker still commits: the two events added since the first one
    // end up in the store.
    worker->Stop();
    EXPECT_EQ(outbox->Count(), 2u);

    DeliveryWorker killed(outbox, nullptr);
    killed.Start();
    // Kill drops this event: nothing is left uncommitted, and the count is still the 2 from
    // before.
    outbox->Add("{}", 1);
    killed.Kill();
    EXPECT_EQ(outbox->Uncommitted(), 0u);
    EXPECT_EQ(outbox->Count(), 2u);
}

}  // namespace
}  // namespace hl
