// The browser's analytics outlet: each event's JSON line goes to the page's outbox (web_outlet.js,
// IndexedDB and fetch), which also keeps the player's sharing switch.
#include <emscripten.h>

#include "app/host/game_app.h"
#include "platform/analytics/analytics_event.h"
#include "platform/store/clock.h"

EM_JS(void, hl_js_outbox_add, (const char* line, double atMs), {
    if (Module.hlOutbox) Module.hlOutbox.add(UTF8ToString(line), atMs);
});
EM_JS(void, hl_js_outbox_commit, (), { if (Module.hlOutbox) Module.hlOutbox.commit(); });
EM_JS(int, hl_js_outbox_sharing, (), { return Module.hlOutbox && Module.hlOutbox.state.sharing ? 1 : 0; });
EM_JS(void, hl_js_outbox_set_sharing, (int on), { if (Module.hlOutbox) Module.hlOutbox.setSharing(!!on); });

namespace hl {
namespace {

class PageOutboxSink final : public EventSink {
public:
    explicit PageOutboxSink(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}
    void Send(const AnalyticsEvent& event) override {
        const double atMs = static_cast<double>((clock_->UtcNowTicks() - kUnixEpochTicks) / 10000);
        hl_js_outbox_add(event.ToJsonLine().c_str(), atMs);
    }
    // A pause: what the page holds in memory is written now.
    void Persist() override { hl_js_outbox_commit(); }

private:
    std::shared_ptr<Clock> clock_;
};

class PageSharing final : public PlayDataSharing {
public:
    bool Sharing() const override { return hl_js_outbox_sharing() != 0; }
    void SetSharing(bool on) override { hl_js_outbox_set_sharing(on ? 1 : 0); }
};

class PageOutlet final : public AnalyticsOutlet {
public:
    explicit PageOutlet(std::shared_ptr<Clock> clock)
        : sink_(std::make_shared<PageOutboxSink>(std::move(clock))), sharing_(std::make_shared<PageSharing>()) {}
    std::shared_ptr<EventSink> Sink() const override { return sink_; }
    std::shared_ptr<PlayDataSharing> Sharing() const override { return sharing_; }
    // The page outlives the game: nothing of the outbox belongs to the game's process.
    void Kill() override {}

private:
    std::shared_ptr<PageOutboxSink> sink_;
    std::shared_ptr<PageSharing> sharing_;
};

}  // namespace

std::shared_ptr<AnalyticsOutlet> OpenDeviceOutlet(const std::filesystem::path&, const std::string&, std::shared_ptr<Clock> clock) {
    return std::make_shared<PageOutlet>(std::move(clock));
}

}  // namespace hl
