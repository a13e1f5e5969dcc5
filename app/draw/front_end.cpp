/*
 * Sorts the player's input between drop-down lists, scroll views and the game, and remembers
 * enough of the last press to shake its button later. Pointer offers a press to the lists first;
 * when none takes it, held_ is set and lets the following drags and the release through.
 * NotePress, called on a press and again after a game frame, keeps the button and engine time that
 * Pulse falls back on. Pointer and Wheel do nothing while the engine is paused, and SetPaused
 * drops the held press.
 */
#include "app/draw/front_end.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {
constexpr float kLongestFrame = 0.1f;     // a stall is not a jump in game time
constexpr double kShakeAfterPress = 1.0;  // a pulse this long after a press shakes the pressed button
}  // namespace

bool FrontEnd::Pointer(Engine& engine, Input::Phase phase, Vec2 p) {
    Scene* scene = engine.ActiveScene();
    if (!scene || engine.Paused()) return false;
    if (phase != Input::Phase::Down) {
        // A press that a list took does not set held_, so the drag and release that follow it stop
        // here as well.
        if (!held_) return false;
        if (phase == Input::Phase::Up) held_ = false;
        return true;
    }
    SceneObject* hit = nullptr;
    if (PressOnDropdown(*scene, hit, p, engine)) return false;
    held_ = true;
    if (Button* b = hit ? hit->GetComponentInParent<Button>() : nullptr; b && b->IsPressable()) {
        NotePress(*b, engine);
        if (const auto* refusal = b->Object().GetComponent<RefusedPressShake>(); refusal && refusal->Refused())
            shake_(b->Object());
    }
    return true;
}

bool FrontEnd::PressOnDropdown(Scene& scene, SceneObject*& hit, Vec2 p, const Engine& engine) {
    bool closed = false;
    // A press while a list is open closes it wherever it lands, and is used up even when it chose
    // no row.
    for (Dropdown* d : scene.ComponentsOfType<Dropdown>(false)) {
        if (!d->expanded) continue;
        const int row = SceneWalk::DropdownRowAt(*d, p);
        if (row >= 0 && d->interactable) d->SetValue(row);
        d->expanded = false;
        closed = true;
    }
    if (closed) return true;
    hit = engine.UiEvents().HitInterface(scene, p);
    Dropdown* d = hit ? hit->GetComponentInParent<Dropdown>() : nullptr;
    if (!d || !d->interactable || !d->IsActiveAndEnabled()) return false;
    d->Toggle();
    return true;
}

void FrontEnd::Wheel(Engine& engine, Vec2 p, float dy) {
    Scene* scene = engine.ActiveScene();
    if (!scene || engine.Paused()) return;
    SceneObject* hit = engine.UiEvents().HitInterface(*scene, p);
    if (ScrollView* s = hit ? hit->GetComponentInParent<ScrollView>() : nullptr) s->Scroll({0, dy});
}

void FrontEnd::NotePress(Button& b, const Engine& engine) {
    lastPressed_ = &b;
    lastPressTime_ = engine.Time();
}

void FrontEnd::Pulse(const Engine& engine) {
    Button* target = engine.UiEvents().PressedButton();
    // A button last noted at 10.0 s is still shaken by a pulse at 10.8 s, but not at 11.2 s. The
    // starting time of -1e9 keeps this from applying before a first press.
    if (!target && engine.Time() - lastPressTime_ <= kShakeAfterPress) target = lastPressed_.get();
    if (target) shake_(target->Object());
}

float FrontEnd::GameStep(float measured) { return std::clamp(measured, 0.0f, kLongestFrame); }

void FrontEnd::AfterFrame(const Engine& engine) {
    if (Button* b = engine.UiEvents().PressedButton()) NotePress(*b, engine);
}

bool FrontEnd::SetPaused(const Engine& engine, bool paused, const std::function<void(bool)>& pause) {
    if (engine.Paused() == paused) return false;
    pause(paused);
    // The release may not arrive while the app is away; with held_ cleared, Pointer refuses a late
    // one.
    held_ = false;
    return true;
}

std::string FrontEnd::RectAnswer(const SceneObject& o, const ViewMapping& view, float pixelsPerUnit) {
    if (!o.hasRect) return "error " + o.Path() + " is not an interface element";
    // The four corners of its rect through its matrix, then onto the screen: their bounding box.
    const Affine m = o.WorldMatrix();
    const Vec2 size = o.rect.size, pivot = o.rect.pivot;
    // Beyond any screen coordinate, so the first corner replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float fx : {0.0f, 1.0f})
        for (float fy : {0.0f, 1.0f}) {
            const Vec3 c = m.Apply({(fx - pivot.x) * size.x, (fy - pivot.y) * size.y, 0});
            const Vec2 w = view.ToWindow({c.x, c.y});
            x0 = std::min(x0, w.x / pixelsPerUnit);
            x1 = std::max(x1, w.x / pixelsPerUnit);
            y0 = std::min(y0, w.y / pixelsPerUnit);
            y1 = std::max(y1, w.y / pixelsPerUnit);
        }
    const auto number = [](float v) { return nlohmann::json(std::round(static_cast<double>(v) * 100) / 100).dump(); };
    return "ok [" + number(x0) + "," + number(y0) + "," + number(x1 - x0) + "," + number(y1 - y0) + "]";
}

}  // namespace hl
