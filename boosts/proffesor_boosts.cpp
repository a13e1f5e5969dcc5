/*
 * Decides when a professor walks in and which one. Each frame it counts the shown children of
 * SelectCnvas and pauses while there are any; otherwise it steps the counter, and at its end
 * SendIn raises moveBool on one professor, who starts walking in his own update.
 */
#include "boosts/proffesor_boosts.h"

#include "boosts/boost_support.h"
#include "boosts/proffesor_gift.h"
#include "boosts/professor_tube.h"
#include "platform/base/countdown.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(ProffesorBoosts);

void ProffesorBoosts::Update(float dt) {
    boxselectCanvasInt = 0;
    if (SelectCnvas)
        for (const auto& child : SelectCnvas->Children())
            if (child->ActiveSelf()) ++boxselectCanvasInt;
    SceneObject& self = Object();
    // Recomputed each frame, so a value set from elsewhere does not last; the counter itself keeps
    // its time through a pause.
    counterBool = boxselectCanvasInt == 0;
    if (!counterBool) {
        Show(self.Child(0), false);
        Show(self.Child(1), false);
        Show(self.Child(2), false);
        Show(instanceDnaClock, false);
        return;
    }
    Show(self.Child(0), true);
    Show(self.Child(1), true);
    Show(instanceDnaClock, true);
    Countdown next(counter, counterBool);
    if (!next.Step(dt)) return;
    next.Start(kEvery);
    SendIn();
    // Alternates 0, 1, 0: from 1 the sum reaches 2 and wraps.
    turn = turn + 1 >= 2 ? 0 : turn + 1;
}

void ProffesorBoosts::SendIn() {
    // The turn is also the child index, so the tube must stay child 0 and the gift child 1.
    SceneObject* professor = Object().Child(turn == 0 ? 0 : static_cast<size_t>(turn));
    if (!professor) return;
    if (turn == 0) {
        if (auto* tube = professor->GetComponent<ProfessorTube>()) tube->moveBool = true;
    } else if (auto* gift = professor->GetComponent<ProffesorGift>()) {
        gift->moveBool = true;
    }
}

void ProffesorBoosts::Describe(Fields& f) {
    BoostCycle::Describe(f);
    f.Field("boxselectCanvasInt", boxselectCanvasInt);
    f.Ref("SelectCnvas", SelectCnvas);
    f.Ref("instanceDnaClock", instanceDnaClock);
}

}  // namespace hl
