// Field and action tables of components.
//
// Every component class lists once, in Describe(Fields&), the fields the scene may set and the game
// keeps, and the actions a button, an animation event or the headless host may call. The scene loader,
// the template copy, the content check and the host all work from that one list.
//
// The list is read once per component type and kept (FieldTable::Of): every entry takes the component
// it acts on, a field being found at its member's place in the component. So Describe registers only
// members of the component itself, and a property's functions take the component instead of
// capturing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/interned_name.h"
#include "platform/scene/ref.h"
#include "platform/scene/value.h"

namespace hl {

class Component;
class SceneObject;

// Maps objects of a template to the objects of its copy, so that references inside a copy
// point into the copy.
class RefMapper {
public:
    virtual ~RefMapper() = default;
    virtual SceneObject* MapObject(SceneObject* original) const = 0;
    virtual Component* MapComponent(Component* original) const = 0;
};

// A call bound in a scene: a button's click, an animation event, a bonus claim's reward.
struct BoundCall {
    Ref<Component> target;
    std::string action;
    ValueList args;
};

// A list of bound calls plus listeners added by code at run time.
class CallList {
public:
    std::vector<BoundCall> calls;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool Empty() const { return calls.empty() && listeners_.empty(); }
    // Runs every bound call in order, then the run-time listeners.
    void Invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

enum class FieldKind { Value, Reference, Calls };

// One field of a component type. It works on any component of the type whose table holds it: the
// table is built once per type (FieldTable::Of) and serves every component of it.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Value;
    std::string typeName;  // "float", "ref Text", "list ref SceneObject", ...
    std::function<Value(Component&)> get;
    std::function<bool(Component&, const Value&, std::string& error)> set;
    std::function<void(Component&, const RefMapper&)> remap;  // references only
    std::function<CallList&(Component&)> calls;               // FieldKind::Calls only
};

struct ActionInfo {
    std::string name;
    std::vector<std::string> argTypes;
    std::string returnType;  // empty when nothing is returned
    // Fills `result` when the action returns a value; false with `error` on bad arguments.
    std::function<bool(Component&, std::span<const Value> args, Value& result, std::string& error)> invoke;
};

// A field bound to one component (Fields' own lists, for callers that keep one component's fields).
struct FieldEntry {
    std::string name;
    FieldKind kind = FieldKind::Value;
    std::string typeName;
    std::function<Value()> get;
    std::function<bool(const Value&, std::string& error)> set;
    std::function<void(const RefMapper&)> remap;  // references only
    CallList* calls = nullptr;                    // FieldKind::Calls only
};

struct ActionEntry {
    std::string name;
    std::vector<std::string> argTypes;
    std::string returnType;
    std::function<bool(std::span<const Value> args, Value& result, std::string& error)> invoke;
};

// How a C++ field type travels as a Value. Specialised below for every supported kind.
template <class T, class = void>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static constexpr const char* kName = "bool";
    static Value To(bool b) { return b; }
    static bool From(const Value& v, bool& out) {
        if (auto* b = v.As<bool>()) { out = *b; return true; }
        return false;
    }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = "int";
    static Value To(T i) { return static_cast<int32_t>(i); }
    static bool From(const Value& v, T& out) {
        double d;
        if (!v.ToDouble(d) || d != static_cast<double>(static_cast<int64_t>(d))) return false;
        out = static_cast<T>(d);
        return true;
    }
};

template <>
struct ValueTraits<float> {
    static constexpr const char* kName = "float";
    static Value To(float f) { return f; }
    static bool From(const Value& v, float& out) {
        double d;
        if (!v.ToDouble(d)) return false;
        out = static_cast<float>(d);
        return true;
    }
};

