/*
 * Builds one table of fields and actions per component type, and reads, writes and calls
 * components through it by name. The first FieldTable::Of for a type runs Describe on the
 * component at hand; member fields are kept as offsets, so the table serves later components of
 * that type too. InvokeAction looks actions up there, and CallList::Invoke goes through it for its
 * bound calls. Fields::Bind instead ties a builder's entries to its one component. The functions
 * at the end turn Values into components, vectors and colours.
 */
#include "platform/scene/fields.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/component.h"
#include "platform/scene/dev_log.h"
#include "platform/scene/scene_object.h"

namespace hl {

void CallList::Invoke() const {
    // Copy first: a call may rebind this very list (a button that rewires itself).
    const auto calls_copy = calls;
    // Listeners are copied before any bound call runs, so one that such a call adds or removes
    // counts from the next Invoke, not this one.
    const auto listeners_copy = listeners_;
    for (const BoundCall& call : calls_copy) {
        Component* target = call.target.get();
        if (!target) continue;  // its object was destroyed: the binding is gone with it
        std::string error;
        // A failed call does not stop the ones after it.
        if (!InvokeAction(*target, call.action, call.args, error))
            SceneDevLogOnce("bound call " + target->Object().Path() + "#" + target->TypeName() + "." + call.action +
                            " failed: " + error);
    }
    for (const auto& listener : listeners_copy) listener();
}

bool InvokeAction(Component& target, std::string_view action, std::span<const Value> args, std::string& error,
                  Value* result) {
    const FieldTable& table = FieldTable::Of(target);
    const ActionInfo* entry = table.FindAction(action);
    if (!entry) {
        error = "no such action (" + std::string(target.TypeName()) + " has: " + table.ActionNames() + ")";
        return false;
    }
    // The table's function needs somewhere to write its result, so a caller that passed no place
    // gets a throwaway one.
    Value ignored;
    return entry->invoke(target, args, result ? *result : ignored, error);
}

void Fields::Calls(std::string_view name, CallList& member) {
    FieldInfo e;
    e.name = std::string(name);
    e.kind = FieldKind::Calls;
    e.typeName = "calls";
    const std::ptrdiff_t at = OffsetOf(&member, sizeof(CallList), name);
    e.calls = [at](Component& c) -> CallList& { return MemberAt<CallList>(c, at); };
    e.get = [at](Component& c) {
        ValueList out;
        // Each call reads as path#Type.action, or as null.action once its target is gone.
        for (const auto& call : MemberAt<CallList>(c, at).calls) {
            std::string text = call.target ? call.target->Object().Path() + "#" + call.target->TypeName() : "null";
            out.push_back(Value(text + "." + call.action));
        }
        return Value(std::move(out));
    };
    e.set = [](Component&, const Value&, std::string& error) {
        error = "a call list is bound in the scene, not set";
        return false;
    };
    infos_.push_back(std::move(e));
}

std::ptrdiff_t Fields::OffsetOf(const void* member, size_t size, std::string_view name) const {
    // Addresses as numbers: the member is compared with the whole object (its most derived class).
    const auto self = reinterpret_cast<std::uintptr_t>(owner_);
    // Casting to void pointer gives the start of the most derived object. With multiple
    // inheritance the Component part can lie further in, so the offset returned below, counted
    // from that part as MemberAt expects, may be negative.
    const auto start = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(owner_));
    const auto at = reinterpret_cast<std::uintptr_t>(member);
    // The whole member must fit: in a 64-byte object, 8 bytes at offset 56 pass, while 8 bytes at
    // offset 60 would end at 68 and stop the program.
    if (at < start || at + size > start + owner_->ObjectSize()) {
        std::fprintf(stderr, "%s.%.*s: the field is not a member of the component; a field table is shared by every "
                             "component of its type\n", owner_->TypeName(), static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return static_cast<std::ptrdiff_t>(at - self);
}

void Fields::Bind() {
    // Differing counts mean that entries were registered since the last bind. Both lists are then
    // rebuilt, which invalidates pointers FindField and FindAction gave out earlier.
    if (bound_ && fields_.size() == infos_.size() && actions_.size() == actionInfos_.size()) return;
    fields_.clear();
    actions_.clear();
    // The entries keep this raw pointer, and their calls point into the component, so they must
    // not be used after it is destroyed.
    Component* o = owner_;
    for (const FieldInfo& info : infos_) {
        FieldEntry e{info.name, info.kind, info.typeName, {}, {}, {}, nullptr};
        e.get = [get = info.get, o] { return get(*o); };
        e.set = [set = info.set, o](const Value& v, std::string& error) { return set(*o, v, error); };
        if (info.remap) e.remap = [remap = info.remap, o](const RefMapper& m) { remap(*o, m); };
        if (info.calls) e.calls = &info.calls(*o);
        fields_.push_back(std::move(e));
    }
    for (const ActionInfo& info : actionInfos_) {
        ActionEntry e{info.name, info.argTypes, info.returnType, {}};
        e.invoke = [invoke = info.invoke, o](std::span<const Value> args, Value& result, std::string& error) {
            return invoke(*o, args, result, error);
        };
        actions_.push_back(std::move(e));
    }
    bound_ = true;
}

std::vector<FieldEntry>& Fields::FieldList() {
    Bind();
    return fields_;
}

std::vector<ActionEntry>& Fields::ActionList() {
    Bind();
    return actions_;
}

const FieldEntry* Fields::FindField(std::string_view name) {
    for (const auto& f : FieldList())
        if (f.name == name) return &f;
    return nullptr;
}

const ActionEntry* Fields::FindAction(std::string_view name) {
    for (const auto& a : ActionList())
        if (a.name == name) return &a;
    return nullptr;
}

// The lock is held while Describe runs, so a Describe must not ask for a table itself. Tables are
// never removed and live on the heap, so the returned reference stays valid while other types are
// added.
const FieldTable& FieldTable::Of(Component& c) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<const FieldTable>> tables;
    std::lock_guard lock(mutex);
    std::unique_ptr<const FieldTable>& slot = tables[std::type_index(typeid(c))];
    if (!slot) {
        Fields builder(&c);
        c.Describe(builder);
        auto table = std::make_unique<FieldTable>();
        table->fields_ = std::move(builder.infos_);
        table->actions_ = std::move(builder.actionInfos_);
        slot = std::move(table);
    }
    return *slot;
}

const FieldInfo* FieldTable::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const ActionInfo* FieldTable::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {
template <class List>
std::string NamesOf(const List& list) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : ", ") + e.name;
    return out.empty() ? "none" : out;
}
}  // namespace

