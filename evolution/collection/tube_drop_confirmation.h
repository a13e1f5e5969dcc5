// What a player sees when a finished animal goes into a collection tube: the tube's holder takes the
// animal's own picture (its "Animal" child, over the bubble), a short message shows for a moment and
// the drop sound plays (when sounds are on).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace hl {

class TubeDropConfirmation : public Component {
    HL_COMPONENT(TubeDropConfirmation)

    static constexpr float kMessageSeconds = 2;

    Ref<SceneObject> message;

    // `holder` is the tube's animal holder just shown; `animal` the dropped display animal.
    void Confirm(SceneObject& holder, const SceneObject& animal);
    void Describe(Fields& f) override;

    // The scene's single confirmation, or none.
    static TubeDropConfirmation* In(const Scene& scene);

private:
    TimedRoutine HideMessageLater();
    int shownCount_ = 0;  // drops whose message is still up: the last one hides it
};

}  // namespace hl