template <>
struct ValueTraits<double> {
    static constexpr const char* kName = "double";
    static Value To(double f) { return f; }
    static bool From(const Value& v, double& out) { return v.ToDouble(out); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr const char* kName = "string";
    static Value To(const std::string& s) { return s; }
    static bool From(const Value& v, std::string& out) {
        if (auto* s = v.As<std::string>()) { out = *s; return true; }
        return false;
    }
};

// An interned name travels as its text.
template <>
struct ValueTraits<InternedName> {
    static constexpr const char* kName = "string";
    static Value To(const InternedName& s) { return s.Str(); }
    static bool From(const Value& v, InternedName& out) {
        if (auto* s = v.As<std::string>()) { out = InternedName(*s); return true; }
        return false;
    }
};

bool Vec2FromValue(const Value& v, Vec2& out);
bool Vec3FromValue(const Value& v, Vec3& out);
bool ColorFromValue(const Value& v, Color& out);

template <>
struct ValueTraits<Vec2> {
    static constexpr const char* kName = "vec2";
    static Value To(Vec2 x) { return x; }
    static bool From(const Value& v, Vec2& out) { return Vec2FromValue(v, out); }
};
template <>
struct ValueTraits<Vec3> {
    static constexpr const char* kName = "vec3";
    static Value To(Vec3 x) { return x; }
    static bool From(const Value& v, Vec3& out) { return Vec3FromValue(v, out); }
};
template <>
struct ValueTraits<Color> {
    static constexpr const char* kName = "color";
    static Value To(Color x) { return x; }
    static bool From(const Value& v, Color& out) { return ColorFromValue(v, out); }
};

// Reference helpers, defined where SceneObject and Component are complete.
RefValue RefValueOf(SceneObject* object);
RefValue RefValueOf(Component* component);
// The component of type-check `matches` that a reference value designates: the component itself when
// it matches, otherwise the first matching component on the referenced object.
Component* ResolveComponent(const RefValue& ref, bool (*matches)(Component*));

template <class T>
struct RefTraits {
    static constexpr bool kIsObject = std::is_same_v<T, SceneObject>;
    static bool Matches(Component* c);
    static Value To(const Ref<T>& r) {
        if constexpr (kIsObject) return RefValueOf(r.get());
        else return RefValueOf(static_cast<Component*>(r.get()));
    }
    static bool From(const Value& v, Ref<T>& out) {
        if (v.IsNone()) { out = nullptr; return true; }
        auto* ref = v.As<RefValue>();
        if (!ref) return false;
        if constexpr (kIsObject) {
            out = ref->object;
            return true;
        } else {
            if (!ref->object && !ref->component) { out = nullptr; return true; }
            Component* c = ResolveComponent(*ref, &RefTraits::Matches);
            if (!c) return false;
            out = static_cast<T*>(c);
            return true;
        }
    }
    static void Remap(Ref<T>& r, const RefMapper& m) {
        if (!r) return;
        if constexpr (kIsObject) {
            if (SceneObject* o = m.MapObject(r.get())) r = o;
        } else {
            if (Component* c = m.MapComponent(r.get())) r = static_cast<T*>(c);
        }
    }
};

template <class T>
bool RefTraits<T>::Matches(Component* c) {
    if constexpr (kIsObject) return false;
    else return dynamic_cast<T*>(c) != nullptr;
}

template <class T>
const char* TypeNameOf();  // registered component type name, see registry.h

namespace detail {
// What a captureless accessor lambda such as  [](Image& i) { return i.fillAmount; }  takes and gives.
template <class F>
struct AccessorTraits : AccessorTraits<decltype(&F::operator())> {};
template <class L, class R, class C, class... A>
struct AccessorTraits<R (L::*)(C&, A...) const> {
    using Owner = std::remove_const_t<C>;
    using Result = std::remove_cvref_t<R>;
};
}  // namespace detail

class FieldTable;

// What Describe fills: the fields and actions of a component's type. Build it through
// FieldTable::Of, which runs Describe once per type; a Fields of one component (the constructor
// below, then Describe) also gives that component's fields bound to it.
class Fields {
public:
    explicit Fields(Component* owner) : owner_(owner) {}

    // A value field: numbers, flags, strings, vectors, colours, and lists of those.
    template <class T>
    void Field(std::string_view name, T& member);
    template <class T>
    void Field(std::string_view name, std::vector<T>& member);

    // A reference to a scene object or to a component.
    template <class T>
    void Ref(std::string_view name, hl::Ref<T>& member);
    template <class T>
    void Ref(std::string_view name, std::vector<hl::Ref<T>>& member);

    // Calls bound in the scene (a button's click list, a reward action).
    void Calls(std::string_view name, CallList& member);

    // A public operation. Arguments and the result travel as Values.
    template <class C, class R, class... A>
    void Action(std::string_view name, R (C::*method)(A...));

    // A value read and written through functions, for state whose change has effects:
    //   f.Property("fillAmount", [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFill(v); });
    // The functions capture nothing: the table serves every component of the type.
    template <class Get, class Set>
    void Property(std::string_view name, Get get, Set set);

    // A read-only view of run-time state computed on demand:  [](Owner& o) { return Value(...); }
    template <class Get>
    void Computed(std::string_view name, std::string typeName, Get get);

    // This component's fields and actions, bound to it.
    std::vector<FieldEntry>& FieldList();
    std::vector<ActionEntry>& ActionList();
    const FieldEntry* FindField(std::string_view name);
    const ActionEntry* FindAction(std::string_view name);

private:
    friend class FieldTable;
    template <class T>
    static std::string ArgTypeName();
    template <class T>
    static T& MemberAt(Component& c, std::ptrdiff_t offset) {
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
    }
    // Where a member lies from the start of its component; a field that is not a member of the
    // component stops the program, naming it (a table is shared by every component of the type).
    std::ptrdiff_t OffsetOf(const void* member, size_t size, std::string_view name) const;
    void Bind();