std::string FieldTable::FieldNames() const { return NamesOf(fields_); }
std::string FieldTable::ActionNames() const { return NamesOf(actions_); }

RefValue RefValueOf(SceneObject* object) { return {object, nullptr}; }

RefValue RefValueOf(Component* component) {
    return component ? RefValue{&component->Object(), component} : RefValue{};
}

Component* ResolveComponent(const RefValue& ref, bool (*matches)(Component*)) {
    if (ref.component && matches(ref.component)) return ref.component;
    // A reference that names only a component still leads to its object, so the component's
    // siblings are searched as well; an empty reference gives null.
    SceneObject* o = ref.object ? ref.object : (ref.component ? &ref.component->Object() : nullptr);
    if (!o) return nullptr;
    for (const auto& c : o->Components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

namespace {
// On failure out may be partly filled and count is left unset, so the callers pass local arrays
// and touch their own result only on success.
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
    // The zeros supply z for a list of two numbers: [3, 4] becomes (3, 4, 0).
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
        // Alpha starts opaque for the short form: "#ff8000" has three pairs, giving 255, 128, 0
        // and the preset 255, which become 1, about 0.502, 0 and 1.
        unsigned parts[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
            const std::string hex = t.substr(1 + 2 * i, 2);
            char* end = nullptr;
            parts[i] = static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
            // Parsing stops at the first character that is not a hex digit, so a pair such as "1g"
            // ends early and is refused.
            if (end != hex.c_str() + 2) return false;
        }
        out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
        return true;
    }
    // Three numbers leave alpha at 1. List numbers are taken as they are, neither scaled nor
    // clamped, unlike the hex pairs divided by 255.
    float f[4] = {1, 1, 1, 1};
    size_t n;
    if (!Floats(v, f, 3, 4, n)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace hl
