// What the window and the browser page do between the player and the game, written once: the
// pointer's presses, drags and releases (drop-down lists answer a press themselves), the wheel over a
// scroll view, the button a haptic pulse shakes, the frame's time, the app pausing, and where an
// interface element is on the screen.
#pragma once

#include <functional>
#include <string>

#include "app/draw/scene_walk.h"
#include "platform/scene/input.h"
#include "platform/scene/ref.h"

namespace hl {

class Engine;
class Button;

class FrontEnd {
public:
    // How the front end shakes an element and everything on it (its drawing's shake).
    using Shake = std::function<void(SceneObject&)>;
    explicit FrontEnd(Shake shake) : shake_(std::move(shake)) {}

    // A press, drag or release at a canvas point. False when it goes no further: a drop-down list
    // took the press, or nothing is held for a drag or a release. A press on a button whose price the
    // player cannot pay shakes it; the press goes on to the game as ever.
    bool Pointer(Engine& engine, Input::Phase phase, Vec2 canvasPoint);
    // The wheel over a scroll view scrolls it by `dy` canvas pixels.
    void Wheel(Engine& engine, Vec2 canvasPoint, float dy);
    bool Held() const { return held_; }

    // The haptic pulse shakes the button held now, or the one pressed within the last second.
    void Pulse(const Engine& engine);
    // The game time a frame of `measured` seconds moves on: a stall is not a jump in game time.
    static float GameStep(float measured);
    // After each game frame: the button the game holds is the one a later pulse shakes.
    void AfterFrame(const Engine& engine);
    // The app going to the background (or back): false when it already was. `pause` pauses the game
    // (the engine, or what records it); a press held across a pause is let go.
    bool SetPaused(const Engine& engine, bool paused, const std::function<void(bool)>& pause);

    // The host's `rect` answer for an object: its box on the screen, ok [LEFT,TOP,WIDTH,HEIGHT] in
    // drawable pixels divided by `pixelsPerUnit` (the window's points on a high-DPI screen).
    static std::string RectAnswer(const SceneObject& o, const ViewMapping& view, float pixelsPerUnit = 1);

private:
    // Drop-down lists open, choose and close on a press; true when one took it.
    // The hit test of the press is made once, after open lists close; `hit` is what lies under it.
    bool PressOnDropdown(Scene& scene, SceneObject*& hit, Vec2 p, const Engine& engine);
    void NotePress(Button& b, const Engine& engine);

    Shake shake_;
    bool held_ = false;
    Ref<Button> lastPressed_;
    double lastPressTime_ = -1e9;
};

}  // namespace hl
