// Starts the param-event service with the app's key, which comes from the build's settings
// (HYBRIDLAB_PARAM_EVENTS_API_KEY or settings.json in the data folder) and is never shown or logged.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace hl {

class ParamEventsInit : public Component {
    HL_COMPONENT(ParamEventsInit)

    // The name of the setting that holds the key.
    std::string apiKeySetting = "param_events_api_key";

    void Start() override;
    void Describe(Fields& f) override;

    bool HasApiKey() const { return !apiKey_.empty(); }

private:
    std::string apiKey_;  // read at start; never leaves this object except to the service
};

}  // namespace hl
