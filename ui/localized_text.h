// A label that shows a phrase of the catalogue by its key and follows every language switch at once.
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
};

}  // namespace hl
