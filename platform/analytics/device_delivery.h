#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/analytics/analytics_outlet.h"
#include "platform/analytics/delivery_worker.h"
#include "platform/analytics/event_sink.h"
#include "platform/analytics/outbox.h"

namespace hl {

class Settings;

// Feeds the outbox with each event's JSON line and the device time it was sent at: the transport
// boundary, so it takes whatever the services send however they build it.
class OutboxSink : public EventSink {
public:
    OutboxSink(std::shared_ptr<AnalyticsOutbox> outbox, std::function<int64_t()> nowMs);
    void Send(const AnalyticsEvent& event) override;
    // A pause: what the outbox holds in memory is written now.
    void Persist() override;

private:
    std::shared_ptr<AnalyticsOutbox> outbox_;
    std::function<int64_t()> nowMs_;
};

// The build settings of delivery: the collector's address ("analytics_url") and the key.
struct DeliveryTarget {
    std::string url;
    std::string key;
    bool Complete() const { return !url.empty() && !key.empty(); }
};
DeliveryTarget DeliveryTargetFrom(const Settings& settings);

// The device's outbox, the sink that fills it and the worker that empties it, as one front end
// starts them: the outbox file in the data folder, a worker when the build names a collector.
class DeviceDelivery : public AnalyticsOutlet {
public:
    // Null, with a message, when the outbox cannot be opened.
    static std::unique_ptr<DeviceDelivery> Open(const std::filesystem::path& dataDir, const DeliveryTarget& target,
                                                std::function<int64_t()> nowMs, std::string& error,
                                                DeliveryTuning tuning = {});
    ~DeviceDelivery() override;

    std::shared_ptr<EventSink> Sink() const override { return sink_; }
    std::shared_ptr<PlayDataSharing> Sharing() const override { return outbox_; }
    std::shared_ptr<AnalyticsOutbox> Outbox() const { return outbox_; }
    DeliveryWorker& Worker() { return *worker_; }
    // A killed process: the threads end and what was not committed is lost.
    void Kill() override;

private:
    DeviceDelivery() = default;
    std::shared_ptr<AnalyticsOutbox> outbox_;
    std::shared_ptr<OutboxSink> sink_;
    std::unique_ptr<DeliveryWorker> worker_;
};

}  // namespace hl
