/*
 * Reaches components through the names they list in Describe, so callers need no header of the
 * concrete type. Each helper describes the component afresh on every call.
 */
#include "core/scene_lookup.h"

#include <string>

#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace hl {

Component* FindShownComponent(const Scene& scene, std::string_view typeName) {
    return scene.FindComponentByTypeName(typeName, /*includeHidden=*/false);
}

bool InvokeAction(Component& component, std::string_view action) {
    Fields f(&component);
    component.Describe(f);
    const ActionEntry* entry = f.FindAction(action);
    if (!entry) return false;
    Value result;
    std::string error;
    // The result and error text are dropped; callers see only the success flag.
    return entry->invoke({}, result, error);
}

double NumberField(Component& component, std::string_view field, double fallback) {
    Fields f(&component);
    component.Describe(f);
    double out = fallback;
    // A field that exists but does not convert to a number also gives the fallback.
    if (const FieldEntry* entry = f.FindField(field); entry && entry->get().ToDouble(out)) return out;
    return fallback;
}

}  // namespace hl
