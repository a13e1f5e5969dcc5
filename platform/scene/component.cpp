/*
 * Applies enable changes to components and passes their routines to the engine's runner.
 * SetEnabled tells a component about a change only while its object is shown and it has awoken,
 * and enableNotified_ keeps OnDisable matched to an earlier OnEnable. Starting a routine needs an
 * object, scene and engine; without them the routine is dropped and a message logged.
 */
#include "platform/scene/component.h"

#include "platform/scene/dev_log.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

void Component::Describe(Fields& f) {
    f.Property("enabled", [](Component& c) { return c.enabled_; }, [](Component& c, bool on) { c.SetEnabled(on); });
}

Scene& Component::GetScene() const { return *object_->GetScene(); }

Engine& Component::Eng() const { return *object_->GetScene()->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy() && !object_->DestroyPending();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Here only the flag changes, and no callback runs.
    if (!object_ || !object_->ActiveInHierarchy() || !awoken_) return;
    if (on) {
        // Set before the callback, so that an OnEnable which disables its own component still gets
        // OnDisable.
        enableNotified_ = true;
        OnEnable();
        if (!started_) object_->GetScene()->QueueStart(*this);
    } else if (enableNotified_) {
        // Cleared first: an OnDisable that enables the component again sets it anew, and clearing
        // afterwards would lose that.
        enableNotified_ = false;
        OnDisable();
    }
}

void Component::StartRoutine(TimedRoutine routine) {
    if (!object_ || !object_->GetScene() || !object_->GetScene()->GetEngine()) {
        // Nothing would ever step it: say where it was started and which tree is outside the scene.
        const std::string where = object_ ? object_->Path() + "#" + TypeName() : std::string(TypeName()) + " on no object";
        const std::string tree = object_ ? object_->Root()->Path() : "none";
        SceneDevLogOnce("routine not started on " + where + ": its tree " + tree +
                        (object_ && object_->GetScene() ? " is in a scene that is not live" : " is not in a scene"));
        return;
    }
    Eng().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (object_ && object_->GetScene() && object_->GetScene()->GetEngine())
        Eng().Routines().StopOwnedBy(*this);
}

}  // namespace hl
