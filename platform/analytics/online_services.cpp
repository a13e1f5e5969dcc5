#include "platform/analytics/online_services.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace hl {

OnlineServices::OnlineServices(GameThreadQueue& gameThread) : gameThread_(gameThread) {}

OnlineServices::~OnlineServices() {
    for (auto& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

bool OnlineServices::IsValidEnvironment(std::string_view environment) {
    return !environment.empty() && std::all_of(environment.begin(), environment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

OnlineServices::State OnlineServices::GetState() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->state;
}

void OnlineServices::InitializeAsync(OnlineServicesOptions options, Done done) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->state != State::Initialized) shared_->state = State::Initializing;
    }
    // The work captures only what outlives this object: the queue (by contract) and the shared
    // state, never `this`.
    auto start = [&queue = gameThread_, shared = shared_, options = std::move(options),
                  done = std::move(done)]() mutable {
        const bool ok = IsValidEnvironment(options.environment);
        std::string error =
            ok ? std::string() : "online services: invalid environment name \"" + options.environment +
                                     "\" (expected a-z, 0-9, '-' or '_')";
        queue.Post([shared, ok, error = std::move(error), done = std::move(done)]() mutable {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->state != State::Initialized) shared->state = ok ? State::Initialized : State::Failed;
            }
            if (done) done(ok, std::move(error));
        });
    };
    // Where no thread can be started (a browser page without workers), the start runs here; its
    // outcome still arrives through the queue, during a later RunPending, as it would from a worker.
    auto shared = std::make_shared<decltype(start)>(std::move(start));
    try {
        workers_.emplace_back([shared] { (*shared)(); });
    } catch (const std::system_error&) {
        (*shared)();
    }
}

}  // namespace hl
