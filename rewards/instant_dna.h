// The instant DNA panel: it slides in and offers DNA worth 150, 1000 or 4000 seconds of the current
// income. The smallest offer is free every five minutes (otherwise a bonus claim); the larger two cost
// 15 and 40 diamonds. A badge on the panel stays hidden for 60 s after the panel opens.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class InstantDna : public Component {
    HL_COMPONENT(InstantDna)

    static constexpr float kBadgeSeconds = 60;

    Ref<SceneObject> panel;
    Ref<SceneObject> target;  // its horizontal position is where the panel slides to
    Ref<Text> rewardText1, rewardText2, rewardText3;
    Ref<SceneObject> claimButton;  // the free claim of the first offer
    Ref<SceneObject> AdButton;     // the bonus claim of the first offer
    int32_t diamond = 0;           // price of the last diamond offer pressed
    Ref<SceneObject> freeText;
    float freeTextCounter = 0;
    bool freeTextCounterBool = false;
    Vec3 panelStartPos;

    void Start() override;
    void Update(float dt) override;

    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();

    void AddMoney(float m);
    void AddMoneyWithAds(float m);
    void AddWithDiamond(float m);
    void SetButtons();

    void Describe(Fields& f) override;

private:
    void PayIncomeSeconds(float m);

    float shownIncome_ = 0;  // the income the offer texts were last written for
    bool textsWritten_ = false;
};

// The badge countdown shared by the instant rewards: hides `badge` for `seconds`, and shows it, with
// the animation of `owner`'s object, once they have run out.
struct BadgeCountdown {
    static void Restart(SceneObject* badge, SceneObject& owner, float& counter, bool& running, float seconds);
    static void Tick(SceneObject* badge, SceneObject& owner, float& counter, bool& running, float dt);
};

}  // namespace hl
