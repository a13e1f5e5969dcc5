#include "core/level_up_intro.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(LevelUpIntro);

void LevelUpIntro::Start() {
    if (!levelScript) return;
    const PrefStore& store = Eng().Store();
    const bool firstLevel = store.GetInt("Level", 1) == 1 && store.GetInt("xpOfLevel", 0) == 0;
    LevelScript& ls = *levelScript;
    for (const Ref<SceneObject>& o : {ls.levelUpButton, ls.HandImage, ls.HandImageText})
        if (o) o->SetActive(firstLevel);
    // While the button shows, the bar and its caption are not drawn; the button's handler draws them.
    if (firstLevel) {
        if (ls.barImage) ls.barImage->SetEnabled(false);
        if (ls.levelText) ls.levelText->SetEnabled(false);
        if (auto* own = ls.GetComponent<Image>()) own->SetEnabled(false);
    }
}

void LevelUpIntro::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("levelScript", levelScript);
}

}  // namespace hl
