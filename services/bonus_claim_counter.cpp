/*
 * Picks which claim counters a bonus claim advances, one for each goal.
 */
#include "services/bonus_claim_counter.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace hl {

std::vector<BonusClaimCounter*> ShownClaimCounters(const Scene& scene) {
    std::vector<BonusClaimCounter*> counters = scene.ComponentsOfType<BonusClaimCounter>(/*includeHidden=*/false);
    const auto byGoal = [](const BonusClaimCounter* a, const BonusClaimCounter* b) {
        return a->CountingGoal() < b->CountingGoal();
    };
    const auto sameGoal = [](const BonusClaimCounter* a, const BonusClaimCounter* b) {
        return a->CountingGoal() == b->CountingGoal();
    };
    // The stable sort keeps scene order among equal goals and puts them side by side, as unique
    // needs. Goals 10, 5, 10 become 5 and the first 10.
    std::stable_sort(counters.begin(), counters.end(), byGoal);
    counters.erase(std::unique(counters.begin(), counters.end(), sameGoal), counters.end());
    return counters;
}

}  // namespace hl
