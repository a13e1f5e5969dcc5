/*
 * Passes tasks between threads through one mutex-guarded vector: Post appends to it, and
 * RunPending swaps it for an empty one and runs what it took. An empty function is ignored.
 */
#include "platform/analytics/game_thread_queue.h"

#include <utility>

namespace hl {

void GameThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

std::size_t GameThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& task : batch) task();  // outside the lock: a task may Post
    return batch.size();
}

std::size_t GameThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace hl
