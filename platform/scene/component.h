// Components: the units of behaviour attached to scene objects.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace hl {

class Engine;
class Scene;
class SceneObject;
class TimedRoutine;
class RoutineRunner;

// Declares a component class's registered type name. Put it in the class body; register the class
// once in its source file with HL_REGISTER_COMPONENT.
#define HL_COMPONENT(Type)                                                   \
public:                                                                      \
    static constexpr const char* kTypeName = #Type;                          \
    const char* TypeName() const override { return kTypeName; }              \
    std::unique_ptr<::hl::Component> CloneComponent() const override {      \
        return std::make_unique<Type>(*this);                                \
    }                                                                        \
    unsigned Callbacks() const override { return ::hl::CallbacksOf<Type>(); } \
    std::size_t ObjectSize() const override { return sizeof(Type); }         \
    bool AssignFrom(const ::hl::Component& hlSource) override {             \
        if constexpr (std::is_copy_assignable_v<Type>) {                     \
            static_cast<Type&>(*this) = static_cast<const Type&>(hlSource);  \
            return true;                                                     \
        } else {                                                             \
            return false;                                                    \
        }                                                                    \
    }                                                                        \
                                                                             \
public:

// Which per-frame callbacks a class overrides, found at compile time, so that the frame loop
// calls only those that do something.
enum CallbackBits : unsigned { kCallsUpdate = 1, kCallsFixedUpdate = 2, kCallsTriggers = 4 };

template <class T>
constexpr unsigned CallbacksOf();

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other);  // a copy belongs to no object and has not woken yet
    ~Component() override = default;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual unsigned Callbacks() const { return kCallsUpdate | kCallsFixedUpdate | kCallsTriggers; }
    // sizeof the most derived class: the field table checks that every field it records is a member.
    virtual std::size_t ObjectSize() const = 0;
    // Takes every value of `other`, a component of the same type, as a copy would; the object, the
    // identity and the lifecycle stay. False when the type cannot be assigned.
    virtual bool AssignFrom(const Component& other) = 0;

    // The field and action table; every class calls its base's Describe first.
    virtual void Describe(Fields& f);

    // Lifecycle, in the order of the common phone engines.
    virtual void Awake() {}        // the object is active in the hierarchy for the first time
    virtual void OnEnable() {}     // enabled and active, every time that becomes true
    virtual void Start() {}        // once, before the first Update
    virtual void Update(float /*dt*/) {}
    virtual void FixedUpdate() {}  // fixed-rate simulation tick
    virtual void OnDisable() {}
    virtual void OnDestroy() {}    // destroyed, or its scene ended; only after Awake
    virtual void OnApplicationPause(bool /*paused*/) {}
    // 2D trigger overlaps reported by the fixed tick (both objects need a Collider2D).
    virtual void OnTriggerEnter2D(SceneObject& /*other*/) {}
    virtual void OnTriggerExit2D(SceneObject& /*other*/) {}

    SceneObject& Object() const { return *object_; }
    Scene& GetScene() const;
    Engine& Eng() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is shown in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    bool HasStarted() const { return started_; }

    // Routines belong to this component: they stop when its object is hidden or destroyed.
    void StartRoutine(TimedRoutine routine);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

protected:
    // Assignment is for AssignFrom alone: the values go, the object and lifecycle stay.
    Component& operator=(const Component& other) {
        enabled_ = other.enabled_;
        return *this;
    }

    // Lets game code write `enabled = false` style toggles through SetEnabled.
    bool enabled_ = true;

private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineRunner;
    SceneObject* object_ = nullptr;
    // How many of its routines wait in the routine runner: a component with none (most of a pooled
    // copy's, reset on every reuse) is stopped without a look at the runner's list.
    unsigned routinesRunning_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
};

template <class T>
constexpr unsigned CallbacksOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)(float)>) mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(SceneObject&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(SceneObject&)>)
        mask |= kCallsTriggers;
    return mask;
}

template <class T>
const char* TypeNameOf() {
    if constexpr (std::is_same_v<T, SceneObject>) return "SceneObject";
    else return T::kTypeName;
}

}  // namespace hl
