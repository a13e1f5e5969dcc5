// The one place the game tells the player about their save: restored from a backup, started
// fresh, kept aside, or not being kept. A banner at the top of the laboratory that shows each
// notice once for a few seconds; it catches no touches, so play goes on under it.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"
#include "platform/store/store_backend.h"

namespace hl {

class SaveNotice : public Component {
    HL_COMPONENT(SaveNotice)
    Ref<SceneObject> banner;
    Ref<Text> label;
    float showSeconds = 6;

    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    bool ShowNext();
    std::string TextOf(const StoreNotice& notice);
    // "24 Dec, 18:20" in the device's local time, month names from the phrases.
    std::string MomentText(int64_t utcTicks);

    float left_ = 0;
};

}  // namespace hl
