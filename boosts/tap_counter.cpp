/*
 * Keeps one list of the counters that have joined, shared by all scenes, and picks from it those a
 * tap in a given scene advances. Dead entries are dropped on each request, so a counter has no
 * call for leaving.
 */
#include "boosts/tap_counter.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

namespace {

// The counter is a bare pointer; owner refers to the component that implements it and tells
// whether it is still alive.
struct Joined {
    Ref<Component> owner;
    TapCounter* counter;
};

std::vector<Joined>& JoinedCounters() {
    static std::vector<Joined> joined;
    return joined;
}

// The place of an object in its scene's order: the root's index, then each sibling index down to it.
std::vector<int> ScenePlace(const SceneObject& o) {
    std::vector<int> place;
    const SceneObject* at = &o;
    // Collected from the object upwards and then reversed: child 3 of child 0 of root 2 gives {2,
    // 0, 3}. Compared as vectors, a parent comes before its children.
    for (; at->Parent(); at = at->Parent()) place.push_back(at->SiblingIndex());
    int root = 0;
    if (const Scene* scene = at->GetScene())
        for (const auto& r : scene->Roots()) {
            if (r.get() == at) break;
            ++root;
        }
    place.push_back(root);
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

void TapCounter::JoinTaps(Component& self) { JoinedCounters().push_back({Ref<Component>(&self), this}); }

std::vector<TapCounter*> LiveTapCounters(const Scene& scene) {
    auto& joined = JoinedCounters();
    // Must come first: the loop below goes through owner, and `here` points into this vector,
    // which may not change afterwards.
    std::erase_if(joined, [](const Joined& j) { return !j.owner; });
    std::vector<const Joined*> here;
    for (const Joined& j : joined)
        if (j.owner->Object().GetScene() == &scene && !j.owner->Object().DestroyPending()) here.push_back(&j);
    // Of each goal the first in scene order, smallest goal first.
    std::stable_sort(here.begin(), here.end(), [](const Joined* a, const Joined* b) {
        if (a->counter->CountingGoal() != b->counter->CountingGoal())
            return a->counter->CountingGoal() < b->counter->CountingGoal();
        return ScenePlace(a->owner->Object()) < ScenePlace(b->owner->Object());
    });
    std::vector<TapCounter*> counters;
    // The sort has put equal goals side by side, so comparing with the last one taken is enough:
    // 500, 500, 1000 yields the first 500 and the 1000.
    for (const Joined* j : here)
        if (counters.empty() || counters.back()->CountingGoal() != j->counter->CountingGoal()) counters.push_back(j->counter);
    return counters;
}

}  // namespace hl
