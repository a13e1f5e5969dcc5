/*
 * Polls the saved tutorial step on each update until it reaches the threshold, then latches so
 * later updates leave the target alone.
 */
#include "ui/shown_after_tutorial_step.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(ShownAfterTutorialStep);

// With nothing saved this compares 0, so a step of 0 passes at once.
bool ShownAfterTutorialStep::Reached() const { return Eng().Store().GetInt("EvolutionTutorial", 0) >= step; }

void ShownAfterTutorialStep::Start() {
    released = false;
    if (target && !Reached()) target->SetActive(false);
    // Releases an already due target within Start, without waiting for the next update.
    Update(0);
}

void ShownAfterTutorialStep::Update(float) {
    if (released || !Reached()) return;
    released = true;
    if (target) target->SetActive(true);
}

void ShownAfterTutorialStep::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("target", target);
    f.Field("step", step);
    f.Field("released", released);
}

}  // namespace hl
