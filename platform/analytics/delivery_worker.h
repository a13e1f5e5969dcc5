#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/analytics/outbox.h"

namespace hl {

// Posts one gzip batch to the collector; the HTTP status of the answer, or 0 when none came (no
// connection, a timeout). Where it posts and with which key is the poster's own business.
class BatchPoster {
public:
    virtual ~BatchPoster() = default;
    virtual int Post(const std::string& gzipBody) = 0;
};

struct DeliveryTuning {
    double commitEverySeconds = 1;
    double firstBackoffSeconds = 1;
    double lastBackoffSeconds = 600;
    std::size_t batchEvents = 500;
    std::size_t batchBytes = 256 * 1024;
};

// The batch as the collector reads it:
//   {"installId":"...","dropped":N,"events":[{"seq":1,"at":MS,"event":{...the event's line...}},...]}
std::string BatchEnvelope(const OutboxBatch& batch);
// Gzip (RFC 1952) of text, and back; Gunzip gives up past maxSize bytes of output.
std::string Gzip(const std::string& text);
bool Gunzip(const std::string& gz, std::size_t maxSize, std::string& out);

// Takes the outbox's events to the collector off the game's thread: one thread commits the
// outbox once a second, another posts its oldest events in batches. A batch the collector
// stored leaves the outbox; an answer of 408, 429, 5xx or none is tried again after a backoff
// that doubles from 1 s to 10 min, with jitter so that devices do not come back in step; any
// other 4xx drops the batch with one developer log line.
//
// The rounds can also be driven by hand with a clock of the caller's (Step*), which is how the
// tests pass a simulated hour without waiting for it.
class DeliveryWorker {
public:
    DeliveryWorker(std::shared_ptr<AnalyticsOutbox> outbox, std::shared_ptr<BatchPoster> poster,
                   DeliveryTuning tuning = {}, uint64_t seed = std::random_device{}());
    ~DeliveryWorker();
    DeliveryWorker(const DeliveryWorker&) = delete;
    DeliveryWorker& operator=(const DeliveryWorker&) = delete;

    // Commits when a second has passed since the last commit. `now` in seconds on any steady clock.
    void StepCommit(double now);
    // Posts one batch when one waits and no backoff holds; returns the seconds until it wants to
    // run again (0: more to send at once).
    double StepDeliver(double now);

    // The two threads, on the steady clock. Stop commits what is left and ends them; Kill ends
    // them as a killed process would, without that last commit.
    void Start();
    void Stop();
    void Kill();
    // A new reason to try at once (a pause, the switch turned on): ends a wait, not a backoff.
    void Wake();
    // Waits (on the threads) until the outbox is empty or `seconds` have passed; true when empty.
    bool Drain(double seconds);

    int Failures() const;
    double BackoffUntil() const;
    int64_t DeliveredEvents() const;

private:
    double Backoff(int failures);
    void CommitLoop();
    void DeliverLoop();
    void Join();

    std::shared_ptr<AnalyticsOutbox> outbox_;
    std::shared_ptr<BatchPoster> poster_;
    DeliveryTuning tuning_;
    std::mt19937_64 random_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false, woken_ = false, killed_ = false;
    double nextCommit_ = 0, nextAttempt_ = 0;
    int failures_ = 0;
    int64_t delivered_ = 0;
    std::thread commitThread_, deliverThread_;
};

}  // namespace hl
