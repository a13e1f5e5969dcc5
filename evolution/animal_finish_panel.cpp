/*
 * Shows the prize for a completed animal and pays it out on claim. Update rewrites both labels
 * from the prize fields and the saved multiplier, and the claim raises that same saved value, so
 * the store is the link between the two. The class keeps no copy of the multiplier.
 */
#include "evolution/animal_finish_panel.h"

#include "core/diamond.h"
#include "core/game_manager.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimalFinishPanel);

namespace {
constexpr const char* kMultiplierKey = "AnimalCompletedMultipilier";
}

void AnimalFinishPanel::Start() {
    if (panelClaimButton) panelClaimButton->onClick.AddListener([this] { ClaimButtonClicked(); });
}

// With 1.5 saved and 0.5 to add, the label goes from 1.5 to 2; a missing key counts as 1, as it
// does in the claim.
void AnimalFinishPanel::Update(float) {
    if (prizeDiamondText) prizeDiamondText->text = std::to_string(addDiamond);
    if (PrizeMultipilierText) {
        const float current = Eng().Store().GetFloat(kMultiplierKey, 1.0f);
        const float next = current + addMultipilier;
        PrizeMultipilierText->text = Eng().Texts().Get("income.multiple") + "\n" + FixedTwo(current) + "x -> " +
                                     FixedTwo(next) + "x";
    }
}

void AnimalFinishPanel::ClaimButtonClicked() {
    Eng().GetHaptics().LightPulse();
    if (Diamond::Instance) Diamond::Instance->AddDiamond(addDiamond);
    PrefStore& store = Eng().Store();
    // Adds to the value read now, so rises from several animals sum up instead of replacing each
    // other.
    store.SetFloat(kMultiplierKey, store.GetFloat(kMultiplierKey, 1.0f) + addMultipilier);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDiamond();
    Object().SetActive(false);
}

void AnimalFinishPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panelClaimButton", panelClaimButton);
    f.Field("addDiamond", addDiamond);
    f.Field("addMultipilier", addMultipilier);
    f.Ref("prizeDiamondText", prizeDiamondText);
    f.Ref("PrizeMultipilierText", PrizeMultipilierText);
    f.Action("ClaimButtonClicked", &AnimalFinishPanel::ClaimButtonClicked);
}

}  // namespace hl
