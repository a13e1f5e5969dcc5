// Components of which a scene holds one: the balances, the level, the game manager, the event
// wrappers. Each sets its class's static field when it wakes (or, where the class says so, when it
// starts); what a second live one does is part of the class's declaration:
//
//   class Money : public SceneSingleton<Money, SecondInstance::DestroysItsObject> {
//       HL_COMPONENT(Money)
//       static inline const Ref<Money>& Instance = LiveInstance;
//
// The field is a weak reference: it turns null when the instance's object is destroyed (a scene that
// ends), and the next one to claim it takes its place.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

enum class SecondInstance {
    LeavesTheFirst,     // the first stays the instance; the second lives on beside it
    DestroysItsObject,  // the second destroys its own scene object
};

enum class ClaimsInstance { OnAwake, OnStart };

template <class T, SecondInstance kSecond = SecondInstance::LeavesTheFirst, class Base = Component,
          ClaimsInstance kWhen = ClaimsInstance::OnAwake>
class SceneSingleton : public Base {
public:
    using Base::Base;

    // A class that wakes or starts with more work of its own calls ClaimInstance() first instead.
    void Awake() override {
        if (kWhen == ClaimsInstance::OnAwake && !ClaimInstance()) return;
        Base::Awake();
    }
    void Start() override {
        if (kWhen == ClaimsInstance::OnStart && !ClaimInstance()) return;
        Base::Start();
    }

protected:
    // The class's static field is a reference to this one, so that it keeps the class's own name.
    static inline Ref<T> LiveInstance;

    // The guard: true when this component is the live instance, or another one is and this one lives
    // on beside it; false when it destroyed its own object and should do nothing more.
    bool ClaimInstance() {
        T* self = static_cast<T*>(this);
        if (!LiveInstance) {
            LiveInstance = self;
            return true;
        }
        if (LiveInstance.get() == self || kSecond == SecondInstance::LeavesTheFirst) return true;
        this->Object().Destroy();
        return false;
    }
};

}  // namespace hl
