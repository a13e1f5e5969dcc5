/*
 * Drives the introduction from the saved "Scientist" value and a count of presses. CheckScientist
 * decides at start: a nonzero value opens the interface and turns income on, while 0 hides both
 * and leaves Update to count presses. The second press calls IncreaseScientistPref, which brings
 * the interface and income back, sets the starting money and opens the first selection box.
 */
#include "evolution/scientist_script.h"

#include "core/gain_incoming.h"
#include "core/money.h"
#include "evolution/evolution_support.h"
#include "evolution/random_select_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(ScientistScript);

namespace {
void SwitchIncome(GainIncoming* income, bool on) {
    if (income) income->SetEnabled(on);
}
}  // namespace

void ScientistScript::Start() { CheckScientist(); }

void ScientistScript::CheckScientist() {
    GainIncoming* income = GainIncoming::OnGameManager(GetScene());
    if (Eng().Store().GetInt("Scientist", 0) == 0) {
        SetShown(proffesorBoosts.get(), false);
        SetShown(canvas.get(), false);
        SwitchIncome(income, false);
        return;
    }
    SetShown(canvas.get(), true);
    SwitchIncome(income, true);
    // With the object switched off, Update counts no more presses and the introduction stays
    // closed.
    Object().SetActive(false);
}

void ScientistScript::Update(float) {
    if (!Eng().GetInput().PointerDown()) return;
    ++clickTime;
    if (clickTime == 1) {
        SetShown(text1.get(), false);
        SetShown(text2.get(), false);
        SetShown(text3.get(), true);
        SetShown(clickText.get(), true);
    } else if (clickTime == 2) {
        IncreaseScientistPref();
    }
}

// Saves nothing: "Scientist" keeps its value here, so a restart while it is still 0 plays the
// introduction again.
void ScientistScript::IncreaseScientistPref() {
    SetShown(canvas.get(), true);
    SwitchIncome(gameManager ? gameManager->GetComponent<GainIncoming>() : nullptr, true);
    if (RandomSelectManager::instance)
        if (SceneObject* box = RandomSelectManager::instance->SelectRandomBoxSelect()) box->SetActive(true);
    // Assigns 30 instead of adding it, so an earlier balance is replaced.
    if (Money::Instance) Money::Instance->money = 30;
    SetShown(proffesorBoosts.get(), true);
    Object().SetActive(false);
}

void ScientistScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("canvas", canvas);
    f.Ref("gameManager", gameManager);
    f.Ref("text1", text1);
    f.Ref("text2", text2);
    f.Ref("text3", text3);
    f.Ref("clickText", clickText);
    f.Field("clickTime", clickTime);
    f.Ref("proffesorBoosts", proffesorBoosts);
    f.Action("CheckScientist", &ScientistScript::CheckScientist);
    f.Action("IncreaseScientistPref", &ScientistScript::IncreaseScientistPref);
}

}  // namespace hl
