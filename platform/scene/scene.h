// A scene: the root objects of one level, and the lifecycle bookkeeping of their components.
#pragma once

#include <memory>
#include <string>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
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

    // Every live component of a type, in scene order.
    template <class T>
    std::vector<T*> ComponentsOfType(bool includeHidden = true) const;
    // The first live component of that type: `FindObjectOfType` of the common engines.
    template <class T>
    T* FirstOfType(bool includeHidden = false) const;

    // The first live component of a registered type name, in scene order: how one part of the game
    // reaches another that it must not depend on at build time.
    Component* FindComponentByTypeName(std::string_view typeName, bool includeHidden = false) const;

    // A deep copy of `original` attached under `parent` (null: a root), whose references into the
    // original's subtree point into the copy. Copies wake at once when they are shown.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld = false);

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
    void MarkStructureChanged() { structureDirty_ = true; }
    const std::vector<Component*>& FixedUpdaters();
    const std::vector<Component*>& TriggerReceivers();

private:
    void RebuildLists();
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& original,
                                                 std::unordered_map<const SceneObject*, SceneObject*>& map);
    static void EndObject(SceneObject& o);

    std::string name_;
    int buildIndex_;
    Engine* engine_ = nullptr;
    bool live_ = false;
    bool ending_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> pendingDestroys_;
    bool structureDirty_ = true;
    std::vector<Component*> updaters_, fixedUpdaters_, triggerReceivers_;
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

template <class T>
void CollectOfType(const SceneObject& o, std::vector<T*>& out, bool includeHidden) {
    if (o.DestroyPending()) return;
    if (!includeHidden && !o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (auto* t = CastTo<T>(*c)) out.push_back(t);
    for (const auto& child : o.Children()) CollectOfType(*child, out, includeHidden);
}
}  // namespace detail

template <class T>
std::vector<T*> Scene::ComponentsOfType(bool includeHidden) const {
    std::vector<T*> out;
    for (const auto& r : roots_) detail::CollectOfType(*r, out, includeHidden);
    return out;
}

template <class T>
T* Scene::FirstOfType(bool includeHidden) const {
    auto all = ComponentsOfType<T>(includeHidden);
    return all.empty() ? nullptr : all.front();
}

}  // namespace hl
