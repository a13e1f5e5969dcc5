// What all four timed boost buttons share (triple income, triple tap, auto tap, auto upgrade): the
// click window with its gauge, the flash image, the remaining-time label and `countBool`, and the
// image switching while the boost cycle counts. WanderingBoost adds what the three wandering ones
// share; Multipilier adds its arrival and its income factor.
#pragma once

#include "boosts/boost_support.h"
#include "core/timed_boost.h"
#include "platform/scene/ui.h"

namespace hl {

class BoostCountScript;

class BoostButton : public TimedBoost {
public:
    float clickCountDown = 0;
    bool clickCountDownBool = false;
    Ref<Image> countImage;        // the click-window gauge
    Ref<SceneObject> flashImage;  // the button's second child
    Ref<Text> uıCountDownText;
    bool countBool = false;       // set at start; nothing reads it

    void Describe(Fields& f) override;

protected:
    explicit BoostButton(float clickWindow) : clickCountDown(clickWindow), window_(clickWindow) {}

    float Window() const { return window_; }
    // The click window's step while it counts, the gauge filled by what is left; true when it ran
    // out this frame (then it starts again at its full length).
    bool ClickWindowStep(float dt);
    // The remaining time on the label, as it is before this frame's step.
    void ShowTime(bool withHours) { timeLabel_.Show(uıCountDownText.get(), Multipletime, withHours); }
    // Hides the button and its flash image while the boost cycle on the parent counts and a long run
    // is left; shows both otherwise.
    void SwitchImages();
    BoostCountScript* Cycle() const;

private:
    float window_;
    TimeLabel timeLabel_;
};

}  // namespace hl
