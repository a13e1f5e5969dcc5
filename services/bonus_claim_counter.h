// What every paid bonus claim advances besides its own reward: the claim-counting progress rewards.
// They are built on the bonus-claim buttons, so they implement this and a button finds them in the
// scene by it.
#pragma once

#include <cstdint>
#include <vector>

namespace hl {

class Scene;

class BonusClaimCounter {
public:
    virtual ~BonusClaimCounter() = default;
    // Counts one paid bonus claim.
    virtual void IncreaseWatchingNumber() = 0;
    // The number of claims the counter runs to (5, 10); the smaller goal counts first.
    virtual int32_t CountingGoal() const = 0;
};

// The counters a claim advances, in order: the first shown counter of each goal, in scene order,
// smallest goal first.
std::vector<BonusClaimCounter*> ShownClaimCounters(const Scene& scene);

}  // namespace hl
