// Scene objects: the nodes of the scene tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/interned_name.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class Scene;

struct Transform {
    Vec3 localPosition;
    Vec3 localEulerAngles;  // degrees; applied z, then x, then y
    Vec3 localScale = Vec3::One();
};

// The extra layout data of an interface element: its size in reference-canvas pixels and the
// point of it that sits on its position (0.5, 0.5 is the centre). Its anchored position is the
// x and y of the local position, counted from its parent's pivot, or, for an anchored element, from
// the `anchor` point of its parent's rect (0, 1 is the top left): a top bar anchored at the top stays
// at the top of a canvas of any height. A filling element takes its parent's size whenever the
// canvas is laid out (a full-screen group, a panel's dim).
struct RectData {
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    bool anchored = false;
    Vec2 anchor{0.5f, 0.5f};
    bool fill = false;
};

class SceneObject : public Tracked {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    InternedName layer = "Default";
    std::string tag = "Untagged";
    Transform transform;
    bool hasRect = false;
    RectData rect;

    // Shown flags: its own, and in the hierarchy (its own and every ancestor's).
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    int SiblingIndex() const;
    // The direct child of that name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    SceneObject* Root();
    std::string Path() const;  // "/Canvas/Panel/Button"

    // Attaches this object under `parent` (null: a root of its scene). `keepWorld` keeps its place
    // on screen, as attaching a copy under the interface root does. Attaching it under itself or one
    // of its descendants is refused (false, and a developer log line naming both).
    bool SetParent(SceneObject* parent, bool keepWorld = true);
    // Creates a child object that is part of the scene from now on.
    SceneObject& CreateChild(std::string childName);

    Affine LocalMatrix() const;
    // Where the anchored position counts from, in the parent's local units (zero unless anchored).
    Vec3 AnchorOffset() const;
    Affine WorldMatrix() const;
    // While one is held on this thread, a world matrix found current is not checked again: for a
    // step that reads the places of many objects and moves none (the trigger steps).
    class TransformsHeld {
    public:
        TransformsHeld();
        ~TransformsHeld();
        TransformsHeld(const TransformsHeld&) = delete;
        TransformsHeld& operator=(const TransformsHeld&) = delete;

    private:
        bool outer_;
    };
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 LossyScale() const;
    Vec2 AnchoredPosition() const { return {transform.localPosition.x, transform.localPosition.y}; }
    void SetAnchoredPosition(Vec2 p) { transform.localPosition.x = p.x; transform.localPosition.y = p.y; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const;
    // On this object or the nearest parent that has one (a press on a button's label presses it).
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = true) const;
    Component* GetComponentByType(std::string_view typeName) const;
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);

    Scene* GetScene() const { return scene_; }
    // Ends this object (and its children) at the end of the frame.
    void Destroy();
    bool DestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Component;
    friend class SceneBuilder;
    void AttachTo(SceneObject* parent, Scene* scene);
    void SetSceneRecursive(Scene* scene);
    void RefreshActiveInHierarchy();
    void NotifyActivation(bool nowActive);
    void MarkDestroyPending();

    // Component lookups by C++ type, found once and kept until the components change.
    struct Lookup {
        const void* type;
        void* component;
    };
    template <class T>
    static constexpr char kLookupKey = 0;

    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Lookup> lookups_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true once the object is in a live scene
    bool destroyPending_ = false;
    int poolIndex_ = -1;  // a pooled copy's entry in its scene's pool

    // The matrices last composed for this object. Transforms are plain fields that anything may
    // write, so a change is found by comparing with the values last composed from; stamps come from
    // one rising counter, so a world matrix is stale once its own local stamp or its parent's world
    // stamp is newer. The product is formed in the same order as without the cache.
    struct MatrixCache {
        Transform local;
        const SceneObject* parent = nullptr;
        Vec3 anchorOffset;
        Affine localMatrix;
        uint64_t localStamp = 0;  // when `local` or `parent` last changed
        Affine world;
        uint64_t worldStamp = 0;  // when `world` was composed; 0: never
        uint64_t heldIn = 0;      // the hold in which `world` was last found current
    };
    const Affine& CachedLocal() const;
    const Affine& CurrentWorld() const;
    mutable MatrixCache matrices_;
};

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    const void* type = &kLookupKey<T>;
    for (const Lookup& l : lookups_)
        if (l.type == type) return static_cast<T*>(l.component);
    T* found = nullptr;
    for (const auto& c : components_)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({type, found});
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeHidden);
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Component::GetComponent() const {
    return Object().GetComponent<T>();
}

}  // namespace hl
