// The lucky wheel's pointer: when the wheel has come to rest it reads the sector area under it (the
// areas are objects named "1" to "12" on the wheel, each with a 2D overlap shape), fills the prize
// panel and binds that sector's prize to the panel's claim button, which pays it once.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class LuckyWheel;

class Selector : public Component {
    HL_COMPONENT(Selector)

    static constexpr int32_t kSectors = 12;

    Ref<LuckyWheel> luckyWheel;
    Ref<Button> claimButton;
    Ref<SceneObject> conguratulationsPanel;
    Ref<SceneObject> diamondImage, freeSpinImage, x3MultImage, discountImage, instantDnaImage;
    Ref<Text> prizeCounText;
    Ref<Text> prizeText;
    Ref<SceneObject> X3Button;              // carries the triple-income boost; its parent the offer countdown
    Ref<SceneObject> proffesorTubeButtton;  // carries the half-price discount; its parent the professor cycle

    void FixedUpdate() override;

    // The report of one overlap with `other` while the wheel rests.
    void ReadSector(SceneObject& other);

    void AddDiamond(int32_t d);
    void AddSpin(int32_t d);
    void AddInstanceDna(float f);
    void AddInstancex3Mult(float f);
    void AddDiscount(float f);
    void ClosePanel();

    // The sector area under the pointer now: of the areas the pointer overlaps, the one whose centre
    // is nearest; on an exact border the lower-numbered sector. None when it overlaps no area.
    SceneObject* SectorUnderPointer() const;

    void Describe(Fields& f) override;

private:
    void ShowSector(int32_t sector);
    void BindGrant(int32_t sector);
    void AfterGrant();
};

// The sector number of an area's name, "1" to "12"; 0 for any other name.
int32_t SectorNumber(const std::string& name);

}  // namespace hl
