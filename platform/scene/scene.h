// A scene: the root objects of one level, and the lifecycle bookkeeping of their components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/scene_object.h"

namespace hl {

class Engine;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    Engine* GetEngine() const { return engine_; }
    bool IsLive() const { return live_; }

    // The size of its interface canvases in reference pixels: 1080 x 1920 widened or heightened to
    // the screen's aspect (Canvas::SizeFor). Setting it lays the canvases out again: each canvas
    // spans it, and every filling element takes its parent's size.
    Vec2 CanvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vec2 size);
    // Gives the filling elements of a subtree their parents' sizes, top down.
    static void FillRects(SceneObject& root);

    // Root objects.
    SceneObject& CreateRoot(std::string name);
    void AddRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* FindRoot(std::string_view name) const;
    // The first object of that name anywhere, roots first then depth-first ("GameManager", "Canvas").
    SceneObject* FindAnywhere(std::string_view name, bool includeHidden = false) const;
    // An object path from the scene root: "Canvas/Characters/Slot 3".
    SceneObject* FindPath(std::string_view path) const;

    // Every live component of a type, in scene order. The search walks the scene once per type and
    // is kept until objects or components come or go; shown flags are read at each call.
    template <class T>
    std::vector<T*> ComponentsOfType(bool includeHidden = true) const;
    // The first live component of that type: `FindObjectOfType` of the common engines.
    template <class T>
    T* FirstOfType(bool includeHidden = false) const;

    // The first live component of a registered type name, in scene order: how one part of the game
    // reaches another that it must not depend on at build time.
    Component* FindComponentByTypeName(std::string_view typeName, bool includeHidden = false) const;
    // Every component of a registered type name, in scene order, hidden ones too, as the last walk
    // found them: kept until objects or components come or go. Objects being destroyed stay in it
    // until they leave; callers skip them (DestroyPending).
    const std::vector<Component*>& ComponentsOfTypeName(std::string_view typeName) const;
    // Rises whenever objects or components come or go, or an object moves in the tree: a search of
    // the tree made at one version holds while the version does.
    uint64_t TreeVersion() const { return treeVersion_; }

    // A deep copy of `original` attached under `parent` (null: a root), whose references into the
    // original's subtree point into the copy. Copies wake at once when they are shown.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld = false);

    // Short-lived copies (fly-outs, reward icons): a copy of `prefab` as Instantiate makes it, taken
    // from the prefab's pool when one was given back, so that showing it again allocates nothing and
    // changes no update list. A copy taken again is reset to the prefab (fields, places, shown flags)
    // and starts again when shown; Awake ran once, when it was first made.
    SceneObject& Spawn(const SceneObject& prefab, SceneObject* parent, bool keepWorld = false);
    // Hides a copy made by Spawn and keeps it for the next Spawn of its prefab; anything else, or a
    // copy whose tree was changed since, is destroyed instead.
    void Despawn(SceneObject& copy);
    // Whether the object is a copy waiting in its pool, hidden, for the next Spawn.
    bool WaitsInPool(const SceneObject& o) const;

    // --- used by the engine's frame loop ---
    void GoLive(Engine& engine);       // wake every object; the first frame starts them
    void RunPendingStarts();
    void RunUpdates(float dt);
    void RunFixedUpdates();
    void BroadcastPause(bool paused);
    void FlushDestroyed();
    void End();                        // OnDestroy for everything, in scene order
    void Abandon();                    // the process died: everything goes, no callbacks run

    void QueueStart(Component& c);
    void QueueDestroy(SceneObject& o);
    // The update lists follow the tree: a subtree attached or moved is put in at its place in scene
    // order, a subtree that leaves is taken out, without a walk of the whole scene.
    void SubtreeAttached(SceneObject& root);
    void SubtreeLeaving(SceneObject& root);
    void ComponentAdded(Component& c);
    const std::vector<Component*>& FixedUpdaters();
    const std::vector<Component*>& TriggerReceivers();

