#include "platform/scene/physics3d.h"

#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace hl {

namespace {
struct Box {
    Vec3 centre, half;
};

Box WorldBox(const Collider& c) {
    const SceneObject& o = c.Object();
    const Vec3 s = o.LossyScale();
    const Vec3 centre = o.WorldMatrix().Apply(c.center);
    return {centre, {std::fabs(c.size.x * s.x) / 2, std::fabs(c.size.y * s.y) / 2, std::fabs(c.size.z * s.z) / 2}};
}

enum class Report { Enter, Stay, Exit };

void Tell(SceneObject& self, SceneObject& other, Report what) {
    // Copy: a report may add or remove components, or hide the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : self.Components())
        if (dynamic_cast<TriggerReceiver3D*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* receiver = dynamic_cast<TriggerReceiver3D*>(c);
        if (what == Report::Enter) receiver->OnTriggerEnter(other);
        else if (what == Report::Stay) receiver->OnTriggerStay(other);
        else receiver->OnTriggerExit(other);
    }
}
}  // namespace

bool BoxesOverlap(const Collider& a, const Collider& b) {
    const Box x = WorldBox(a), y = WorldBox(b);
    return std::fabs(x.centre.x - y.centre.x) <= x.half.x + y.half.x &&
           std::fabs(x.centre.y - y.centre.y) <= x.half.y + y.half.y &&
           std::fabs(x.centre.z - y.centre.z) <= x.half.z + y.half.z;
}

void Physics3D::Add(Collider& box) {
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
    if (shapes_.empty() && pairs_.empty()) return;
    std::erase_if(shapes_, [](const Ref<Collider>& s) { return !s; });
    std::vector<Collider*> shapes;
    for (const auto& s : shapes_)
        if (s->IsActiveAndEnabled()) shapes.push_back(s.get());

    std::set<std::pair<const void*, const void*>> now;
    std::vector<Pair> current, entered, stayed;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            if (!shapes[i]->isTrigger && !shapes[j]->isTrigger) continue;
            if (&shapes[i]->Object() == &shapes[j]->Object() || !BoxesOverlap(*shapes[i], *shapes[j])) continue;
            auto key = std::make_pair(static_cast<const void*>(shapes[i]), static_cast<const void*>(shapes[j]));
            now.insert(key);
            current.push_back({shapes[i], shapes[j]});
            (touching_.count(key) ? stayed : entered).push_back({shapes[i], shapes[j]});
        }
    std::vector<Pair> exited;
    for (auto& [a, b] : pairs_)
        if (a && b && !now.count({a.get(), b.get()})) exited.push_back({a, b});
    touching_ = std::move(now);
    pairs_ = std::move(current);

    auto report = [](std::vector<Pair>& list, Report what) {
        for (auto& [a, b] : list) {
            if (a && b) Tell(a->Object(), b->Object(), what);
            if (a && b) Tell(b->Object(), a->Object(), what);
        }
    };
    report(exited, Report::Exit);
    report(entered, Report::Enter);
    report(stayed, Report::Stay);
}

}  // namespace hl