    Component* owner_;
    std::vector<FieldInfo> infos_;
    std::vector<ActionInfo> actionInfos_;
    std::vector<FieldEntry> fields_;
    std::vector<ActionEntry> actions_;
    bool bound_ = false;
};

// The field and action table of a component type, built once from its Describe and kept.
class FieldTable {
public:
    // The table of `c`'s type (its most derived class).
    static const FieldTable& Of(Component& c);

    const std::vector<FieldInfo>& FieldList() const { return fields_; }
    const std::vector<ActionInfo>& ActionList() const { return actions_; }
    const FieldInfo* FindField(std::string_view name) const;
    const ActionInfo* FindAction(std::string_view name) const;
    // "enabled, money, moneyText": the names an error lists as the ones that exist.
    std::string FieldNames() const;
    std::string ActionNames() const;

private:
    std::vector<FieldInfo> fields_;
    std::vector<ActionInfo> actions_;
};

// Invokes an action of `target` by name, as a scene binding does. False with the reason: the
// action's own complaint about its arguments, or, for a name the type does not have, the ones it has.
bool InvokeAction(Component& target, std::string_view action, std::span<const Value> args, std::string& error,
                  Value* result = nullptr);

template <class T>
void Fields::Field(std::string_view name, T& member) {
    FieldInfo e;
    e.name = std::string(name);
    e.typeName = ValueTraits<T>::kName;
    const std::ptrdiff_t at = OffsetOf(&member, sizeof(T), name);
    e.get = [at](Component& c) { return ValueTraits<T>::To(MemberAt<T>(c, at)); };
    e.set = [at, n = e.typeName](Component& c, const Value& v, std::string& error) {
        if (ValueTraits<T>::From(v, MemberAt<T>(c, at))) return true;
        error = "expected " + n;
        return false;
    };
    infos_.push_back(std::move(e));
}

template <class Get, class Set>
void Fields::Property(std::string_view name, Get get, Set set) {
    static_assert(std::is_empty_v<Get> && std::is_empty_v<Set>,
                  "a property's functions capture nothing: they take the component as their parameter");
    using C = typename detail::AccessorTraits<Get>::Owner;
    using T = typename detail::AccessorTraits<Get>::Result;
    FieldInfo e;
    e.name = std::string(name);
    e.typeName = ValueTraits<T>::kName;
    e.get = [get](Component& c) { return ValueTraits<T>::To(get(static_cast<C&>(c))); };
    e.set = [set, n = e.typeName](Component& c, const Value& v, std::string& error) {
        T parsed{};
        if (!ValueTraits<T>::From(v, parsed)) {
            error = "expected " + n;
            return false;
        }
        set(static_cast<C&>(c), std::move(parsed));
        return true;
    };
    infos_.push_back(std::move(e));
}

template <class Get>
void Fields::Computed(std::string_view name, std::string typeName, Get get) {
    static_assert(std::is_empty_v<Get>, "a computed field's function captures nothing: it takes the component");
    using C = typename detail::AccessorTraits<Get>::Owner;
    FieldInfo e;
    e.name = std::string(name);
    e.typeName = std::move(typeName);
    e.get = [get](Component& c) { return Value(get(static_cast<C&>(c))); };
    e.set = [](Component&, const Value&, std::string& error) {
        error = "read-only";
        return false;
    };
    infos_.push_back(std::move(e));
}

template <class T>
void Fields::Field(std::string_view name, std::vector<T>& member) {
    using List = std::vector<T>;
    FieldInfo e;
    e.name = std::string(name);
    e.typeName = std::string("list ") + ValueTraits<T>::kName;
    const std::ptrdiff_t at = OffsetOf(&member, sizeof(List), name);
    e.get = [at](Component& c) {
        ValueList out;
        for (const T& x : MemberAt<List>(c, at)) out.push_back(ValueTraits<T>::To(x));
        return Value(std::move(out));
    };
    e.set = [at, n = e.typeName](Component& c, const Value& v, std::string& error) {
        auto* list = v.As<ValueList>();
        List parsed(list ? list->size() : 0);
        bool ok = list != nullptr;
        for (size_t i = 0; ok && i < parsed.size(); ++i) {
            T item{};
            ok = ValueTraits<T>::From((*list)[i], item);
            parsed[i] = std::move(item);
        }
        if (!ok) { error = "expected " + n; return false; }
        MemberAt<List>(c, at) = std::move(parsed);
        return true;
    };
    infos_.push_back(std::move(e));
}

template <class T>
void Fields::Ref(std::string_view name, hl::Ref<T>& member) {
    using R = hl::Ref<T>;
    FieldInfo e;
    e.name = std::string(name);
    e.kind = FieldKind::Reference;
    e.typeName = std::string("ref ") + TypeNameOf<T>();
    const std::ptrdiff_t at = OffsetOf(&member, sizeof(R), name);
    e.get = [at](Component& c) { return RefTraits<T>::To(MemberAt<R>(c, at)); };
    e.set = [at, n = e.typeName](Component& c, const Value& v, std::string& error) {
        if (RefTraits<T>::From(v, MemberAt<R>(c, at))) return true;
        error = "expected " + n;
        return false;
    };
    e.remap = [at](Component& c, const RefMapper& m) { RefTraits<T>::Remap(MemberAt<R>(c, at), m); };
    infos_.push_back(std::move(e));
}

template <class T>
void Fields::Ref(std::string_view name, std::vector<hl::Ref<T>>& member) {
    using List = std::vector<hl::Ref<T>>;
    FieldInfo e;
    e.name = std::string(name);
    e.kind = FieldKind::Reference;
    e.typeName = std::string("list ref ") + TypeNameOf<T>();
    const std::ptrdiff_t at = OffsetOf(&member, sizeof(List), name);
    e.get = [at](Component& c) {
        ValueList out;
        for (const auto& r : MemberAt<List>(c, at)) out.push_back(RefTraits<T>::To(r));
        return Value(std::move(out));
    };
    e.set = [at, n = e.typeName](Component& c, const Value& v, std::string& error) {
        auto* list = v.As<ValueList>();
        List parsed(list ? list->size() : 0);
        bool ok = list != nullptr;
        for (size_t i = 0; ok && i < parsed.size(); ++i) ok = RefTraits<T>::From((*list)[i], parsed[i]);
        if (!ok) { error = "expected " + n; return false; }
        MemberAt<List>(c, at) = std::move(parsed);
        return true;
    };
    e.remap = [at](Component& c, const RefMapper& m) {
        for (auto& r : MemberAt<List>(c, at)) RefTraits<T>::Remap(r, m);
    };
    infos_.push_back(std::move(e));
}

namespace detail {
template <class A>
using Bare = std::remove_cvref_t<A>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<hl::Ref<T>> : std::true_type { using Target = T; };

template <class A>
bool ArgFromValue(const Value& v, Bare<A>& out) {
    using T = Bare<A>;
    if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_pointer_t<T>;
        hl::Ref<Target> r;
        if (!RefTraits<Target>::From(v, r)) return false;
        out = r.get();
        return true;
    } else if constexpr (IsRef<T>::value) {
        return RefTraits<typename IsRef<T>::Target>::From(v, out);
    } else {
        return ValueTraits<T>::From(v, out);
    }
}

template <class R>
Value ResultToValue(R&& r) {
    using T = Bare<R>;
    if constexpr (std::is_pointer_v<T>) {
        return RefTraits<std::remove_pointer_t<T>>::To(hl::Ref<std::remove_pointer_t<T>>(r));
    } else {
        return ValueTraits<T>::To(r);
    }
}
}  // namespace detail

