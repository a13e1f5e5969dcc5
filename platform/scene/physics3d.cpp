/*
 * Turns box colliders into axis-aligned world boxes once a tick and reports how their overlaps
 * changed. Step snapshots the shown boxes into testing_; when that equals tested_, the stored
 * pairs all stay and no pair is tested again. Otherwise it tests the pairs that include a trigger,
 * sorts them into entered, stayed and exited against touching_ and pairs_, and stores the new
 * state before Tell calls any receiver. Colliders and receivers are held through Refs across the
 * reports, because a receiver may destroy what is still to be told.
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
    // Length of column i of the matrix, which is the object's world scale along that axis. With
    // size.x 2 and a column length of 3, half.x is 2 * 3 / 2 = 3. Rotation does not turn the box,
    // which stays axis-aligned.
    auto axis = [&m](int i) { return std::sqrt(m.m[0][i] * m.m[0][i] + m.m[1][i] * m.m[1][i] + m.m[2][i] * m.m[2][i]); };
    return {m.Apply(c.center), {c.size.x * axis(0) / 2, c.size.y * axis(1) / 2, c.size.z * axis(2) / 2}};
}

bool Overlap(const Box& x, const Box& y) {
    // Touching faces count as overlap: centres 2 apart with halves of 1 and 1 pass the <= test.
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
        // An earlier receiver in this loop may have destroyed or disabled this one.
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
    for (const auto& s : shapes_)
        if (s.get() == &box) return;
    shapes_.emplace_back(&box);
}

void Physics3D::Clear() {
    shapes_.clear();
    touching_.clear();
    pairs_.clear();
    tested_.clear();
}

void Physics3D::Step(Scene&) {
    if (shapes_.empty() && pairs_.empty()) return;
    // Dead Refs go first, since the loop below dereferences each one unchecked.
    std::erase_if(shapes_, [](const Ref<Collider>& s) { return !s; });
    testing_.clear();
    {
        // Boxes of one animal share their ancestors: each one's place is checked once.
        const SceneObject::TransformsHeld held;
        for (const auto& s : shapes_)
            if (s->IsActiveAndEnabled()) {
                // Hidden or disabled boxes stay in shapes_ but are left out of the snapshot, so
                // their old pairs drop out of `now` and exit.
                const Box box = WorldBox(*s);
                testing_.push_back({s.get(), &s->Object(), box.centre, box.half, s->isTrigger});
            }
    }
    auto report = [](std::vector<Pair>& list, Report what) {
        for (auto& [a, b] : list) {
            // Both Refs are checked again before the second call, since the first may have
            // destroyed either collider.
            if (a && b) Tell(a->Object(), b->Object(), what);
            if (a && b) Tell(b->Object(), a->Object(), what);
        }
    };
    // The same boxes in the same places as last tick touch as they did: every pair stays. A copy,
    // since a report may change what is kept.
    if (testing_ == tested_) {
        std::vector<Pair> stayed = pairs_;
        report(stayed, Report::Stay);
        return;
    }
    std::swap(testing_, tested_);

    std::vector<Key> now;
    std::vector<Pair> current, entered, stayed;
    for (size_t i = 0; i < tested_.size(); ++i)
        for (size_t j = i + 1; j < tested_.size(); ++j) {
            const Tested& a = tested_[i];
            const Tested& b = tested_[j];
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object || !Overlap({a.centre, a.half}, {b.centre, b.half})) continue;
            // Colliders keep their relative order in shapes_, so a lasting pair forms the same key
            // each tick and (a, b) need not be looked up as (b, a).
            const Key key{a.shape, b.shape};
            now.push_back(key);
            current.push_back({a.shape, b.shape});
            (std::binary_search(touching_.begin(), touching_.end(), key) ? stayed : entered).push_back({a.shape, b.shape});
        }
    std::sort(now.begin(), now.end());
    std::vector<Pair> exited;
    for (auto& [a, b] : pairs_)
        if (a && b && !std::binary_search(now.begin(), now.end(), Key{a.get(), b.get()})) exited.push_back({a, b});
    // Stored before the reports, so that a Clear called from a receiver is not overwritten
    // afterwards.
    touching_ = std::move(now);
    pairs_ = std::move(current);

    report(exited, Report::Exit);
    report(entered, Report::Enter);
    report(stayed, Report::Stay);
}

}  // namespace hl
