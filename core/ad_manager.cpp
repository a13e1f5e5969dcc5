#include "core/ad_manager.h"

#include "core/game_manager.h"
#include "platform/scene/registry.h"
#include "services/ad_button.h"

namespace hl {

HL_REGISTER_COMPONENT(AdManager);

void AdManager::ShowRewardAd(AdButton* o) {
    // The reward is granted within the press: nothing is ever left pending.
    if (GameManager::instance) {
        GameManager::instance->button = o;
        GiveReward();
    } else if (o) {
        o->GiveReward();  // a scene without a game manager still pays its bonus claims
    }
}

void AdManager::GiveReward() {
    if (GameManager::instance && GameManager::instance->button) GameManager::instance->button->GiveReward();
}

void AdManager::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("ShowRewardAd", &AdManager::ShowRewardAd);
    f.Action("GiveReward", &AdManager::GiveReward);
}

}  // namespace hl
