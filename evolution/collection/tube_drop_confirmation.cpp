/*
 * Confirms a drop by copying the animal's sprite, colour and material onto the holder's "Animal"
 * child, playing a sound and showing a timed message. Each drop starts its own routine, and the
 * routines share shownCount_ to decide which of them hides the message.
 */
#include "evolution/collection/tube_drop_confirmation.h"

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace hl {

HL_REGISTER_COMPONENT(TubeDropConfirmation);

TubeDropConfirmation* TubeDropConfirmation::In(const Scene& scene) {
    const std::vector<TubeDropConfirmation*> all = scene.ComponentsOfType<TubeDropConfirmation>();
    return all.empty() ? nullptr : all.front();
}

void TubeDropConfirmation::Confirm(SceneObject& holder, const SceneObject& animal) {
    const SpriteRenderer* look = animal.GetComponent<SpriteRenderer>();
    SceneObject* picture = holder.Find("Animal");
    if (SpriteRenderer* shown = picture ? picture->GetComponent<SpriteRenderer>() : nullptr; shown && look) {
        shown->sprite = look->sprite;
        shown->color = look->color;
        shown->material = look->material;
    }
    PlayEffectIfSoundOn(Eng(), "pop2");
    // Without a message object the picture and the sound still happen, and no routine is started.
    if (!message) return;
    message->SetActive(true);
    ++shownCount_;
    StartRoutine(HideMessageLater());
}

TimedRoutine TubeDropConfirmation::HideMessageLater() {
    co_await Wait(kMessageSeconds);
    // With drops at 0 s and 1 s, the routine ending at 2 s leaves the count at 1 and the message
    // up; the one ending at 3 s reaches 0 and hides it.
    if (--shownCount_ == 0 && message) message->SetActive(false);
}

void TubeDropConfirmation::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("message", message);
}

}  // namespace hl
