// The start scene's load bar: fills with the progress of the level scene's background load.
#pragma once

#include "core/start_from_last_level.h"
#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class LoadProgressBar : public Component {
    HL_COMPONENT(LoadProgressBar)

    Ref<StartFromLastLevel> loader;
    Ref<Image> bar;
    Ref<Text> label;  // the "loading" phrase and the percentage

    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
