/*
 * Finds overlapping pairs of boxes and tells both objects when a contact starts, lasts or ends.
 * Step measures the active boxes once, tests each pair, and compares the result with the set kept
 * from the previous step. It stores the new state before it calls any receiver, so a report can
 * change the scene without disturbing the comparison.
 */
#include "platform/scene/physics3d.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace hl {

namespace {
struct Box {
    Vec3 centre, half;
};

Box WorldBox(const Collider& c) {
    // One walk up the hierarchy: the centre through the world matrix, the half sizes scaled by the
    // lengths of its axes.
    const Affine m = c.Object().WorldMatrix();
    auto axis = [&m](int i) { return std::sqrt(m.m[0][i] * m.m[0][i] + m.m[1][i] * m.m[1][i] + m.m[2][i] * m.m[2][i]); };
    // Size 2 on an axis of length 3 gives a half size of 3. Rotation leaves the axis lengths
    // alone, so it does not change the half sizes.
    return {m.Apply(c.center), {c.size.x * axis(0) / 2, c.size.y * axis(1) / 2, c.size.z * axis(2) / 2}};
}

// Boxes that merely touch count as overlapping, because of <=.
bool Overlap(const Box& x, const Box& y) {
    return std::fabs(x.centre.x - y.centre.x) <= x.half.x + y.half.x &&
           std::fabs(x.centre.y - y.centre.y) <= x.half.y + y.half.y &&
           std::fabs(x.centre.z - y.centre.z) <= x.half.z + y.half.z;
}

enum class Report { Enter, Stay, Exit };

void Tell(SceneObject& self, SceneObject& other, Report what) {
    const auto& components = self.Components();
    if (std::none_of(components.begin(), components.end(),
                     [](const auto& c) { return dynamic_cast<TriggerReceiver3D*>(c.get()) != nullptr; }))
        return;
    // Copy: a report may add or remove components, or hide the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : components)
        if (dynamic_cast<TriggerReceiver3D*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        // Checked right before each call, as an earlier receiver may have destroyed or disabled
        // this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<TriggerReceiver3D*>(c);
        if (what == Report::Enter) receiver->OnTriggerEnter(other);
        else if (what == Report::Stay) receiver->OnTriggerStay(other);
        else receiver->OnTriggerExit(other);
    }
}
}  // namespace

bool BoxesOverlap(const Collider& a, const Collider& b) { return Overlap(WorldBox(a), WorldBox(b)); }

void Physics3D::Add(Collider& box) {
    // A collider may be added again each time it is enabled; a second entry would pair it twice.
    for (const auto& s : shapes_)
        if (s.get() == &box) return;
    shapes_.emplace_back(&box);
}

void Physics3D::Clear() {
    shapes_.clear();
    touching_.clear();
    pairs_.clear();
}

void Physics3D::Step(Scene&) {
    // With no shapes left, remembered pairs still need one pass to be dropped.
    if (shapes_.empty() && pairs_.empty()) return;
    // Dead references must go first: the loop below dereferences each entry.
    std::erase_if(shapes_, [](const Ref<Collider>& s) { return !s; });
    std::vector<Collider*> shapes;
    std::vector<Box> boxes;
    for (const auto& s : shapes_)
        if (s->IsActiveAndEnabled()) {
            shapes.push_back(s.get());
            boxes.push_back(WorldBox(*s));
        }

    std::set<std::pair<const void*, const void*>> now;
    std::vector<Pair> current, entered, stayed;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            if (!shapes[i]->isTrigger && !shapes[j]->isTrigger) continue;
            if (&shapes[i]->Object() == &shapes[j]->Object() || !Overlap(boxes[i], boxes[j])) continue;
            // The key follows list order. Erasing and appending keep that order, so a pair has the
            // same key on the next step.
            auto key = std::make_pair(static_cast<const void*>(shapes[i]), static_cast<const void*>(shapes[j]));
            now.insert(key);
            current.push_back({shapes[i], shapes[j]});
            (touching_.count(key) ? stayed : entered).push_back({shapes[i], shapes[j]});
        }
    std::vector<Pair> exited;
    // Runs while pairs_ still holds the previous step's contacts.
    for (auto& [a, b] : pairs_)
        if (a && b && !now.count({a.get(), b.get()})) exited.push_back({a, b});
    touching_ = std::move(now);
    pairs_ = std::move(current);

    auto report = [](std::vector<Pair>& list, Report what) {
        for (auto& [a, b] : list) {
            // The pair is tested again for the second call, since the first may destroy either
            // collider.
            if (a && b) Tell(a->Object(), b->Object(), what);
            if (a && b) Tell(b->Object(), a->Object(), what);
        }
    };
    report(exited, Report::Exit);
    report(entered, Report::Enter);
    report(stayed, Report::Stay);
}

}  // namespace hl
