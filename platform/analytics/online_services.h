#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics/game_thread_queue.h"

namespace hl {

struct OnlineServicesOptions {
    std::string environment = "production";
};

// The platform's online-services layer. Starting it runs off the game's thread; the outcome
// arrives through the GameThreadQueue, so `done` and the state change happen on the game's
// thread during RunPending, never in the middle of a frame's work.
//
// The queue must outlive this object. Destroying it waits for a start still in flight; an
// outcome already posted is still delivered safely by a later RunPending.
class OnlineServices {
public:
    enum class State { Uninitialized, Initializing, Initialized, Failed };
    using Done = std::function<void(bool ok, std::string error)>;

    explicit OnlineServices(GameThreadQueue& gameThread);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Succeeds when the environment name is non-empty and made of a-z, 0-9, '-' and '_';
    // otherwise fails with an error text naming the environment. Each call reports once.
    void InitializeAsync(OnlineServicesOptions options, Done done);

    // As seen from the game's thread: changes only when an outcome is delivered, and stays
    // Initialized once a start has succeeded.
    State GetState() const;
    bool IsInitialized() const { return GetState() == State::Initialized; }

    static bool IsValidEnvironment(std::string_view environment);

private:
    struct Shared {
        std::mutex mutex;
        State state = State::Uninitialized;
    };

    GameThreadQueue& gameThread_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::thread> workers_;
};

}  // namespace hl
