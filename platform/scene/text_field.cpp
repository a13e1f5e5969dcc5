/*
 * Edits one line of UTF-8 text at a byte caret. On each update the focused field passes the
 * frame's typed pieces and keys to Take, which changes the text or moves the caret by whole
 * characters and then redraws the view. The engine's input holds the focus, so a field learns
 * whether it has it by comparing itself with that one holder.
 */
#include "platform/scene/text_field.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(TextField);

namespace {

// UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9), A9 masked with C0 gives 80, while
// C3 gives C0 and so starts a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character before / after byte `at` of UTF-8 `s`.
size_t PreviousStart(const std::string& s, size_t at) {
    if (at == 0) return 0;
    // Steps back at least one byte, then over continuation bytes: from 3 in "aé" it passes 2 and
    // stops at 1.
    do --at;
    while (at > 0 && IsContinuation(s[at]));
    return at;
}
size_t NextStart(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    do ++at;
    while (at < s.size() && IsContinuation(s[at]));
    return at;
}

// The longest head of `piece` that ends on a whole character and fits in `room` bytes.
std::string WholeCharactersWithin(const std::string& piece, size_t room) {
    if (piece.size() <= room) return piece;
    // The byte at `end` is the first one left out; if it continues a character, the cut moves back
    // to that character's start. "é" with room for 1 byte gives an empty string.
    size_t end = room;
    while (end > 0 && IsContinuation(piece[end])) --end;
    return piece.substr(0, end);
}

}  // namespace

void TextField::Focus() {
    Eng().GetInput().SetTypingFocus(this);
    Refresh();
}

void TextField::Blur() {
    // The check keeps a field that is disabled or destroyed from taking the focus away from
    // another one.
    if (Focused()) Eng().GetInput().SetTypingFocus(nullptr);
    Refresh();
}

bool TextField::Focused() const {
    const Scene* scene = Object().GetScene();
    return scene && scene->GetEngine() && scene->GetEngine()->GetInput().TypingFocus() == this;
}

void TextField::SetText(const std::string& value) {
    text = WholeCharactersWithin(value, static_cast<size_t>(std::max(maxLength, 0)));
    caret = static_cast<int>(text.size());
    Refresh();
}

void TextField::Take(const Input::Typed& typed) {
    // The caret is an exposed field that may hold any number, so it is brought into the text and
    // back to the start of a character before use.
    size_t at = std::min(static_cast<size_t>(std::max(caret, 0)), text.size());
    while (at > 0 && at < text.size() && IsContinuation(text[at])) --at;
    if (!typed.text.empty()) {
        // A control character (a pasted line break, a tab) has no place in a one-line field.
        std::string piece;
        for (char c : typed.text)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) piece += c;
        // Capping the text's size at the limit keeps this unsigned subtraction from wrapping: 12
        // bytes under a limit of 10 leave room 0.
        const size_t room = static_cast<size_t>(std::max(maxLength, 0)) - std::min(text.size(), static_cast<size_t>(std::max(maxLength, 0)));
        piece = WholeCharactersWithin(piece, room);
        text.insert(at, piece);
        at += piece.size();
    } else {
        switch (typed.key) {
        case Input::Key::Backspace: {
            // At the start of the text `from` equals `at`, so nothing is erased.
            const size_t from = PreviousStart(text, at);
            text.erase(from, at - from);
            at = from;
            break;
        }
        case Input::Key::Delete: text.erase(at, NextStart(text, at) - at); break;
        case Input::Key::Left: at = PreviousStart(text, at); break;
        case Input::Key::Right: at = NextStart(text, at); break;
        case Input::Key::Home: at = 0; break;
        case Input::Key::End: at = text.size(); break;
        case Input::Key::Enter:
            // The caret is stored and drawn before the calls run, and the return skips the store
            // below, which would otherwise overwrite a caret that a handler set, for example
            // through SetText.
            caret = static_cast<int>(at);
            Refresh();
            onSubmit.Invoke();
            return;
        }
    }
    caret = static_cast<int>(at);
    Refresh();
}

void TextField::Update(float) {
    if (!Focused()) return;
    // A submit may hide this field or start another scene: stop taking keys once it has.
    for (const Input::Typed& typed : Eng().GetInput().TypedThisFrame()) {
        if (!Focused() || !IsActiveAndEnabled()) break;
        Take(typed);
    }
}

void TextField::OnDisable() { Blur(); }
void TextField::OnDestroy() { Blur(); }

void TextField::Refresh() {
    if (!textView) return;
    const size_t at = std::min(static_cast<size_t>(std::max(caret, 0)), text.size());
    // The bar goes only into the view's copy, so `text` never contains it. Focus changes must
    // therefore be followed by a refresh.
    textView->text = Focused() ? text.substr(0, at) + "|" + text.substr(at) : text;
}

void TextField::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("text", text);
    f.Field("caret", caret);
    f.Field("maxLength", maxLength);
    f.Ref("textView", textView);
    f.Calls("onSubmit", onSubmit);
    f.Computed("focused", "bool", [](TextField& t) { return Value(t.Focused()); });
    f.Action("Focus", &TextField::Focus);
    f.Action("Blur", &TextField::Blur);
    f.Action("SetText", &TextField::SetText);
}

}  // namespace hl
