// A label that shows a phrase of the catalogue by its key and follows every language switch at once,
// until the game writes a text of its own into the label ("Today" into a calendar day): from then on
// the game's text stays. The label starts empty in the content.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class LocalizedText : public Component {
    HL_COMPONENT(LocalizedText)
    std::string key;
    Ref<Text> label;  // empty: the Text on the same object

    void Start() override { Refresh(); }
    void Update(float) override;
    void Refresh();
    void Describe(Fields& f) override;

private:
    uint64_t shownRevision_ = 0;
    bool shown_ = false;
    std::string written_;  // what this component last put into the label
};

}  // namespace hl
