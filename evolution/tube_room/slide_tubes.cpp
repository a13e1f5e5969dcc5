/*
 * Turns swipes into a sliding strip: SwipeMechanic only shifts `target` and `childOrder`, and Move
 * walks the strip towards `target` at a fixed speed. Update calls Move first, so a swipe starts to
 * show in the following frame. The stored "Scene" value is kept beside this: 1 on entering, 0 on
 * an application pause call.
 */
#include "evolution/tube_room/slide_tubes.h"

#include <algorithm>
#include <cmath>

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(SlideTubes);

void SlideTubes::Start() {
    // While "Scene" is 1, the laboratory's next start is a return from here, not a fresh start.
    Eng().Store().SetInt("Scene", 1);
    min = -11;
    max = 3;
    // The strip starts at rest on its own position, so Move has no distance to cover until a swipe
    // changes `target`.
    target = Object().transform.localPosition;
    pressBool = true;
    swipeLeftBool = true;
    if (AdButton) AdButton->Submit();
}

void SlideTubes::OnApplicationPause(bool) { Eng().Store().SetInt("Scene", 0); }

void SlideTubes::Update(float dt) {
    if (!setPref) {
        Eng().Store().SetInt("Scene", 1);
        setPref = true;
    }
    // The flag drops before the hint is shown, so the hint comes up once; otherwise the next frame
    // would bring it back after a left swipe had hidden it.
    if (swipeLeftBool && repairedTubes && repairedTubes->ActiveInHierarchy()) {
        swipeLeftBool = false;
        SetShown(SwipeLeft.get(), true);
    }
    Move(dt);
    SwipeMechanic();
}

void SlideTubes::Move(float dt) {
    Vec3& p = Object().transform.localPosition;
    const Vec3 d = target - p;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = kSpeed * dt;
    // Landing exactly on `target` when the rest fits into one step prevents overshoot and a
    // division by zero. One tube spacing of 2 units at 3 units per second takes about 0.67 s.
    p = distance <= step || distance == 0 ? target : p + d * (step / distance);
    p.x = std::clamp(p.x, min, max);
}

void SlideTubes::SwipeMechanic() {
    const Input& input = Eng().GetInput();
    if (input.PointerUp()) pressBool = true;
    if (input.PointerDown()) firstPressPos = input.PointerPosition();
    // A swipe clears `pressBool` and only a release sets it again, so one long drag moves the
    // strip by one tube. Drags of exactly 100 pixels or less leave the press open and can still
    // grow into a swipe.
    if (!input.PointerHeld() || !pressBool) return;
    const Vec2 d = input.PointerPosition() - firstPressPos;
    if (d.x == 0 && d.y == 0) return;
    if (d.x > kSwipePixels) {
        // The finger moved right: the strip follows, the tube before comes to the front.
        target.x = std::clamp(target.x + kTubeSpacing, min, max);
        pressBool = false;
        if (childOrder - 1 >= 0) childOrder -= 1;
    } else if (d.x < -kSwipePixels) {
        SetShown(SwipeLeft.get(), false);
        // Moving on lowers x while `childOrder` rises: a target of -3 becomes -5 and tube 2
        // becomes tube 3.
        target.x = std::clamp(target.x - kTubeSpacing, min, max);
        pressBool = false;
        if (childOrder + 1 <= 5) childOrder += 1;
    }
}

void SlideTubes::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("min", min);
    f.Field("max", max);
    f.Field("pressBool", pressBool);
    f.Field("target", target);
    f.Field("firstPressPos", firstPressPos);
    f.Field("childOrder", childOrder);
    f.Ref("magicParticle", magicParticle);
    f.Ref("SwipeLeft", SwipeLeft);
    f.Field("swipeLeftBool", swipeLeftBool);
    f.Ref("repairedTubes", repairedTubes);
    f.Ref("AdButton", AdButton);
    f.Field("setPref", setPref);
    f.Action("SwipeMechanic", &SlideTubes::SwipeMechanic);
}

}  // namespace hl
