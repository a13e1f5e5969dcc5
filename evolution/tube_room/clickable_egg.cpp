/*
 * Counts taps on the egg and redraws its interface from that count. Start restores the count from
 * "ClickedTime" and hooks EggClicked to the button; a tap raises the count, saves it and pays, and
 * the next Update brings the bar, the picture and the idle hint into line. The wrap at a full
 * cycle happens in Update, not in the tap.
 */
#include "evolution/tube_room/clickable_egg.h"

#include "core/money.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(ClickableEgg);

void ClickableEgg::Start() {
    clickTime = Eng().Store().GetInt("ClickedTime", 0);
    if (!eggButton) return;
    Ref<ClickableEgg> self(this);
    eggButton->onClick.AddListener([self] {
        if (self) self->EggClicked();
    });
}

// The first limit above the count decides: 0 gives sp1, 1 to 19 sp2, and 80 or more sp6. A count
// of 45 fails the tests for 20 and 40 and gives sp4.
const std::string& ClickableEgg::StageSprite() const {
    if (clickTime <= 0) return sp1;
    if (clickTime < 20) return sp2;
    if (clickTime < 40) return sp3;
    if (clickTime < 60) return sp4;
    if (clickTime < 80) return sp5;
    return sp6;
}

void ClickableEgg::CheckBarisFull() {
    // The cast keeps the division in floating point: 37 taps fill 0.37, where whole numbers would
    // give 0.
    if (fillBar) fillBar->SetFill(static_cast<float>(clickTime) / kTapsPerCycle);
    if (fillBarText) {
        std::string text = std::to_string(clickTime) + " / 100";
        if (fillBarText->text != text) fillBarText->text = std::move(text);
    }
    // Comes after the drawing, so a full cycle shows "100 / 100" until the next Update. The
    // picture is chosen later in the same Update and is already back at sp1.
    if (clickTime >= kTapsPerCycle) {
        clickTime = 0;
        Eng().Store().SetInt("ClickedTime", 0);
    }
}

void ClickableEgg::SetHint(bool on) {
    SceneObject* egg = eggButton ? &eggButton->Object() : nullptr;
    if (AnimationPlayer* wobble = egg ? egg->GetComponent<AnimationPlayer>() : nullptr)
        if (wobble->IsEnabled() != on) wobble->SetEnabled(on);
    if (!TapText) return;
    if (AnimationPlayer* hint = TapText->GetComponent<AnimationPlayer>())
        if (hint->IsEnabled() != on) hint->SetEnabled(on);
    if (!on)
        for (const auto& child : TapText->Children())
            if (child->ActiveSelf()) child->SetActive(false);
}

void ClickableEgg::Update(float dt) {
    CheckBarisFull();
    if (eggButton)
        if (Image* picture = eggButton->GetComponent<Image>()) {
            const std::string& sprite = StageSprite();
            if (picture->sprite != sprite) picture->sprite = sprite;
        }
    // Idle time since the last tap, which a tap sets back to 0: it counts up, with no end to report.
    clickCount += dt;
    SetHint(clickCount >= kIdleHintSeconds);
}

void ClickableEgg::EggClicked() {
    // The wobble can stop at a tilt, so a tap sets the egg upright.
    if (eggButton) eggButton->Object().transform.localEulerAngles = {0, 0, 0};
    clickTime += 1;
    Eng().Store().SetInt("ClickedTime", clickTime);
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(price);
    clickCount = 0;
}

void ClickableEgg::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("price", price);
    f.Ref("eggButton", eggButton);
    f.Field("clickTime", clickTime);
    f.Ref("fillBar", fillBar);
    f.Ref("fillBarText", fillBarText);
    f.Field("clickCount", clickCount);
    f.Field("sp1", sp1);
    f.Field("sp2", sp2);
    f.Field("sp3", sp3);
    f.Field("sp4", sp4);
    f.Field("sp5", sp5);
    f.Field("sp6", sp6);
    f.Ref("TapText", TapText);
    f.Action("EggClicked", &ClickableEgg::EggClicked);
    f.Action("CheckBarisFull", &ClickableEgg::CheckBarisFull);
}

}  // namespace hl
