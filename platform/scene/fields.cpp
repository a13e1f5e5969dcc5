#include "platform/scene/fields.h"

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

void CallList::Invoke() const {
    // Copy first: a call may rebind this very list (a button that rewires itself).
    const auto calls_copy = calls;
    const auto listeners_copy = listeners_;
    for (const BoundCall& call : calls_copy) {
        Component* target = call.target.get();
        if (!target) continue;  // its object was destroyed: the binding is gone with it
        Fields f(target);
        target->Describe(f);
        if (const ActionEntry* action = f.FindAction(call.action)) {
            Value result;
            std::string error;
            action->invoke(call.args, result, error);
        }
    }
    for (const auto& listener : listeners_copy) listener();
}

void Fields::Calls(std::string_view name, CallList& member) {
    FieldEntry e;
    e.name = std::string(name);
    e.kind = FieldKind::Calls;
    e.typeName = "calls";
    e.calls = &member;
    e.get = [&member] {
        ValueList out;
        for (const auto& call : member.calls) {
            std::string text = call.target ? call.target->Object().Path() + "#" + call.target->TypeName() : "null";
            out.push_back(Value(text + "." + call.action));
        }
        return Value(std::move(out));
    };
    e.set = [](const Value&, std::string& error) {
        error = "a call list is bound in the scene, not set";
        return false;
    };
    fields_.push_back(std::move(e));
}

void Fields::Computed(std::string_view name, std::string typeName, std::function<Value()> get) {
    FieldEntry e;
    e.name = std::string(name);
    e.typeName = std::move(typeName);
    e.get = std::move(get);
    e.set = [](const Value&, std::string& error) {
        error = "read-only";
        return false;
    };
    fields_.push_back(std::move(e));
}

const FieldEntry* Fields::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const ActionEntry* Fields::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

RefValue RefValueOf(SceneObject* object) { return {object, nullptr}; }

RefValue RefValueOf(Component* component) {
    return component ? RefValue{&component->Object(), component} : RefValue{};
}

Component* ResolveComponent(const RefValue& ref, bool (*matches)(Component*)) {
    if (ref.component && matches(ref.component)) return ref.component;
    SceneObject* o = ref.object ? ref.object : (ref.component ? &ref.component->Object() : nullptr);
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

namespace {
bool Floats(const Value& v, float* out, size_t minCount, size_t maxCount, size_t& count) {
    auto* list = v.As<ValueList>();
    if (!list || list->size() < minCount || list->size() > maxCount) return false;
    for (size_t i = 0; i < list->size(); ++i) {
        double d;
        if (!(*list)[i].ToDouble(d)) return false;
        out[i] = static_cast<float>(d);
    }
    count = list->size();
    return true;
}
}  // namespace

bool Vec2FromValue(const Value& v, Vec2& out) {
    if (auto* x = v.As<Vec2>()) { out = *x; return true; }
    float f[2];
    size_t n;
    if (!Floats(v, f, 2, 2, n)) return false;
    out = {f[0], f[1]};
    return true;
}

bool Vec3FromValue(const Value& v, Vec3& out) {
    if (auto* x = v.As<Vec3>()) { out = *x; return true; }
    if (auto* x = v.As<Vec2>()) { out = {x->x, x->y, 0}; return true; }
    float f[3] = {0, 0, 0};
    size_t n;
    if (!Floats(v, f, 2, 3, n)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool ColorFromValue(const Value& v, Color& out) {
    if (auto* x = v.As<Color>()) { out = *x; return true; }
    if (auto* s = v.As<std::string>()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string& t = *s;
        if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
        unsigned parts[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
            const std::string hex = t.substr(1 + 2 * i, 2);
            char* end = nullptr;
            parts[i] = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
            if (end != hex.c_str() + 2) return false;
        }
        out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    size_t n;
    if (!Floats(v, f, 3, 4, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace hl
