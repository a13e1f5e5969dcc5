// The assembly showcase: a pointing hand drags animal parts from a parts panel onto a cat, one after
// another; when the last part lands a cloud puff hides the change, the panel slides away and the cat
// is replaced by a failed hybrid. Four scenes of one family (AdFail1, AdFailAll, AdFailLegs,
// AdFailWingHead) share the steps here and differ in their script: which parts, in which order, with
// which offsets and targets. Nothing is saved and no game state is touched.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

class AnimationPlayer;

class AssemblyShowcase : public Component {
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kMoveDelay = 0.25f;
    static constexpr float kCarryAfterPress = 0.1f;
    static constexpr float kRepeatPause = 0.15f;
    static constexpr float kPanelDownY = -10;

    Ref<SceneObject> hand, cat, panel, cloudParticle;
    Ref<SceneObject> wingsImage, waspbackImage, hornImage, legsImage;
    Ref<SceneObject> wings, waspback, horn, legs;
    Ref<SceneObject> catWings, catwaspBack, catHorn, catlegs;
    Sequence mysequence, mysequence2;

    void Start() override;
    void Describe(Fields& f) override;

protected:
    enum class PressKind {
        Plain,           // press, then carry 0.1 s later
        Flagged,         // "unclick" set and "click" cleared first, then carry 0.1 s later
        FlaggedAtOnce,   // flagged press and carry at once
        PlainAtOnce,     // press and carry at once
        Repeated,        // N presses counted on a label, then carry
    };
    // One part dragged from the panel onto the cat.
    struct Drag {
        SceneObject* reachTarget = nullptr;  // the hand goes to its world position plus the offset
        Vec2 offset;
        PressKind press = PressKind::Plain;
        int presses = 0;                     // Repeated: N
        Text* label = nullptr;               // Repeated: the count label
        bool showLabelParent = false;        // Repeated: the label's parent is shown with it
        bool flaggedPressBeforeCarry = false;  // Repeated: the carry starts with a new flagged press
        Vec3 handTo;                         // H, local
        SceneObject* loose = nullptr;        // the loose part, carried to P
        Vec3 partTo;                         // P, local
        bool partZFromWorld = false;         // P's z is the loose part's current world z
        SceneObject* fitted = nullptr;       // shown on the cat when the part lands
        SceneObject* picture = nullptr;      // hidden when the part lands
        bool clickBackAfterAttach = false;   // "click" back to false after the release
        float pauseAfterAttach = 0;          // before the next step
        bool last = false;                   // the end instead of an attach
        bool releaseBeforeEnd = false;       // the end starts with a release
        bool endFits = false;                // the end also releases, shows `fitted` and hides `picture`
    };

    // The member's parts in order, built when the scene starts.
    virtual std::vector<Drag> Script() = 0;
    virtual SceneObject* FailedHybrid() const = 0;
    // After the end: the member's own ending.
    virtual void Ending() {}
    // The failed hybrid's animation switched on, 1 s after the end (AdFail1, AdFailWingHead).
    void SwitchOnHybridAnimationLater();

    AnimationPlayer* HandAnimation() const;

private:
    void Reach(size_t i);
    void Press(size_t i);
    void RepeatedPress(size_t i, int k);
    void Carry(size_t i);
    void Attach(size_t i);
    void End(size_t i);
    void PressAnimation(bool flagged);
    void Release();
    void After(float seconds, std::function<void()> then);

    std::vector<Drag> drags_;
};

}  // namespace hl