template <class T>
std::string Fields::ArgTypeName() {
    using B = detail::Bare<T>;
    if constexpr (std::is_pointer_v<B>) return std::string("ref ") + TypeNameOf<std::remove_pointer_t<B>>();
    else if constexpr (detail::IsRef<B>::value) return std::string("ref ") + TypeNameOf<typename detail::IsRef<B>::Target>();
    else return ValueTraits<B>::kName;
}

template <class C, class R, class... A>
void Fields::Action(std::string_view name, R (C::*method)(A...)) {
    ActionInfo e;
    e.name = std::string(name);
    (e.argTypes.push_back(ArgTypeName<A>()), ...);
    if constexpr (!std::is_void_v<R>) e.returnType = ArgTypeName<R>();
    e.invoke = [method, types = e.argTypes](Component& c, std::span<const Value> args, Value& result,
                                            std::string& error) {
        if (args.size() != sizeof...(A)) {
            error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        std::tuple<detail::Bare<A>...> parsed;
        bool ok = true;
        size_t bad = 0;
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((ok = ok && (detail::ArgFromValue<A>(args[I], std::get<I>(parsed)) || (bad = I, false))), ...);
        }(std::index_sequence_for<A...>{});
        if (!ok) {
            error = "argument " + std::to_string(bad + 1) + ": expected " + types[bad];
            return false;
        }
        C* self = static_cast<C*>(&c);
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... a) { (self->*method)(a...); }, parsed);
            result = Value();
        } else {
            result = std::apply([&](auto&... a) { return detail::ResultToValue((self->*method)(a...)); }, parsed);
        }
        return true;
    };
    actionInfos_.push_back(std::move(e));
}

}  // namespace hl
