// 3D trigger overlaps between box Colliders, checked after each fixed tick like the 2D ones: a pair
// of shown, enabled boxes of which at least one is a trigger reports enter when they start to
// overlap, stay on every tick they still do, and exit when they part (or one is hidden or goes).
#pragma once

#include <utility>
#include <vector>

#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class Collider;
class Scene;
class SceneObject;

// Components that want the reports implement this next to Component; every such component on
// either object of a pair hears of it, with the other object.
class TriggerReceiver3D {
public:
    virtual ~TriggerReceiver3D() = default;
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnTriggerStay(SceneObject& /*other*/) {}
    virtual void OnTriggerExit(SceneObject& /*other*/) {}
};

class Physics3D {
public:
    void Step(Scene& scene);
    void Clear();
    // Boxes join when they are enabled on a shown object.
    void Add(Collider& box);
    size_t ShapeCount() const { return shapes_.size(); }

private:
    using Pair = std::pair<Ref<Collider>, Ref<Collider>>;
    using Key = std::pair<const void*, const void*>;
    // A box as one tick tested it: where it lay in the world and whether it triggers.
    struct Tested {
        Collider* shape;
        const SceneObject* object;
        Vec3 centre, half;
        bool trigger;
        friend bool operator==(const Tested&, const Tested&) = default;
    };
    std::vector<Ref<Collider>> shapes_;
    // The boxes as last tested, and the pairs touching then: sorted keys, and in test order.
    std::vector<Tested> tested_, testing_;
    std::vector<Key> touching_;
    std::vector<Pair> pairs_;
};

// Whether two boxes overlap in the world (each box axis-aligned, its size scaled by its object).
bool BoxesOverlap(const Collider& a, const Collider& b);

}  // namespace hl
