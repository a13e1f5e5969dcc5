// Starts the platform's online services without waiting; a failure only reaches the developer log.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace hl {

class ServicesInit : public Component {
    HL_COMPONENT(ServicesInit)
    std::string environment = "production";
    void Awake() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
