// The professor gift: walks into the lab and offers every boost at once for 30 s: triple income,
// triple tap, auto tap, the half-price discount and automatic part purchases across the eight
// animal containers.
#pragma once

#include "boosts/boost_support.h"
#include "boosts/professor.h"

namespace hl {

class AutoTap;
class Tapx3;

class ProffesorGift : public Professor {
    HL_COMPONENT(ProffesorGift)

    static constexpr float kClaimSeconds = 30, kInsideX = 1.55f, kOutsideX = 3.16f, kEvery = 0.2f;

    bool enableBool = false;  // the gift runs
    bool TapBool = false;     // its automatic part purchases run
    float TapCount = 0;
    bool TapBool2 = false;    // its own automatic tapping; nothing in the game sets it
    float TapCount2 = 0;
    bool animBool = true;     // the walk-in animation may start
    Ref<SceneObject> character1Container, character2Container, character3Container, character4Container;
    Ref<SceneObject> character5Container, character6Container, character7Container, character8Container;
    Ref<Button> tapButton;
    Ref<SceneObject> MultipilierPanel;  // its first child carries the triple-income boost
    Ref<Tapx3> tapx3;
    Ref<hl::AutoTap> autoTap;
    Ref<SceneObject> boostPanel;
    Ref<SceneObject> canvas;    // the particle effect shows only while this is shown
    Ref<SceneObject> particle;
    bool particleBool = false;

    void Update(float dt) override;
    void Start() override;

    void EnableBonuses();
    void EnableBonusesForSeconds(float f);
    void DisableBonuses();
    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();
    void SetTapPerSecond(float dt);
    void ClickButton(Ref<SceneObject> cont);
    void AutoTap(float dt);
    void MoveToInSide();
    void MoveToOutSide() override;
    void CheckObjectIsClicked();
    void Countdown(float dt);

    void StartForSeconds(float seconds) override { EnableBonusesForSeconds(seconds); }

    void Describe(Fields& f) override;

private:
    void Run(float seconds);
    SceneObject* QualifyingContainer() const;
    PartPresser presser_;
};

}  // namespace hl
