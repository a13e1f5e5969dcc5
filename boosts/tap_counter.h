// What every tap on the tap button advances before it pays: the tap-counting progress rewards.
// They are built on the tap button, so they implement this and the button finds them in the scene
// by it.
#pragma once

#include <cstdint>
#include <vector>

namespace hl {

class Scene;

class TapCounter {
public:
    virtual ~TapCounter() = default;
    // Counts one tap.
    virtual void IncreaseTapNumber() = 0;
    // The number of taps the counter runs to (500, 1000); the smaller goal counts first.
    virtual int32_t CountingGoal() const = 0;
};

// The counters a tap advances, in order: of each goal the first counter in scene order that has
// woken, shown or not, smallest goal first.
std::vector<TapCounter*> LiveTapCounters(const Scene& scene);

}  // namespace hl
