// The hand hint over a slot tab: shown while the player can afford the locked slot and its panel is
// not open. The hint is this object's first child.
#pragma once

#include "platform/scene/component.h"
#include "platform/store/pref_store.h"

namespace hl {

class UnlockCharacterButton;

class CheckMoneyForHandClickAnim : public Component {
    HL_COMPONENT(CheckMoneyForHandClickAnim)

    Ref<SceneObject> panel;
    Ref<UnlockCharacterButton> unlockCharacterButton;

    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    Ref<SceneObject> keyFor_;
    PrefStore::Key unlockedKey_;
};

}  // namespace hl
