#include "boosts/tap_counter.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace hl {

std::vector<TapCounter*> LiveTapCounters(const Scene& scene) {
    std::vector<TapCounter*> counters = scene.ComponentsOfType<TapCounter>(/*includeHidden=*/true);
    std::erase_if(counters, [](const TapCounter* counter) {
        const auto* c = dynamic_cast<const Component*>(counter);
        return !c || !c->HasAwoken();
    });
    const auto byGoal = [](const TapCounter* a, const TapCounter* b) { return a->CountingGoal() < b->CountingGoal(); };
    const auto sameGoal = [](const TapCounter* a, const TapCounter* b) { return a->CountingGoal() == b->CountingGoal(); };
    std::stable_sort(counters.begin(), counters.end(), byGoal);
    counters.erase(std::unique(counters.begin(), counters.end(), sameGoal), counters.end());
    return counters;
}

}  // namespace hl
