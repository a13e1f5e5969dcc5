// What every tap on the tap button advances before it pays: the tap-counting progress rewards.
// They are built on the tap button, so they implement this and join the taps when they wake; the
// button reaches them through the list of those that joined, without walking the scene on every tap.
#pragma once

#include <cstdint>
#include <vector>

namespace hl {

class Component;
class Scene;

class TapCounter {
public:
    virtual ~TapCounter() = default;
    // Counts one tap.
    virtual void IncreaseTapNumber() = 0;
    // The number of taps the counter runs to (500, 1000); the smaller goal counts first.
    virtual int32_t CountingGoal() const = 0;

protected:
    // Called by the implementing component when it wakes: from then on, shown or not, taps reach it.
    void JoinTaps(Component& self);
};

// The counters a tap advances, in order: of each goal the first counter in scene order that has
// woken, shown or not, smallest goal first.
std::vector<TapCounter*> LiveTapCounters(const Scene& scene);

}  // namespace hl
