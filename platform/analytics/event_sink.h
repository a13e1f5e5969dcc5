#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics_event.h"

namespace hl {

// Where the analytics services deliver their events. Send never throws: an event that cannot
// be delivered is the transport's concern, never the game's.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
    // An event its sender never changes again (a prepared one): a sink that keeps events may keep
    // this one itself instead of a copy.
    virtual void SendShared(const PreparedEvent& event) { Send(*event); }
    // Hands on what Send has gathered; the game calls it once a frame and at a pause.
    virtual void Flush() {}
    // Makes what was sent durable, where the sink keeps anything: the game calls it at a pause.
    virtual void Persist() { Flush(); }
};

// Appends one JSON line per event to a file, creating its folder on the first event. The lines of
// a frame are gathered in one batch (a prepared event's line is copied in as it was made) and go
// out in one write at Flush (and when the sink closes), so a crash loses at most the
// events of the frame being played. A failure to open or write is reported once to the developer
// log and otherwise ignored.
class JsonLinesFileSink : public EventSink {
public:
    explicit JsonLinesFileSink(std::filesystem::path path);
    ~JsonLinesFileSink() override;
    void Send(const AnalyticsEvent& event) override;
    void Flush() override;
    const std::filesystem::path& Path() const { return path_; }

private:
    bool EnsureOpen();
    void ReportFailureOnce();

    std::filesystem::path path_;
    std::ofstream out_;
    std::string pending_;  // the lines since the last Flush
    bool failureReported_ = false;
    std::mutex mutex_;
};

// Keeps events in memory for tests and the headless host, which read them back with Take.
// Holds at most `capacity` events and drops the oldest beyond that, so a long unattended
// run does not grow without end; how many of each service's were dropped is kept until read.
class EventRecorder : public EventSink {
public:
    static constexpr std::size_t kDefaultCapacity = 4096;

    explicit EventRecorder(std::size_t capacity = kDefaultCapacity);
    void Send(const AnalyticsEvent& event) override;
    void SendShared(const PreparedEvent& event) override;

    // Returns, in the order sent, the events of one service and forgets them; the events of
    // the other services stay.
    std::vector<AnalyticsEvent> Take(std::string_view service);
    // Returns every event in the order sent and forgets them all.
    std::vector<AnalyticsEvent> TakeAll();
    std::size_t Size() const;
    // The count of one service's events (or of all, for an empty name) dropped since the last
    // such read, and forgets it.
    std::size_t TakeDropped(std::string_view service);

private:
    void Keep(PreparedEvent event);

    std::size_t capacity_;
    std::deque<PreparedEvent> events_;  // a prepared event is shared, not copied
    std::map<std::string, std::size_t, std::less<>> dropped_;
    mutable std::mutex mutex_;
};

// Hands every event to each of its sinks in turn.
class TeeSink : public EventSink {
public:
    explicit TeeSink(std::vector<std::shared_ptr<EventSink>> sinks = {});
    void Add(std::shared_ptr<EventSink> sink);
    void Send(const AnalyticsEvent& event) override;
    void SendShared(const PreparedEvent& event) override;
    void Flush() override;
    void Persist() override;

private:
    std::vector<std::shared_ptr<EventSink>> sinks_;
};

}  // namespace hl