private:
    friend class SceneObject;
    struct PoolEntry {
        Ref<SceneObject> copy;
        Ref<SceneObject> prefab;
        // The prefab's objects and the copy's, pair by pair, as the copy was made.
        std::vector<std::pair<Ref<SceneObject>, Ref<SceneObject>>> pairs;
        // Found once, when the copy is made, so that taking it again looks nothing up: the component
        // types pair by pair (the shape a reuse checks), the copy's reference fields (the values that
        // point back into the copy after it took the prefab's) and where each prefab object's copy is.
        std::vector<const std::type_info*> types;
        std::vector<std::pair<Ref<Component>, const FieldInfo*>> references;
        std::unordered_map<const SceneObject*, SceneObject*> copyOf;
        bool free = false;
    };

    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void RebuildLists();
    bool ListsFollowTree() const { return live_ && !structureDirty_ && !ending_; }
    void ListNow(SceneObject& root, Component* only);
    void Unlist(const SceneObject& root);
    void CompactLists();
    void ApplyDeferredListings();
    bool Attached(const SceneObject& o) const;
    static void RecordPoolShape(PoolEntry& entry);
    bool SameShapeAsMade(const PoolEntry& entry) const;
    bool ResetToPrefab(PoolEntry& entry);
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original,
                                                 std::unordered_map<const SceneObject*, SceneObject*>& map);
    static void EndObject(SceneObject& o);

    void LayOutCanvases();

    std::string name_;
    int buildIndex_;
    Vec2 canvasSize_{1080, 1920};
    Engine* engine_ = nullptr;
    bool live_ = false;
    bool ending_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> pendingDestroys_;
    bool structureDirty_ = true;
    std::vector<Component*> updaters_, fixedUpdaters_, triggerReceivers_;
    // While a list is walked, subtrees that came or moved wait here; ones that left are nulled.
    int walking_ = 0;
    bool listsHaveHoles_ = false;
    std::vector<Ref<SceneObject>> deferredListings_;
    std::vector<PoolEntry> pool_;
    // Searches by C++ type, every match with the hidden ones, valid while the tree version holds.
    struct TypeSearch {
        uint64_t version = 0;
        std::vector<std::pair<void*, const SceneObject*>> found;
    };
    template <class T>
    const TypeSearch& SearchOfType() const;
    uint64_t treeVersion_ = 1;
    mutable std::unordered_map<const void*, TypeSearch> typeSearches_;
    struct NameSearch {
        uint64_t version = 0;
        std::vector<Component*> found;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, NameSearch, NameHash, std::equal_to<>> nameSearches_;
    std::unordered_map<const SceneObject*, std::vector<size_t>> freeCopies_;  // by prefab
};


namespace detail {
// The component as a T, or null. A failed cast walks the class's bases comparing type names, and
// game code asks for its hooks on every tap: whether a class is a T is remembered, in a small open
// table keyed by the class's type information.
template <class T>
T* CastTo(Component& c) {
    struct Known {
        const std::type_info* type = nullptr;
        bool isT = false;
    };
    constexpr size_t kSlots = 512;
    thread_local std::array<Known, kSlots> known{};
    const std::type_info* type = &typeid(c);
    size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1);
    for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
        Known& k = known[slot];
        if (k.type == type) return k.isT ? dynamic_cast<T*>(&c) : nullptr;
        if (!k.type) {
            T* t = dynamic_cast<T*>(&c);
            k = {type, t != nullptr};
            return t;
        }
    }
    return dynamic_cast<T*>(&c);  // more classes than slots: ask every time
}

}  // namespace detail

template <class T>
const Scene::TypeSearch& Scene::SearchOfType() const {
    TypeSearch& search = typeSearches_[&SceneObject::kLookupKey<T>];
    if (search.version == treeVersion_) return search;
    search.found.clear();
    auto visit = [&search](auto& self, const SceneObject& o) -> void {
        if (o.DestroyPending()) return;
        for (const auto& c : o.Components())
            if (auto* t = detail::CastTo<T>(*c)) search.found.emplace_back(t, &o);
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& r : roots_) visit(visit, *r);
    search.version = treeVersion_;
    return search;
}

namespace detail {
// Whether a search's match still counts: not being destroyed, and shown unless hidden ones are wanted.
inline bool Counts(const SceneObject& o, bool includeHidden) {
    return !o.DestroyPending() && (includeHidden || o.ActiveInHierarchy());
}
}  // namespace detail

template <class T>
std::vector<T*> Scene::ComponentsOfType(bool includeHidden) const {
    std::vector<T*> out;
    for (const auto& [item, object] : SearchOfType<T>().found)
        if (detail::Counts(*object, includeHidden)) out.push_back(static_cast<T*>(item));
    return out;
}

template <class T>
T* Scene::FirstOfType(bool includeHidden) const {
    for (const auto& [item, object] : SearchOfType<T>().found)
        if (detail::Counts(*object, includeHidden)) return static_cast<T*>(item);
    return nullptr;
}

}  // namespace hl
