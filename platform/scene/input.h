// Pointer input, interface events and 2D overlaps.
//
// Points are in reference-canvas pixels with y up (origin bottom left); front ends and the host convert
// their own coordinates before handing them over.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class Scene;
class SceneObject;
class Button;
class ScrollView;
class Collider2D;

class Input {
public:
    enum class Phase { Down, Move, Up };
    void Queue(Phase phase, Vec2 point) { queued_.push_back({phase, point}); }

    // State during this frame's updates, as game code reads it.
    bool PointerDown() const { return down_; }   // pressed this frame
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return up_; }       // released this frame
    Vec2 PointerPosition() const { return position_; }
    // Whether the pointer is over a shown interface element that catches rays.
    bool OverInterface() const { return overInterface_; }

    // The objects whose Collider a ray from the main camera through `canvasPoint` hits, nearest first,
    // limited to objects with `tag` when it is not empty.
    std::vector<SceneObject*> Raycast(const Scene& scene, Vec2 canvasPoint, const std::string& tag = "") const;

    // Frame loop: takes this frame's queued events; the event system turns them into clicks.
    struct Event {
        Phase phase;
        Vec2 point;
    };
    std::vector<Event> BeginFrame();
    void Apply(const Event& e, bool overInterface);

    // Typing, for the text field that has the focus: text as the keyboard gives it (UTF-8) and the
    // keys that edit it, queued by the front end or the host and handed out at the next frame.
    enum class Key { Backspace, Delete, Left, Right, Home, End, Enter };
    struct Typed {
        std::string text;  // empty for a key
        Key key = Key::Enter;
    };
    void QueueText(std::string utf8) { typedQueue_.push_back({std::move(utf8), Key::Enter}); }
    void QueueKey(Key key) { typedQueue_.push_back({"", key}); }
    // What was typed for this frame (taken at BeginFrame); what no field takes is dropped.
    const std::vector<Typed>& TypedThisFrame() const { return typed_; }
    // The one field that takes what is typed (null: none).
    const void* TypingFocus() const { return focus_; }
    void SetTypingFocus(const void* field) { focus_ = field; }

private:
    std::deque<Event> queued_;
    std::vector<Typed> typedQueue_, typed_;
    const void* focus_ = nullptr;
    bool down_ = false, held_ = false, up_ = false, overInterface_ = false;
    Vec2 position_;
};

// Routes pointer events to interface elements: a press on a button and a release on the same button
// is a click; a drag that starts on a scroll view scrolls it.
class EventSystem {
public:
    void Handle(Scene& scene, const Input::Event& e);
    // The topmost shown element under a point that catches rays, in drawing order.
    SceneObject* HitInterface(const Scene& scene, Vec2 point) const;
    // A player's press and release on a button, as the host's `click` sends it.
    // False when the button is hidden or not interactable.
    bool Click(Button& button);
    Button* PressedButton() const { return pressed_.get(); }

private:
    Ref<Button> pressed_;
    Ref<ScrollView> dragging_;
    Vec2 last_;
};

// 2D trigger overlaps, checked after each fixed tick.
class Physics2D {
public:
    void Step(Scene& scene);
    void Clear();
    // Shapes join when they are enabled on a shown object, so a tick never walks the whole scene.
    void Add(Collider2D& shape);

private:
    using Key = std::pair<const void*, const void*>;
    // A shape as one tick tested it: where it lay (as Collider2D::Bounds) and whether it triggers.
    struct Tested {
        Collider2D* shape;
        Vec2 centre, half;
        bool circle;
        bool trigger;
        friend bool operator==(const Tested&, const Tested&) = default;
    };
    std::vector<Ref<Collider2D>> shapes_;
    // The shapes as last tested, and the pairs touching then: sorted keys, and in test order.
    std::vector<Tested> tested_, testing_;
    std::vector<Key> touching_;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> pairs_;
};

}  // namespace hl
