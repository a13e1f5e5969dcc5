/*
 * Moves events from the outbox to the collector on two threads that share one mutex and one
 * condition variable. The commit loop calls StepCommit at a fixed pace; the deliver loop calls
 * StepDeliver, which wraps the oldest events with BatchEnvelope, gzips them, posts them and
 * returns how long to sleep. The mutex guards the flags, times and counters and is released during
 * a commit or a post, so callers of Wake or the getters do not wait for the disk or the network.
 * Stop and Kill join both threads before they touch the outbox.
 */
#include "platform/analytics/delivery_worker.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/analytics/dev_log.h"

namespace hl {
namespace {

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A redirect is retried, not taken as a refusal: 302 or 503 keeps the batch, 404 drops it, 200
// counts it as delivered.
bool Retried(int status) { return status == 0 || status == 408 || status == 429 || status >= 500 || (status >= 300 && status < 400); }

}  // namespace

// The install id and each record's line are pasted in unescaped, so the id must need no escaping
// and each line must already be one JSON value.
std::string BatchEnvelope(const OutboxBatch& batch) {
    std::string out = "{\"installId\":\"" + batch.installId + "\",\"dropped\":" + std::to_string(batch.dropped) + ",\"events\":[";
    // The fixed text around a record takes 24 characters, which leaves 24 of the 48 for its two
    // numbers.
    out.reserve(out.size() + batch.bytes + batch.records.size() * 48 + 2);
    for (std::size_t i = 0; i < batch.records.size(); ++i) {
        const auto& r = batch.records[i];
        if (i) out += ',';
        out += "{\"seq\":" + std::to_string(r.seq) + ",\"at\":" + std::to_string(r.atMs) + ",\"event\":";
        out += r.line;
        out += '}';
    }
    out += "]}";
    return out;
}

std::string Gzip(const std::string& text) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the whole result, so a single deflate call with Z_FINISH can
    // complete it; total_out then trims the string.
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool Gunzip(const std::string& gz, std::size_t maxSize, std::string& out) {
    out.clear();
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - z.avail_out);
        // The limit is checked after each block, so `out` can run past maxSize by up to 16384
        // bytes before this ends the loop. The code only marks failure, and it also overrides a
        // stream that ended in this very block.
        if (out.size() > maxSize) rc = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    // A stream cut short never reaches its end, and bytes left after the end are refused too. On
    // false, `out` may hold partial text.
    return rc == Z_STREAM_END && z.avail_in == 0;
}

DeliveryWorker::DeliveryWorker(std::shared_ptr<AnalyticsOutbox> outbox, std::shared_ptr<BatchPoster> poster,
                               DeliveryTuning tuning, uint64_t seed)
    : outbox_(std::move(outbox)), poster_(std::move(poster)), tuning_(tuning), random_(seed) {}

DeliveryWorker::~DeliveryWorker() { Stop(); }

// With the default tuning the first failure waits exactly 1 s, the third 2 to 4 s, and from the
// eleventh on 300 to 600 s, since 1024 is capped at 600. The cap of 40 keeps the power of two in
// range however long the failures go on. It draws from random_, so the caller holds the mutex.
double DeliveryWorker::Backoff(int failures) {
    const double base = std::min(tuning_.lastBackoffSeconds,
                                 tuning_.firstBackoffSeconds * std::ldexp(1.0, std::min(failures, 40) - 1));
    // Equal jitter: half the wait is fixed, half random, and never under the first step.
    std::uniform_real_distribution<double> half(0.5, 1.0);
    return std::max(tuning_.firstBackoffSeconds, base * half(random_));
}

void DeliveryWorker::StepCommit(double now) {
    {
        std::lock_guard lock(mutex_);
        if (now < nextCommit_) return;
        // The next time is set before the commit runs, so a second caller in the same interval
        // returns at once.
        nextCommit_ = now + tuning_.commitEverySeconds;
    }
    outbox_->Commit();
}

