// What the economy reaches in the features built on it. Each feature's component implements the
// interface here and the economy finds it in the scene by it, so the economy needs none of the
// features' headers.
#pragma once

#include "platform/scene/scene_object.h"

namespace hl {

// The tap button: the DNA one tap earns, which the tap icon over the button shows.
class TapIncome {
public:
    virtual ~TapIncome() = default;
    virtual float DnaOfOneTap() const = 0;
};

// The character switch on the game manager's object: off in the scene until the game manager has
// tidied the interface, then switched on by it.
class SwitchedOnByGameManager {
public:
    virtual ~SwitchedOnByGameManager() = default;
};

// The daily rewards on the canvas: off in the scene until the offline earnings are claimed; being
// switched on runs their check.
class SwitchedOnAfterOfflineClaim {
public:
    virtual ~SwitchedOnAfterOfflineClaim() = default;
};

// Switches on the first component of `object` that implements `Hook`, when it has one.
template <class Hook>
void SwitchOnHook(const SceneObject& object) {
    if (auto* c = dynamic_cast<Component*>(object.GetComponent<Hook>())) c->SetEnabled(true);
}

}  // namespace hl
