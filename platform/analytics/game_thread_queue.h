#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace hl {

// Work handed back to the game's thread. Any thread may Post; the engine calls RunPending once
// per frame on the game's thread, so posted callbacks see the game the way a component does.
class GameThreadQueue {
public:
    void Post(std::function<void()> task);

    // Runs what was posted before this call, in order, and returns how many ran. Tasks posted
    // while it runs (by a task or another thread) wait for the next call, so one frame never
    // spins on a task that posts itself.
    std::size_t RunPending();

    std::size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace hl
