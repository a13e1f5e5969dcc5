/*
 * Connects the game's events to the outbox and the outbox to the network. OutboxSink adds lines on
 * the sender's thread, and the worker's threads commit and post them; both share ownership of the
 * outbox.
 */
#include "platform/analytics/device_delivery.h"

#include <utility>

#include "platform/analytics/curl_poster.h"
#include "platform/analytics/settings.h"

namespace hl {

OutboxSink::OutboxSink(std::shared_ptr<AnalyticsOutbox> outbox, std::function<int64_t()> nowMs)
    : outbox_(std::move(outbox)), nowMs_(std::move(nowMs)) {}

// Without a clock the event is stored with time 0.
void OutboxSink::Send(const AnalyticsEvent& event) { outbox_->Add(event.ToJsonLine(), nowMs_ ? nowMs_() : 0); }

void OutboxSink::Persist() { outbox_->Commit(); }

DeliveryTarget DeliveryTargetFrom(const Settings& settings) {
    // A missing setting becomes an empty string, which makes Complete() false.
    return {settings.Get("analytics_url").value_or(""), settings.Get("param_events_api_key").value_or("")};
}

std::unique_ptr<DeviceDelivery> DeviceDelivery::Open(const std::filesystem::path& dataDir, const DeliveryTarget& target,
                                                     std::function<int64_t()> nowMs, std::string& error,
                                                     DeliveryTuning tuning) {
    std::unique_ptr<DeviceDelivery> d(new DeviceDelivery());
    d->outbox_ = AnalyticsOutbox::Open(dataDir / AnalyticsOutbox::kFileName, {}, error);
    // The destructor then runs with no worker, hence its null check.
    if (!d->outbox_) return nullptr;
    d->sink_ = std::make_shared<OutboxSink>(d->outbox_, std::move(nowMs));
    // Without an address or a key the events wait in the outbox for a build that has them.
    std::shared_ptr<BatchPoster> poster;
    if (target.Complete()) poster = std::make_shared<CurlPoster>(target.url, target.key);
    // A worker is started even without a poster, because its commit thread still writes the
    // waiting events to the outbox.
    d->worker_ = std::make_unique<DeliveryWorker>(d->outbox_, std::move(poster), tuning);
    d->worker_->Start();
    return d;
}

DeviceDelivery::~DeviceDelivery() {
    if (worker_) worker_->Stop();
}

void DeviceDelivery::Kill() {
    // The worker remembers the kill, so the Stop in the destructor does not commit afterwards.
    if (worker_) worker_->Kill();
}

}  // namespace hl
