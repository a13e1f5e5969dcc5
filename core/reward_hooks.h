// What the rewards switch in the boosts and interface effects they sit next to. The boosts and the
// interface effects implement these; the rewards find them on the objects their scene references
// name, so neither needs the other's headers.
#pragma once

#include "platform/scene/scene_object.h"

namespace hl {

// An offer's own countdown: the triple-income offer's, which a reward stops when it hands the boost
// out itself, and the instant DNA's free-claim timer, which the free claim starts.
class OfferCountdown {
public:
    virtual ~OfferCountdown() = default;
    virtual void SetCounting(bool on) = 0;
};

// A decoration that runs on a button while the button can be used (the instant diamond's shine).
class ButtonDecoration {
public:
    virtual ~ButtonDecoration() = default;
};

// Sets the countdown of `object`, when it has one.
inline void SetOfferCounting(const SceneObject* object, bool on) {
    if (!object) return;
    if (auto* countdown = object->GetComponent<OfferCountdown>()) countdown->SetCounting(on);
}

// Switches the decorations of `object` on or off.
inline void SetDecorationsOn(const SceneObject& object, bool on) {
    for (const auto& c : object.Components())
        if (dynamic_cast<ButtonDecoration*>(c.get()) && c->IsEnabled() != on) c->SetEnabled(on);
}

}  // namespace hl
