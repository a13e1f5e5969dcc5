/*
 * Start decides from the manager's slot number whether the hand shows, and the two actions then
 * switch it directly without looking at that number again.
 */
#include "evolution/box_tutorial.h"

#include "evolution/evolution_support.h"
#include "evolution/random_select_manager.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(BoxTutorial);

// Writes the state both ways, so a hand left visible is hidden for later slots and when no manager
// is set.
void BoxTutorial::Start() { SetShown(hand.get(), randomSelectManager && randomSelectManager->order == 1); }

void BoxTutorial::OpenHand() { SetShown(hand.get(), true); }

void BoxTutorial::CloseHand() { SetShown(hand.get(), false); }

void BoxTutorial::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("hand", hand);
    f.Ref("randomSelectManager", randomSelectManager);
    f.Action("OpenHand", &BoxTutorial::OpenHand);
    f.Action("CloseHand", &BoxTutorial::CloseHand);
}

}  // namespace hl
