// A slot tab: opens its slot's panel, and lights up while the player can afford to unlock the slot.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/store/pref_store.h"

namespace hl {

class ChangeCharacterPanel : public Component {
    HL_COMPONENT(ChangeCharacterPanel)

    Ref<SceneObject> Characters;          // the parent of every slot panel
    Ref<SceneObject> OpenCharacterPanel;  // this tab's slot panel
    Ref<SceneObject> boostPanel;
    Ref<SceneObject> wholeSaleButton;
    Color color;       // the other tabs
    Color color2;      // the chosen tab
    Color colorGreen;  // affordable and locked
    int32_t order = 1;  // not a sort order: the number of the slot shown, 1 to 8

    void Update(float dt) override;
    // Bound to the tab.
    void ChangePanel();

    void Describe(Fields& f) override;

private:
    Ref<SceneObject> keyFor_;
    PrefStore::Key unlockedKey_;
};

}  // namespace hl
