#include "core/scene_lookup.h"

#include <string>

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace hl {

namespace {

Component* FindIn(const SceneObject& o, std::string_view typeName) {
    if (o.DestroyPending() || !o.ActiveInHierarchy()) return nullptr;
    if (Component* c = o.GetComponentByType(typeName)) return c;
    for (const auto& child : o.Children())
        if (Component* c = FindIn(*child, typeName)) return c;
    return nullptr;
}

}  // namespace

Component* FindShownComponent(const Scene& scene, std::string_view typeName) {
    for (const auto& root : scene.Roots())
        if (Component* c = FindIn(*root, typeName)) return c;
    return nullptr;
}

bool InvokeAction(Component& component, std::string_view action) {
    Fields f(&component);
    component.Describe(f);
    const ActionEntry* entry = f.FindAction(action);
    if (!entry) return false;
    Value result;
    std::string error;
    return entry->invoke({}, result, error);
}

double NumberField(Component& component, std::string_view field, double fallback) {
    Fields f(&component);
    component.Describe(f);
    double out = fallback;
    if (const FieldEntry* entry = f.FindField(field); entry && entry->get().ToDouble(out)) return out;
    return fallback;
}

}  // namespace hl
