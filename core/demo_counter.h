// The demo scene's counter: a button adds one, a label shows the count, the store keeps it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class DemoCounter : public Component {
    HL_COMPONENT(DemoCounter)
    Ref<Text> label;
    std::string key = "DemoCount";
    int count = 0;

    void Start() override;
    // Bound to the button: one more, shown and written to the store at once.
    void Add();
    // Flushes the store when the app is paused or resumed, as the game does.
    void OnApplicationPause(bool paused) override;
    void Describe(Fields& f) override;

private:
    void Show();
};

}  // namespace hl
