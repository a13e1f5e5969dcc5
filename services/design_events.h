// Design events of the game, sent to the platform's design-event service.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/scene_singleton.h"

namespace hl {

// The shared instance is claimed at start, not at wake, so callers must test it first, as AdButton
// does. A second copy leaves the first in place.
class DesignEvents : public SceneSingleton<DesignEvents, SecondInstance::LeavesTheFirst, Component, ClaimsInstance::OnStart> {
    HL_COMPONENT(DesignEvents)

    static inline const Ref<DesignEvents>& instance = LiveInstance;

    void WatchAd(std::string adName);
    void TapClick();
    void SpentDiamond(int32_t diamond);
    void AnimalCompleted(std::string animalName);
    void OpenAnimal(std::string animalName);
    void FullyRV(std::string eventName);

    void Describe(Fields& f) override;

private:
    // The common path of the events that carry text alone.
    void Send(std::string eventId);
};

}  // namespace hl
