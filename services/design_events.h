// Design events of the game, sent to the platform's design-event service.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace hl {

class DesignEvents : public Component {
    HL_COMPONENT(DesignEvents)

    static inline Ref<DesignEvents> instance;

    void Start() override;

    void WatchAd(std::string adName);
    void TapClick();
    void SpentDiamond(int32_t diamond);
    void AnimalCompleted(std::string animalName);
    void OpenAnimal(std::string animalName);
    void FullyRV(std::string eventName);

    void Describe(Fields& f) override;

private:
    void Send(std::string eventId);
};

}  // namespace hl
