// The professor tube: walks into the lab and offers the half-price discount; a claim halves every
// part price for 60 s (the lucky wheel and the return to the lab grant it for other times).
#pragma once

#include "boosts/professor.h"
#include "evolution/part_discount.h"
#include "platform/scene/scene_singleton.h"

namespace hl {

class ProfessorTube : public SceneSingleton<ProfessorTube, SecondInstance::LeavesTheFirst, Professor>, public PartDiscount {
    HL_COMPONENT(ProfessorTube)

    static inline const Ref<ProfessorTube>& instance = LiveInstance;
    static constexpr float kClaimSeconds = 60, kInsideX = 1.75f, kOutsideX = 4;

    float halfPurchase = 1;  // the factor of every part price: 0.5 while a discount runs
    Ref<SceneObject> discountPanel;

    void Start() override;
    void Update(float dt) override;

    void SetEvolvePurchaseToHalf();
    void SetEvolvePurchaseToHalfWithLuckyWheel(float time);
    void SetEvolvePurchaseToOne();
    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();
    void MoveToInSide();
    void MoveToOutSide() override;
    void CheckObjectIsClicked();
    void Countdown(float dt);

    void StartForSeconds(float seconds) override { SetEvolvePurchaseToHalfWithLuckyWheel(seconds); }
    float HalfPurchase() const override { return halfPurchase; }

    void Describe(Fields& f) override;

private:
    void Run(float seconds);
    bool walkingIn_ = false;
};

}  // namespace hl
