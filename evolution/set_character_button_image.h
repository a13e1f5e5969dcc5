// A tab picture that turns into its animal's picture once its slot is unlocked.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class SetCharacterButtonImage : public Component {
    HL_COMPONENT(SetCharacterButtonImage)

    Ref<SceneObject> obj;  // the slot panel
    std::string sprite;
    Ref<Image> ımg;        // found at start on this object

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    Ref<SceneObject> keyFor_;
    PrefStore::Key unlockedKey_;
};

}  // namespace hl
