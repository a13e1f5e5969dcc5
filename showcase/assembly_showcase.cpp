/*
 * Plays a scripted chain of drags, one index at a time: Reach moves the hand, Press plays the
 * click, Carry tweens the hand and the loose part together, and Attach starts the next index or
 * stops. A drag marked last goes from Carry to End instead, which swaps the cat for the hybrid and
 * then calls Ending. Tween completions link the steps, not a per-frame update, so drags_ has to
 * stay unchanged while an index is in flight. The completions hold a Ref to the component and test
 * it before they go on.
 */
#include "showcase/assembly_showcase.h"

#include <string>

#include "platform/scene/animation.h"
#include "platform/scene/engine.h"

namespace hl {

// An empty script or an unset hand starts nothing. Reach, Carry and End rely on this test when
// they dereference hand.
void AssemblyShowcase::Start() {
    drags_ = Script();
    if (!drags_.empty() && hand) Reach(0);
}

AnimationPlayer* AssemblyShowcase::HandAnimation() const { return hand ? hand->GetComponent<AnimationPlayer>() : nullptr; }

// The callers' lambdas capture a plain this; that works because the Ref is tested right before
// then is called.
void AssemblyShowcase::After(float seconds, std::function<void()> then) {
    Ref<AssemblyShowcase> self(this);
    // A value tween of nothing is the engine's exact delay with a completion call.
    Eng().Tweens().Value(0.0f, 1.0f, seconds, [](float) {}).SetTarget(Object()).OnComplete([self, then] {
        if (self) then();
    });
}

void AssemblyShowcase::Reach(size_t i) {
    const Drag& d = drags_[i];
    // Without a target the offset counts from where the hand is now. The offset changes x and y
    // only; z is that of the target or the hand.
    Vec3 to = d.reachTarget ? d.reachTarget->WorldPosition() : hand->WorldPosition();
    to.x += d.offset.x;
    to.y += d.offset.y;
    Ref<AssemblyShowcase> self(this);
    Eng().Tweens().Move(*hand, to, kMoveSeconds).SetDelay(kMoveDelay).OnComplete([self, i] {
        if (self) self->Press(i);
    });
}

// Without an AnimationPlayer nothing plays, yet the chain goes on, because the callers start the
// next step themselves.
void AssemblyShowcase::PressAnimation(bool flagged) {
    AnimationPlayer* a = HandAnimation();
    if (!a) return;
    if (flagged) {
        a->SetBool("unclick", true);
        a->SetBool("click", false);
    }
    a->Play("HandClickAnim");
}

void AssemblyShowcase::Release() {
    if (AnimationPlayer* a = HandAnimation()) {
        a->SetBool("click", true);
        a->Play("HandUnclick");
    }
}

void AssemblyShowcase::Press(size_t i) {
    const Drag& d = drags_[i];
    switch (d.press) {
        case PressKind::Plain:
        case PressKind::Flagged:
            PressAnimation(d.press == PressKind::Flagged);
            After(kCarryAfterPress, [this, i] { Carry(i); });
            break;
        case PressKind::FlaggedAtOnce:
        case PressKind::PlainAtOnce:
            PressAnimation(d.press == PressKind::FlaggedAtOnce);
            Carry(i);
            break;
        case PressKind::Repeated:
            RepeatedPress(i, 1);
            break;
    }
}

void AssemblyShowcase::RepeatedPress(size_t i, int k) {
    After(kRepeatPause, [this, i, k] {
        PressAnimation(true);
        After(kRepeatPause, [this, i, k] {
            const Drag& d = drags_[i];
            if (k >= 2 && d.label) {
                d.label->Object().SetActive(true);
                if (d.showLabelParent && d.label->Object().Parent()) d.label->Object().Parent()->SetActive(true);
                d.label->text = "x" + std::to_string(k);
            }
            // The last press is not released here: the hand stays pressed through the carry, and
            // Attach or End releases it.
            if (k == d.presses) {
                if (d.flaggedPressBeforeCarry) PressAnimation(true);
                Carry(i);
                return;
            }
            if (AnimationPlayer* a = HandAnimation()) {
                a->SetBool("click", true);
                a->SetBool("unclick", false);
                a->Play("HandUnclick");
            }
            RepeatedPress(i, k + 1);
        });
    });
}

void AssemblyShowcase::Carry(size_t i) {
    const Drag& d = drags_[i];
    TweenRunner& tweens = Eng().Tweens();
    Ref<AssemblyShowcase> self(this);
    // Hand and part share delay and duration, so they travel side by side and arrive 0.75 s after
    // this call.
    Tween handMove = tweens.LocalMove(*hand, d.handTo, kMoveSeconds).SetDelay(kMoveDelay).OnComplete([self, i] {
        if (!self) return;
        if (self->drags_[i].last) self->End(i);
        else self->Attach(i);
    });
    mysequence = tweens.NewSequence();
    mysequence.Append(handMove);
    if (d.loose) {
        Vec3 partTo = d.partTo;
        if (d.partZFromWorld) partTo.z = d.loose->WorldPosition().z;
        mysequence.Join(tweens.LocalMove(*d.loose, partTo, kMoveSeconds).SetDelay(kMoveDelay));
    }
}

void AssemblyShowcase::Attach(size_t i) {
    const Drag& d = drags_[i];
    Release();
    if (d.clickBackAfterAttach)
        if (AnimationPlayer* a = HandAnimation()) a->SetBool("click", false);
    mysequence.Kill();
    if (d.fitted) d.fitted->SetActive(true);
    if (d.picture) d.picture->SetActive(false);
    if (d.loose) d.loose->SetActive(false);
    // A script whose final drag is not marked last stops here, without End or Ending.
    if (i + 1 >= drags_.size()) return;
    if (d.pauseAfterAttach > 0) After(d.pauseAfterAttach, [this, i] { Reach(i + 1); });
    else Reach(i + 1);
}

void AssemblyShowcase::End(size_t i) {
    const Drag& d = drags_[i];
    // The picture goes whatever endFits says; only the release and the fitted part depend on it.
    if (d.releaseBeforeEnd || d.endFits) Release();
    if (d.endFits && d.fitted) d.fitted->SetActive(true);
    if (d.picture) d.picture->SetActive(false);
    hand->SetActive(false);
    if (cloudParticle) cloudParticle->SetActive(true);
    if (panel) {
        Vec3 down = panel->WorldPosition();
        down.y = kPanelDownY;
        Eng().Tweens().Move(*panel, down, kMoveSeconds);
    }
    if (d.loose) d.loose->SetActive(false);
    if (SceneObject* hybrid = FailedHybrid()) hybrid->SetActive(true);
    if (cat) cat->SetActive(false);
    // Called at once, while the panel still has its 0.5 s slide ahead.
    Ending();
}

void AssemblyShowcase::SwitchOnHybridAnimationLater() {
    // The hybrid is looked up after the wait, so the answer is the one valid at that moment.
    After(1.0f, [this] {
        if (SceneObject* hybrid = FailedHybrid())
            if (AnimationPlayer* a = hybrid->GetComponent<AnimationPlayer>()) a->SetEnabled(true);
    });
}

void AssemblyShowcase::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("hand", hand);
    f.Ref("cat", cat);
    f.Ref("panel", panel);
    f.Ref("cloudParticle", cloudParticle);
    f.Ref("wingsImage", wingsImage);
    f.Ref("waspbackImage", waspbackImage);
    f.Ref("hornImage", hornImage);
    f.Ref("legsImage", legsImage);
    f.Ref("wings", wings);
    f.Ref("waspback", waspback);
    f.Ref("horn", horn);
    f.Ref("legs", legs);
    f.Ref("catWings", catWings);
    f.Ref("catwaspBack", catwaspBack);
    f.Ref("catHorn", catHorn);
    f.Ref("catlegs", catlegs);
}

}  // namespace hl
