// The device's outbox and delivery worker posting to a real collector over loopback, through the
// faults a phone meets: the collector down for an hour, errors and timeouts, a wrong key, a bad
// event, an outbox past its bound, a process killed while delivering, the player's switch off.
// Backoff waits pass on the test's own clock, never in real time.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

#include <gtest/gtest.h>

#include "collect_support.h"
#include "platform/analytics/curl_poster.h"
#include "platform/analytics/delivery_worker.h"
#include "platform/analytics/dev_log.h"

namespace hl {
namespace {

using collect_testing::kKey;
using collect_testing::RunningCollector;
using collect_testing::TestDatabase;

const std::string kTap = R"({"service":"design","kind":"design","eventId":"TAP CLICKED"})";

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char name[] = "/tmp/hl-delivery-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Stands in front of the collector and does to each request what its script says: answer 500,
// pass it on and answer only after the device gave up waiting, or pass it on.
class FaultProxy {
public:
    enum Fault { Error500, LateAnswer, Pass };

    explicit FaultProxy(int collectorPort) : collectorPort_(collectorPort) {
        server_.Post(Collector::kPath, [this](const httplib::Request& req, httplib::Response& res) {
            Fault fault = Pass;
            {
                std::lock_guard lock(mutex_);
                if (!script_.empty()) {
                    fault = script_.front();
                    script_.pop_front();
                }
            }
            if (fault == Error500) {
                res.status = 500;
                return;
            }
            // The library unpacked the body; it goes on packed, as the device sent it.
            httplib::Client collector("127.0.0.1", collectorPort_);
            auto answer = collector.Post(Collector::kPath,
                                         {{"X-Hybridlab-Key", req.get_header_value("X-Hybridlab-Key")}, {"Content-Encoding", "gzip"}},
                                         Gzip(req.body), "application/json");
            res.status = answer ? answer->status : 502;
            if (fault == LateAnswer) std::this_thread::sleep_for(std::chrono::milliseconds(700));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FaultProxy() {
        server_.stop();
        thread_.join();
    }
    void Script(std::deque<Fault> faults) {
        std::lock_guard lock(mutex_);
        script_ = std::move(faults);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + Collector::kPath; }

private:
    int collectorPort_, port_ = 0;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<Fault> script_;
};

struct Device {
    TempFolder folder;
    std::shared_ptr<AnalyticsOutbox> outbox;
    std::unique_ptr<DeliveryWorker> worker;
    double now = 0;  // the worker's clock, in seconds

    Device(const std::string& url, std::string key = kKey, AnalyticsOutbox::Limits limits = {}) {
        std::string error;
        outbox = AnalyticsOutbox::Open(folder.path / AnalyticsOutbox::kFileName, limits, error);
        EXPECT_TRUE(outbox) << error;
        outbox->SetSharing(true);
        DeliveryTuning tuning;
        tuning.batchEvents = 20;
        worker = std::make_unique<DeliveryWorker>(outbox, std::make_shared<CurlPoster>(url, key, 500), tuning, 11);
    }
    void Play(int events, const std::string& line = kTap) {
        for (int i = 0; i < events; ++i) outbox->Add(line, 1798848000000 + static_cast<int64_t>(now * 1000) + i);
        outbox->Commit();
    }
    // Rounds of delivery until the worker waits; the clock jumps over every backoff.
    void DeliverFor(double seconds) {
        const double until = now + seconds;
        while (now < until) {
            const double wait = worker->StepDeliver(now);
            if (wait > 0 && outbox->Count() == 0) return;
            now += wait;
            worker->StepCommit(now);
        }
    }
};

struct LogLines {
    std::vector<std::string> lines;
    std::mutex mutex;
    LogLines() {
        SetAnalyticsDevLogHandler([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogLines() { SetAnalyticsDevLogHandler({}); }
};

long Stored(const TestDatabase& db) { return db.Count("SELECT count(*) FROM events"); }
long Distinct(const TestDatabase& db) { return db.Count("SELECT count(DISTINCT (install_id, seq)) FROM events"); }

// A port with nobody behind it: bound once by the system's choice, then let go.
int ClosedPort() {
    httplib::Server probe;
    return probe.bind_to_any_port("127.0.0.1");
}

TEST(DeliveryFaults, TheCollectorDownForAnHourThenBackGetsEveryEventOnce) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    Device device("http://127.0.0.1:" + std::to_string(ClosedPort()) + Collector::kPath);
    int posts = 0;
    while (device.now < 3600) {  // an hour of play with nobody answering
        device.Play(3);
        device.worker->StepDeliver(device.now);
        ++posts;
        device.now = std::max(device.now + 300, device.worker->BackoffUntil());
    }
    EXPECT_GT(device.worker->Failures(), 5);
    const long made = static_cast<long>(device.outbox->Count());
    EXPECT_EQ(made, posts * 3);
    // The collector is back (the device's build settings name its new address).
    RunningCollector back(db.Url());
    device.worker = std::make_unique<DeliveryWorker>(device.outbox, std::make_shared<CurlPoster>(back.Url(), kKey, 2000));
    device.DeliverFor(3600);
    EXPECT_EQ(device.outbox->Count(), 0u);
    EXPECT_EQ(Stored(db), made);
    EXPECT_EQ(Distinct(db), made);
}

TEST(DeliveryFaults, A500AndATimeoutAreTriedAgainAndStoredOnce) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    FaultProxy proxy(collector.Port());
    const struct {
        const char* what;
        std::deque<FaultProxy::Fault> faults;
    } cases[] = {
        {"a 500", {FaultProxy::Error500}},
        {"an answer after the device stopped waiting", {FaultProxy::LateAnswer}},
        {"both, twice", {FaultProxy::Error500, FaultProxy::LateAnswer, FaultProxy::Error500, FaultProxy::LateAnswer}},
    };
    long total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(proxy.Url());
        proxy.Script(c.faults);
        device.Play(30);
        device.DeliverFor(3600);
        total += 30;
        EXPECT_EQ(device.outbox->Count(), 0u);
        EXPECT_EQ(Stored(db), total);
        EXPECT_EQ(Distinct(db), total);
    }
}

TEST(DeliveryFaults, AWrongKeyOrABadEventIsRefusedWithOneLogLineAndNothingStored) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    const struct {
        const char* what;
        std::string key;
        std::string badLine;  // one event among good ones, or none
        const char* status;
    } cases[] = {
        {"a wrong key", "ZZZZZZZZZZ0123456789", "", "HTTP 401"},
        {"one bad event", kKey, R"({"service":"param","kind":"event","name":"TAP EVENT"})", "HTTP 400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(collector.Url(), c.key);
        device.Play(5);
        if (!c.badLine.empty()) device.Play(1, c.badLine);
        device.Play(5);
        LogLines log;
        device.DeliverFor(60);
        EXPECT_EQ(Stored(db), 0);
        EXPECT_EQ(device.outbox->Count(), 0u);  // dropped: sending it again would be refused again
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.status), std::string::npos) << log.lines[0];
        EXPECT_EQ(log.lines[0].find(kKey), std::string::npos);
        EXPECT_EQ(log.lines[0].find(c.key), std::string::npos);
    }
}

TEST(DeliveryFaults, OfflinePastTheBoundTheOldestAreDroppedAndCounted) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    Device device(collector.Url(), kKey, {50, 8u << 20});
    for (int minute = 0; minute < 8; ++minute) {  // offline: nothing is even tried
        device.Play(10);
        device.now += 60;
    }
    EXPECT_EQ(device.outbox->Count(), 50u);
    device.DeliverFor(60);
    EXPECT_EQ(Stored(db), 50);
    EXPECT_EQ(db.Count("SELECT min(seq) FROM events"), 31);  // the newest fifty of eighty
    EXPECT_EQ(db.Count("SELECT sum(dropped) FROM drops"), 30);
    EXPECT_EQ(device.outbox->Dropped(), 0);
}

TEST(DeliveryFaults, TheSwitchOffSendsNothing) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    Device device(collector.Url());
    device.Play(10);
    device.outbox->SetSharing(false);  // before the first batch went
    device.Play(10);
    device.DeliverFor(60);
    EXPECT_EQ(Stored(db), 0);
    device.outbox->SetSharing(true);
    device.Play(4);
    device.DeliverFor(60);
    EXPECT_EQ(Stored(db), 4);
}

// A child process delivers on its threads and is killed with SIGKILL while batches are on the way;
// a second life of the same outbox delivers the rest.
TEST(DeliveryFaults, AKillDuringDeliveryLosesNothingAndDoublesNothing) {
    HL_REQUIRE_POSTGRES();
    TestDatabase db;
    RunningCollector collector(db.Url());
    FaultProxy slow(collector.Port());
    std::deque<FaultProxy::Fault> late(200, FaultProxy::LateAnswer);
    slow.Script(late);  // every answer comes after the device gave up: the kill lands mid-delivery
    TempFolder folder;
    const auto file = folder.path / AnalyticsOutbox::kFileName;
    constexpr long kEvents = 400;
    {
        std::string error;
        auto outbox = AnalyticsOutbox::Open(file, {}, error);
        ASSERT_TRUE(outbox) << error;
        outbox->SetSharing(true);
        for (long i = 0; i < kEvents; ++i) outbox->Add(kTap, 1798848000000 + i);
        ASSERT_TRUE(outbox->Commit());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto outbox = AnalyticsOutbox::Open(file, {}, error);
        DeliveryTuning tuning;
        tuning.batchEvents = 20;
        tuning.firstBackoffSeconds = 0.05;
        tuning.lastBackoffSeconds = 0.05;
        DeliveryWorker worker(outbox, std::make_shared<CurlPoster>(slow.Url(), kKey, 300), tuning);
        worker.Start();
        pause();
        _exit(0);
    }
    // Killed once the collector holds part of the events.
    for (int i = 0; i < 3000 && Stored(db) < 60; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const long before = Stored(db);
    EXPECT_GT(before, 0);
    EXPECT_LT(before, kEvents);
    slow.Script({});
    std::string error;
    auto outbox = AnalyticsOutbox::Open(file, {}, error);
    ASSERT_TRUE(outbox) << error;
    EXPECT_GT(outbox->Count(), 0u);  // a batch the collector stored but the device never heard of is still here
    DeliveryWorker worker(outbox, std::make_shared<CurlPoster>(collector.Url(), kKey, 5000));
    for (double now = 0; outbox->Count() > 0 && now < 100; now += 1) worker.StepDeliver(now);
    EXPECT_EQ(Stored(db), kEvents);
    EXPECT_EQ(Distinct(db), kEvents);
}

}  // namespace
}  // namespace hl
