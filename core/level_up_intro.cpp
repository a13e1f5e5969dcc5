#include "core/level_up_intro.h"

#include "platform/scene/engine.h"
#include "platform/scene/ui.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(LevelUpIntro);

bool LevelUpIntro::TutorialRunning() const { return Eng().Store().GetInt("EvolutionTutorial", 0) < kTutorialDone; }

void LevelUpIntro::Start() {
    waitingForTutorial = false;
    if (!levelScript) return;
    const PrefStore& store = Eng().Store();
    const bool firstLevel = store.GetInt("Level", 1) == 1 && store.GetInt("xpOfLevel", 0) == 0;
    waitingForTutorial = firstLevel && TutorialRunning();
    ShowButton(firstLevel && !waitingForTutorial);
}

void LevelUpIntro::Update(float) {
    if (!waitingForTutorial || TutorialRunning()) return;
    waitingForTutorial = false;
    // A first level finished on the bar meanwhile (its panel raises the level) needs no button.
    const LevelScript* ls = levelScript.get();
    if (ls && ls->level == 1 && ls->xpOfLevel < ls->needToFinishLevel) ShowButton(true);
}

void LevelUpIntro::ShowButton(bool shown) {
    LevelScript& ls = *levelScript;
    for (const Ref<SceneObject>& o : {ls.levelUpButton, ls.HandImage, ls.HandImageText})
        if (o) o->SetActive(shown);
    // While the button shows, the bar and its caption are not drawn; the button's handler draws them.
    if (ls.barImage) ls.barImage->SetEnabled(!shown);
    if (ls.levelText) ls.levelText->SetEnabled(!shown);
    if (auto* own = ls.GetComponent<Image>()) own->SetEnabled(!shown);
}

void LevelUpIntro::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("levelScript", levelScript);
    f.Field("waitingForTutorial", waitingForTutorial);
}

}  // namespace hl
