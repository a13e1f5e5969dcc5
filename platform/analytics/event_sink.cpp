/*
 * Three places analytics events can go: a file that gets batched JSON lines, a bounded memory
 * queue that can be read back, and a forwarder that passes each call on to a list of other sinks.
 * The file and memory sinks guard their state with a mutex, so sending may overlap with flushing
 * or reading. The forwarder has no lock, so its list has to be complete before several threads use
 * it.
 */
#include "platform/analytics/event_sink.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/analytics/dev_log.h"

namespace hl {

// ---- JsonLinesFileSink

JsonLinesFileSink::JsonLinesFileSink(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFileSink::~JsonLinesFileSink() { Flush(); }

void JsonLinesFileSink::Send(const AnalyticsEvent& event) {
    std::lock_guard lock(mutex_);
    event.AppendJsonLine(pending_);
}

void JsonLinesFileSink::Flush() {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    if (EnsureOpen()) {
        out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
        out_.flush();
        if (!out_) {
            // Reached when the file opened but the write failed, for example on a full disk.
            ReportFailureOnce();
            out_.close();  // try again from scratch with the next batch
        }
    }
    // Cleared even after a failure, so an unwritable file costs events but never lets the batch
    // grow; the next Flush tries to open again.
    pending_.clear();
}

bool JsonLinesFileSink::EnsureOpen() {
    if (out_.is_open()) return true;
    std::error_code error;
    // The error code is not looked at, because a folder that could not be made shows up as a
    // failed open below.
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
    // Closing a stream keeps the error bits of a failed write, so they are reset before reuse.
    out_.clear();
    out_.open(path_, std::ios::out | std::ios::app);
    if (!out_.is_open()) {
        ReportFailureOnce();
        return false;
    }
    return true;
}

void JsonLinesFileSink::ReportFailureOnce() {
    if (failureReported_) return;
    failureReported_ = true;
    AnalyticsDevLog("cannot write analytics events to " + path_.string() + "; dropping them");
}

// ---- EventRecorder

EventRecorder::EventRecorder(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void EventRecorder::Send(const AnalyticsEvent& event) { Keep(std::make_shared<const AnalyticsEvent>(event)); }

void EventRecorder::SendShared(const PreparedEvent& event) { Keep(event); }

void EventRecorder::Keep(PreparedEvent event) {
    std::lock_guard lock(mutex_);
    // The capacity is at least 1, so a full queue has a front. With capacity 2 holding a and b,
    // adding c counts one drop for a's service and leaves b and c.
    if (events_.size() == capacity_) {
        auto it = dropped_.find(events_.front()->service);
        if (it == dropped_.end()) it = dropped_.emplace(events_.front()->service, 0).first;
        ++it->second;
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

std::size_t EventRecorder::TakeDropped(std::string_view service) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (auto it = dropped_.begin(); it != dropped_.end();) {
        // An empty name matches every entry: with counts of 3 and 2 for two services it returns 5
        // and empties the map.
        if (!service.empty() && it->first != service) {
            ++it;
            continue;
        }
        n += it->second;
        it = dropped_.erase(it);
    }
    return n;
}

std::vector<AnalyticsEvent> EventRecorder::Take(std::string_view service) {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> taken;
    std::deque<PreparedEvent> kept;
    for (auto& event : events_) {
        if (event->service == service) {
            // Copied, not moved, because other holders may share the same const event.
            taken.push_back(*event);
        } else {
            kept.push_back(std::move(event));
        }
    }
    events_ = std::move(kept);
    return taken;
}

std::vector<AnalyticsEvent> EventRecorder::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> taken;
    taken.reserve(events_.size());
    for (const auto& event : events_) taken.push_back(*event);
    events_.clear();
    return taken;
}

std::size_t EventRecorder::Size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
}

// ---- TeeSink

TeeSink::TeeSink(std::vector<std::shared_ptr<EventSink>> sinks) : sinks_(std::move(sinks)) {}

void TeeSink::Add(std::shared_ptr<EventSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

void TeeSink::Flush() {
    for (const auto& sink : sinks_)
        if (sink) sink->Flush();
}

// Forwarded as Persist, since the base version would only reach each sink's Flush.
void TeeSink::Persist() {
    for (const auto& sink : sinks_)
        if (sink) sink->Persist();
}

void TeeSink::Send(const AnalyticsEvent& event) {
    for (const auto& sink : sinks_) {
        if (sink) sink->Send(event);
    }
}

void TeeSink::SendShared(const PreparedEvent& event) {
    for (const auto& sink : sinks_) {
        if (sink) sink->SendShared(event);
    }
}

}  // namespace hl
