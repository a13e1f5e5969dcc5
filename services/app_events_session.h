// Initialises the app-event service and reports the app active at start and at every resume.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class AppEventsSession : public Component {
    HL_COMPONENT(AppEventsSession)
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