double DeliveryWorker::StepDeliver(double now) {
    {
        std::lock_guard lock(mutex_);
        if (now < nextAttempt_) return nextAttempt_ - now;
    }
    // With no poster the outbox is left as it is and only commits go on.
    if (!poster_) return tuning_.commitEverySeconds;
    const OutboxBatch batch = outbox_->NextBatch(tuning_.batchEvents, tuning_.batchBytes);
    if (batch.Empty()) return tuning_.commitEverySeconds;
    const int status = poster_->Post(Gzip(BatchEnvelope(batch)));
    std::lock_guard lock(mutex_);
    if (!Retried(status)) {
        if (status >= 400) {
            AnalyticsDevLog("analytics: the collector refused a batch of " + std::to_string(batch.records.size()) +
                            " events (HTTP " + std::to_string(status) + "); dropped");
        } else {
            delivered_ += static_cast<int64_t>(batch.records.size());
        }
        if (failures_ > 0) AnalyticsDevLog("analytics: the collector answers again");
        failures_ = 0;
        // A refused batch leaves the outbox the same way as a stored one; otherwise it would stay
        // the oldest and hold up everything behind it.
        outbox_->Delivered(batch);
        return 0;
    }
    if (failures_ == 0) {
        AnalyticsDevLog(status ? "analytics: the collector answered HTTP " + std::to_string(status) + "; retrying later"
                               : std::string("analytics: no answer from the collector; retrying later"));
    }
    ++failures_;
    // Later rounds return early until this time, even when Wake has ended the sleep.
    nextAttempt_ = now + Backoff(failures_);
    return nextAttempt_ - now;
}

void DeliveryWorker::Start() {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
    commitThread_ = std::thread([this] { CommitLoop(); });
    deliverThread_ = std::thread([this] { DeliverLoop(); });
}

void DeliveryWorker::CommitLoop() {
    std::unique_lock lock(mutex_);
    while (running_) {
        lock.unlock();
        StepCommit(SteadyNow());
        lock.lock();
        // woken_ is not looked at here, so Wake does not bring a commit forward.
        wake_.wait_for(lock, std::chrono::duration<double>(tuning_.commitEverySeconds), [this] { return !running_; });
    }
}

void DeliveryWorker::DeliverLoop() {
    std::unique_lock lock(mutex_);
    while (running_) {
        lock.unlock();
        const double wait = StepDeliver(SteadyNow());
        lock.lock();
        if (wait <= 0) continue;
        // A Wake that comes during a post leaves woken_ set, so this wait ends at once and the
        // call is not lost.
        wake_.wait_for(lock, std::chrono::duration<double>(wait), [this] { return !running_ || woken_; });
        woken_ = false;
    }
}

void DeliveryWorker::Join() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so that a loop cannot test the flag, miss the notification and
        // sleep on. A post in progress is waited for, up to the poster's timeout.
        running_ = false;
    }
    wake_.notify_all();
    if (commitThread_.joinable()) commitThread_.join();
    if (deliverThread_.joinable()) deliverThread_.join();
}

void DeliveryWorker::Stop() {
    Join();
    // The destructor calls Stop even after Kill, and must not commit then.
    if (killed_) return;
    outbox_->Commit();
}

void DeliveryWorker::Kill() {
    Join();
    killed_ = true;
    outbox_->DiscardUncommitted();
}

void DeliveryWorker::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

// It polls every 20 ms and needs the threads running. A backoff still holds, so a collector that
// does not answer makes it return false after `seconds`.
bool DeliveryWorker::Drain(double seconds) {
    const double until = SteadyNow() + seconds;
    outbox_->Commit();
    Wake();
    while (outbox_->Count() > 0 || outbox_->Uncommitted() > 0) {
        if (SteadyNow() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int DeliveryWorker::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

double DeliveryWorker::BackoffUntil() const {
    std::lock_guard lock(mutex_);
    return nextAttempt_;
}

int64_t DeliveryWorker::DeliveredEvents() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

}  // namespace hl
