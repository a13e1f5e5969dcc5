// Named events with string parameters, sent to the platform's param-event service.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/scene_singleton.h"

namespace hl {

// Gives callers a shared instance with one method per kind of event, so they pass just a name or a
// number and never build the event's text or map themselves.
class ParamEvents : public SceneSingleton<ParamEvents> {
    HL_COMPONENT(ParamEvents)

    static inline const Ref<ParamEvents>& instance = LiveInstance;

    void AdsButtonEvents(std::string buttonName);
    void EvolvedAnimalsEvents(std::string animalName);
    void TechUpgradeEvents(std::string techName, int32_t techUpgradeNo);
    void TapEvent();
    void TubeEvent(int32_t tubeNo);
    void SpendDiamond(int32_t diamondCount);
    void FullyRV(std::string eventName);

    void Describe(Fields& f) override;

private:
    // Takes its arguments by value so that they can be moved on.
    void Send(std::string name, std::map<std::string, std::string> params);
};

}  // namespace hl
