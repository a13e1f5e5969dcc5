// Value animations ("tweens") and sequences of them, advanced once per frame by the engine.
//
//   eng.Tweens().Move(icon, target.WorldPosition(), 0.51f).SetDelay(i * 0.1f)
//       .OnComplete([&] { icon.Destroy(); });
//
//   auto seq = eng.Tweens().NewSequence();
//   seq.Append(eng.Tweens().Move(panel, open, 0.25f))
//      .Join(eng.Tweens().Scale(panel, 1.1f, 0.25f))
//      .AppendInterval(1.0f)
//      .AppendCallback([&] { panel.SetActive(false); });
//
// A tween captures its start value when it actually starts (after its delay), so it animates from
// wherever the object is by then. A tween on a scene object ends silently, without callbacks, once
// that object is destroyed or waiting to be destroyed; a sequence ends silently as soon as one of
// its tweens has lost its object, because its callbacks usually touch the same objects.
//
// Timing: a tween made before the runner's step is first advanced by that step; one made during
// the step (from a callback) by the next one. Once the time since creation reaches
// delay + duration x loops, the target holds exactly the end value and OnComplete runs, in that
// same step. Settings that change the timing (delay, duration, loops, the contents of a sequence)
// are ignored once the tween has started.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/math.h"

namespace hl {

class SceneObject;

// Easing curves: progress 0..1 in, eased progress out (0 at 0 and exactly 1 at 1).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
float EaseValue(Ease ease, float t);

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards (two loops: there and back)
    Incremental,  // every loop continues from where the last ended (sequences: as Restart)
};

enum class RotateMode {
    Shortest,  // each Euler axis takes the short way round: 350 -> 10 turns +20
    FullTurn,  // the plain difference of the angles: 0 -> 720 spins twice
};

namespace detail {
class TweenNode;
}

// The operations every tween and sequence handle shares. An empty handle does nothing.
class TweenHandle {
public:
    // Created and not yet completed or killed. A tween inside a sequence is active while its
    // sequence is.
    bool IsActive() const;
    // Stops the tween. With `complete`, its targets first jump to their end values and its own
    // OnComplete runs; callbacks inside a sequence are skipped then. A tween with endless loops
    // completes at the end of the loop it is in. Does nothing on a tween owned by a sequence.
    void Kill(bool complete = false);
    // Seconds of one loop, or of all loops (infinity for endless ones); a delay is not included.
    float Duration(bool includeLoops = true) const;

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    std::shared_ptr<detail::TweenNode> node_;
    friend class Sequence;
};

// The chainable settings; `Self` is the handle type they return.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    Self& SetDelay(float seconds);
    Self& SetEase(Ease ease);
    // `count` plays in all; -1 loops for ever (inside a sequence: once).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs once, when the last loop has finished.
    Self& OnComplete(std::function<void()> fn);
    // Runs after every step that changed the values.
    Self& OnUpdate(std::function<void()> fn);
    // Ties the tween to an object: it ends silently with it, and TweenRunner::KillAll finds it.
    // Tweens made on an object are tied to it already.
    Self& SetTarget(SceneObject& target);

protected:
    TweenSettings() = default;
    explicit TweenSettings(std::shared_ptr<detail::TweenNode> node) : TweenHandle(std::move(node)) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;
    Tween& SetDuration(float seconds);
    // The end value is taken as an offset from the start value (for rotations: the plain offset).
    Tween& SetRelative(bool relative = true);

private:
    friend class TweenRunner;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : TweenSettings(std::move(node)) {}
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens added to it are
// owned by it and no longer run on their own; tweens that already started, or that belong to a
// sequence, are not taken. Its default ease is Linear.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    // At the current end of the timeline (after the tween's delay, if it has one).
    Sequence& Append(const TweenHandle& tween);
    // At the start of the item added just before it, so the two run together.
    Sequence& Join(const TweenHandle& tween);
    // At `atSeconds` from the start of the timeline.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    friend class TweenRunner;
    explicit Sequence(std::shared_ptr<detail::TweenNode> node) : TweenSettings(std::move(node)) {}
};

// Owns the running tweens; the engine steps its one runner once per frame, after the routines.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Tween Move(SceneObject& target, Vec3 worldPosition, float duration);
    Tween LocalMove(SceneObject& target, Vec3 localPosition, float duration);
    Tween AnchoredMove(SceneObject& target, Vec2 anchoredPosition, float duration);
    Tween Rotate(SceneObject& target, Vec3 localEulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
    Tween Scale(SceneObject& target, Vec3 localScale, float duration);
    Tween Scale(SceneObject& target, float uniformScale, float duration);
    Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
    Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter);
    Sequence NewSequence();

    // Advances every running tween by `dt` seconds, in the order they were made.
    void Step(float dt);
    // Kills the running tweens tied to `target` (not the sequences that merely contain one);
    // returns how many.
    int KillAll(SceneObject& target, bool complete = false);
    // Kills everything at once, without callbacks.
    void Clear();
    // Running tweens and sequences (not counting those inside sequences).
    size_t Count() const;

private:
    void Track(std::shared_ptr<detail::TweenNode> node);

    std::vector<std::shared_ptr<detail::TweenNode>> running_;
    std::vector<std::shared_ptr<detail::TweenNode>> madeDuringStep_;
    bool stepping_ = false;
};

}  // namespace hl
