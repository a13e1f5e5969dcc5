/*
 * Fills up the parts of one container from the offer's button. ClickButton walks the children,
 * passes each part's shortfall to its ProductClass and then closes the panel; the container must
 * have been set beforehand, or the click only closes it.
 */
#include "evolution/finish_animal.h"

#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(FinishAnimal);

void FinishAnimal::ClickButton() {
    if (characterContainer) {
        for (const auto& child : characterContainer->Children()) {
            auto* part = child->GetComponent<AnimalProduct>();
            ProductClass* product = part ? part->Product() : nullptr;
            if (!product) continue;
            // 46 owned of 50 needed leaves 4 to add; a part already at its target passes 0 on.
            const int32_t missing = part->needToFinish - product->owned;
            // A count already beyond the target is left alone rather than lowered.
            if (missing >= 0) product->CalculateNextCost(missing);
        }
    }
    ClosePanel();
}

void FinishAnimal::ClosePanel() { SetShown(panel.get(), false); }

void FinishAnimal::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("characterContainer", characterContainer);
    f.Ref("panel", panel);
    f.Action("ClickButton", &FinishAnimal::ClickButton);
    f.Action("ClosePanel", &FinishAnimal::ClosePanel);
}

}  // namespace hl
