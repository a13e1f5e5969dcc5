// A one-line text field: while it has the focus, what the player types goes in at the caret;
// Backspace and Delete take a character out on either side of it, Left, Right, Home and End move it,
// Enter runs `onSubmit`. `textView` shows the text with the caret ("|") while it has the focus.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/input.h"
#include "platform/scene/ui.h"

namespace hl {

class TextField : public Component {
    HL_COMPONENT(TextField)

    std::string text;
    int caret = 0;        // a byte offset into `text`, always at the start of a character
    int maxLength = 1024;  // bytes
    Ref<Text> textView;
    CallList onSubmit;

    // Takes what is typed from the next frame on (one field at a time); Blur lets it go.
    void Focus();
    void Blur();
    bool Focused() const;
    // The text and the caret at its end.
    void SetText(const std::string& value);
    // One typed piece or key, as a frame hands it over.
    void Take(const Input::Typed& typed);

    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

private:
    void Refresh();
};

}  // namespace hl
