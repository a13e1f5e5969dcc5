#include "ui/localized_text.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Update(float) {
    if (!shown_ || shownRevision_ != Eng().Texts().Revision()) Refresh();
}

void LocalizedText::Refresh() {
    Text* text = label ? label.get() : GetComponent<Text>();
    if (!text || key.empty()) return;
    shownRevision_ = Eng().Texts().Revision();
    // The game's own text, written before the first phrase or since the last one, stays.
    if (text->text != (shown_ ? written_ : std::string())) return;
    text->text = written_ = Eng().Texts().Get(key);
    shown_ = true;
}

void LocalizedText::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("key", key);
    f.Ref("label", label);
    f.Action("Refresh", &LocalizedText::Refresh);
}

}  // namespace hl
