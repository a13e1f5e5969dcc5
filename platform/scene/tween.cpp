/*
 * Animates values over time: a tree of nodes does the work, handles change its settings, and a
 * runner advances it by the seconds passed to Step. The runner advances only top-level nodes; a
 * sequence places its children on a timeline and seeks them itself. Either way a node captures its
 * start values when first shown, turns its position into a loop and a progress, eases that and
 * writes the result. Timing settings must be made before a node starts, because starting freezes
 * them. Callbacks may kill tweens or make new ones in the middle of a step, so the code checks for
 * retirement after each call out.
 */
#include "platform/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace hl {

// ---------------------------------------------------------------------------------------------
// Easing curves (the usual Penner family).

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d; each
// later one is shifted to the middle of its stretch and lifted. The second runs from 1/d to 2/d
// around 1.5/d: at its edges 7.5625 * (0.5/2.75)^2 = 0.25, plus 0.75 gives 1.
float Bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine that dies away around 1. At t = 0 the sine is -1, which gives 0; at t = 1 about 0.0005 is
// left over, which EaseValue hides by returning exactly 1.
float Elastic(float t) {
    constexpr float c = 2 * kPi / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

float ElasticInOut(float t) {
    constexpr float c = 2 * kPi / 4.5f;
    const float s = std::sin((20 * t - 11.125f) * c);
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}

// Curves that ease out are the mirror images of those that ease in.
float Mirror(float (*in)(float), float t) { return 1 - in(1 - t); }
// Plays the curve at double speed to half height, then its mirror image. With Quad, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Expo(float t) { return std::pow(2.0f, 10 * t - 10); }
// Negative while t is below about 0.63, so a value eased with it first moves away from its target.
float Back(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float BackInOut(float t) { return ((kBackInOut + 1) * t - kBackInOut) * t * t; }
float ElasticIn(float t) { return Mirror(Elastic, t); }
float BounceIn(float t) { return Mirror(Bounce, t); }

}  // namespace

float EaseValue(Ease ease, float t) {
    // Exact ends, so that a finished tween lands on its end value whatever the curve.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Sine(t);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return Quad(t);
        case Ease::OutQuad: return Mirror(Quad, t);
        case Ease::InOutQuad: return InOut(Quad, t);
        case Ease::InCubic: return Cubic(t);
        case Ease::OutCubic: return Mirror(Cubic, t);
        case Ease::InOutCubic: return InOut(Cubic, t);
        case Ease::InQuart: return Quart(t);
        case Ease::OutQuart: return Mirror(Quart, t);
        case Ease::InOutQuart: return InOut(Quart, t);
        case Ease::InExpo: return Expo(t);
        case Ease::OutExpo: return Mirror(Expo, t);
        case Ease::InOutExpo: return InOut(Expo, t);
        case Ease::InBack: return Back(t);
        case Ease::OutBack: return Mirror(Back, t);
        case Ease::InOutBack: return InOut(BackInOut, t);
        case Ease::InElastic: return ElasticIn(t);
        case Ease::OutElastic: return Elastic(t);
        case Ease::InOutElastic: return ElasticInOut(t);
        case Ease::InBounce: return BounceIn(t);
        case Ease::OutBounce: return Bounce(t);
        case Ease::InOutBounce: return InOut(BounceIn, t);
    }
    // Reached only by a value that is none of the cases above; it plays as linear.
    return t;
}

// ---------------------------------------------------------------------------------------------
// The tween tree.

namespace detail {

// The part common to single tweens and sequences: settings, life cycle and loop arithmetic.
// Advance drives a top-level node by elapsed time, Seek places a nested one at a given time, and
// both go through StartIfNeeded and Render. Once retired, a node stays so.
class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Settings.
    float delay = 0;
    float duration = 0;  // of one loop; a sequence works its length out from its contents
    // Negative means endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    std::function<void()> onComplete, onUpdate;
    Ref<SceneObject> tie;  // the object whose end ends the tween
    // Tells a tween that never had a tie from one whose tie has turned null; only the latter is
    // over.
    bool tied = false;

    // State.
    TweenNode* owner = nullptr;  // the sequence it belongs to
    bool frozen = false;         // timing settings are fixed from now on
    bool begun = false;          // start values are captured
    bool retired = false;        // completed or killed
    double elapsed = 0;          // seconds of the runner's steps since it was made (top level only)

    bool Nested() const { return owner != nullptr; }
    virtual double LoopDuration() const { return duration; }
    // Inside a sequence an endless tween plays once.
    int EffectiveLoops() const { return loops < 0 && Nested() ? 1 : loops; }
    // Leaves the delay out. Three loops of 0.5 seconds give 1.5; a loop of no length gives 0 even
    // when endless, so such a tween completes on its first shown step.
    double FullDuration() const {
        const double d = LoopDuration();
        if (d <= 0) return 0;
        const int n = EffectiveLoops();
        return n < 0 ? std::numeric_limits<double>::infinity() : d * n;
    }
    virtual bool TargetLost() const { return tied && (!tie || tie->DestroyPending()); }
    // True once nothing more of this step should happen to it: it or an owning sequence was
    // killed or completed, perhaps by one of its own callbacks.
    bool Interrupted() const { return retired || (owner && owner->Interrupted()); }

    virtual void Freeze() { frozen = true; }
    virtual void Retire() { retired = true; }

    // A top-level tween: `dt` more seconds.
    void Advance(double dt) {
        if (retired) return;
        if (TargetLost()) return Retire();
        elapsed += dt;
        if (elapsed < delay) return;
        // Only now, with the delay over, are the start values captured, so a delayed tween sets
        // out from wherever its object is by then.
        StartIfNeeded();
        const double full = FullDuration();
        const bool done = elapsed >= delay + full;
        Render(done ? full : elapsed - delay, false);
        // Render and onUpdate can run outside code that kills this tween, hence the check before
        // each further call. On the last step onUpdate still comes before onComplete.
        if (!retired) Call(onUpdate);
        if (!retired && done) Finish();
    }

    // A tween inside a sequence: show it `local` seconds into its own timeline.
    void Seek(double local, bool silent) {
        StartIfNeeded();
        Render(local, silent);
        const bool atEnd = local >= FullDuration();
        // A silent seek shows the values but calls nothing. It still records whether the end was
        // reached, so that an end passed silently is not reported by a later seek that stays
        // there.
        if (silent || Interrupted()) {
            endReached_ = atEnd;
            return;
        }
        Call(onUpdate);
        if (Interrupted()) return;
        // onComplete is called on arriving at the end, not on each seek that stays there; moving
        // off the end arms it again.
        if (atEnd && !endReached_) {
            endReached_ = true;
            Call(onComplete);
        } else if (!atEnd) {
            endReached_ = false;
        }
    }

    void Kill(bool complete) {
        // A nested tween cannot be killed alone, since its sequence's timeline counts on it; it
        // ends with the sequence.
        if (retired || Nested()) return;
        // Without completion the value stays where it was last put and onComplete is not called.
        if (!complete) return Retire();
        JumpToEnd();
    }

protected:
    virtual void Begin() = 0;
    // Shows the tween `position` seconds after its start, 0..FullDuration().
    virtual void Render(double position, bool silent) = 0;

    struct LoopPoint {
        long long loop;
        double progress;  // 0..1 within the loop, in the loop's own direction
        double time;      // seconds into the loop, in the loop's own direction
    };
    // Splits a position into a loop and a place within it. With three loops of 2 seconds, position
    // 5 is loop 2 at 1 second, progress 0.5. Position 6 would be loop 3, which does not exist, so
    // it is reported as the end of loop 2. A loop of no length counts as finished.
    LoopPoint LoopAt(double position) const {
        const double d = LoopDuration();
        if (d <= 0) return {0, 1.0, 0.0};
        const double k = std::floor(position / d);
        const int n = EffectiveLoops();
        if (n > 0 && k >= n) return {n - 1, 1.0, d};
        // The clamp absorbs rounding in k * d, which could otherwise push progress slightly
        // outside 0..1.
        const double time = std::clamp(position - k * d, 0.0, d);
        return {static_cast<long long>(k), time / d, time};
    }
    bool Backwards(LoopPoint p) const { return loopType == LoopType::Yoyo && p.loop % 2 != 0; }
    // Progress along the forward direction: a yoyo plays every other loop backwards.
    double Directed(LoopPoint p) const { return Backwards(p) ? 1 - p.progress : p.progress; }

private:
    // Freezing comes before Begin and the first Render, so a sequence has its timeline laid out by
    // the time it is shown. The flag goes up first, so a start happens once.
    void StartIfNeeded() {
        if (begun) return;
        begun = true;
        Freeze();
        Begin();
    }

    // Kill(true): the end values at once, then OnComplete; nothing else is called, so this is
    // safe from inside the tween's own callbacks, which stop once it is retired.
    void JumpToEnd() {
        if (TargetLost()) return Retire();
        // An endless tween has no end to jump to, so it is cut off after the loop it is in: with
        // loops of 2 seconds and 5 seconds played, loop 2 is current, loops becomes 3 and the end
        // lies at 6 seconds.
        if (FullDuration() == std::numeric_limits<double>::infinity())
            loops = static_cast<int>(LoopAt(std::max(0.0, elapsed - delay)).loop + 1);
        StartIfNeeded();
        const double full = FullDuration();
        Render(full, true);
        elapsed = std::max(elapsed, delay + full);
        Finish();
    }

    // Retires before calling onComplete, so a Kill from inside the callback does nothing and
    // IsActive is already false there. The callback is moved out first, so that what it captured
    // is released when it returns. If the target was lost in the last update, the tween ends
    // without reporting completion.
    void Finish() {
        if (TargetLost()) return Retire();
        Retire();
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        if (fn) fn();
    }

    // A copy, so that a callback may replace itself.
    static void Call(const std::function<void()>& fn) {
        if (!fn) return;
        auto copy = fn;
        copy();
    }

    // Whether the last Seek left the tween at its end; top-level tweens do not use it.
    bool endReached_ = false;
};

namespace {

Vec2 Plus(Vec2 a, Vec2 b) { return a + b; }
Vec3 Plus(Vec3 a, Vec3 b) { return a + b; }
float Plus(float a, float b) { return a + b; }
Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Vec2 Minus(Vec2 a, Vec2 b) { return a - b; }
Vec3 Minus(Vec3 a, Vec3 b) { return a - b; }
float Minus(float a, float b) { return a - b; }
Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Vec2 Times(Vec2 a, float s) { return a * s; }
Vec3 Times(Vec3 a, float s) { return a * s; }
float Times(float a, float s) { return a * s; }
Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Brings a turn into -180..180: 350 becomes -10 and -190 becomes 170. fmod keeps the sign, which
// is why both sides are checked.
float ShortestTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

// A tween of one value: a property of a scene object, or any value through a setter.
template <class T>
class PropertyTween final : public TweenNode {
public:
    using Read = T (*)(const SceneObject&);
    using Write = void (*)(SceneObject&, T);

    // With a reader, Begin takes the start from the object and `from` serves only if the object is
    // gone. For a relative tween `to` is an offset.
    T from{}, to{};
    bool shortestTurn = false;  // rotations: each axis the short way round
    Ref<SceneObject> object;
    Read read = nullptr;
    Write write = nullptr;
    std::function<void(T)> setter;

    // A tween that writes to an object ends with that object even when SetTarget has tied it to a
    // different one.
    bool TargetLost() const override {
        return TweenNode::TargetLost() || (write && (!object || object->DestroyPending()));
    }

private:
    void Begin() override {
        start_ = from;
        if (read)
            if (SceneObject* o = object.get()) start_ = read(*o);
        // Relative to a start of 10, a `to` of 5 ends at 15.
        end_ = relative ? Plus(start_, to) : to;
        change_ = Minus(end_, start_);
        // Only the change is shortened; the end stays as asked. From 350 to 10 the change of -340
        // becomes 20, so the angle climbs through 360, and the last frame writes 10 instead of
        // 370.
        if constexpr (std::is_same_v<T, Vec3>)
            if (shortestTurn && !relative)
                change_ = {ShortestTurn(change_.x), ShortestTurn(change_.y), ShortestTurn(change_.z)};
    }

    void Render(double position, bool /*silent*/) override {
        const LoopPoint at = LoopAt(position);
        const float p = EaseValue(ease, static_cast<float>(Directed(at)));
        // Incremental loops carry on from where the previous one ended.
        const float laps = loopType == LoopType::Incremental ? static_cast<float>(at.loop) : 0.0f;
        const T first = laps == 0 ? start_ : Plus(start_, Times(change_, laps));
        const T last = laps == 0 ? end_ : Plus(end_, Times(change_, laps));
        // The exact ends are written as stored rather than computed, which avoids rounding and,
        // after a shortened turn, gives the requested angle.
        Put(p == 0 ? first : p == 1 ? last : Plus(first, Times(change_, p)));
    }

    void Put(T value) {
        if (write) {
            if (SceneObject* o = object.get()) write(*o, value);
        } else if (setter) {
            setter(value);
        }
    }

    T start_{}, end_{}, change_{};
};

// A timeline of tweens and callbacks.
class SequenceNode final : public TweenNode {
public:
    enum class Place { AtEnd, WithPrevious, At };
    // One entry as it was added: a tween, a callback, or neither for a plain pause. `at` counts
    // only with Place::At.
    struct Item {
        Place place = Place::AtEnd;
        double at = 0;
        std::shared_ptr<TweenNode> tween;
        std::function<void()> callback;
        double interval = 0;
    };

    // The base class defaults to OutQuad, which would bend the timeline and shift the start times
    // of everything on it.
    SequenceNode() { ease = Ease::Linear; }
    // A handle can keep a nested tween alive longer than its sequence, so the plain pointer back
    // to the owner must be cleared.
    ~SequenceNode() override {
        for (auto& item : items_)
            if (item.tween) item.tween->owner = nullptr;
    }

    // Takes only a tween that has no owner and has not played, not even part of its delay. The
    // walk up the owners also catches a cycle through several levels.
    bool Accepts(const TweenNode& t) const {
        if (frozen || retired || t.owner || t.retired || t.begun || t.elapsed > 0) return false;
        for (const TweenNode* n = this; n; n = n->owner)
            if (n == &t) return false;  // a sequence cannot contain itself
        return true;
    }

    // A refused tween is left alone and goes on playing by itself. An accepted one gets an owner,
    // after which the runner stops advancing it and this sequence's pointer keeps it alive.
    void Add(Item item) {
        if (frozen || retired) return;
        if (item.tween) {
            if (!Accepts(*item.tween)) return;
            item.tween->owner = this;
        }
        items_.push_back(std::move(item));
    }

    // Until it is frozen the length is worked out on each call, because the settings of the
    // children can still change.
    double LoopDuration() const override { return frozen ? length_ : Layout(nullptr); }

    // One lost target among the children ends the whole sequence, including a child that has
    // already finished playing.
    bool TargetLost() const override {
        if (TweenNode::TargetLost()) return true;
        for (const auto& item : items_)
            if (item.tween && item.tween->TargetLost()) return true;
        return false;
    }

    // The children freeze first, so that a nested sequence knows its length when Layout asks for
    // it. From here on Add refuses items, which keeps the slots' pointers into items_ valid.
    void Freeze() override {
        if (frozen) return;
        frozen = true;
        for (auto& item : items_)
            if (item.tween) item.tween->Freeze();
        length_ = Layout(&timeline_);
    }

    void Retire() override {
        retired = true;
        for (auto& item : items_)
            if (item.tween) item.tween->Retire();
    }

private:
    // An item's resolved place on the timeline. Its pointers are borrowed from items_, and either
    // the tween or the callback is set.
    struct Slot {
        double start = 0, end = 0, full = 0;
        TweenNode* tween = nullptr;
        const std::function<void()>* callback = nullptr;
        bool seen = false;  // shown at least once: its start values are captured
        double shown = 0;   // the local time it was last shown at
    };

    // Places the items on the timeline; returns its length.
    double Layout(std::vector<Slot>* out) const {
        double end = 0, previous = 0;
        for (const auto& item : items_) {
            double start = item.place == Place::AtEnd ? end : item.place == Place::WithPrevious ? previous : item.at;
            double full = item.interval;
            if (item.tween) {
                start += item.tween->delay;
                full = item.tween->FullDuration();
            }
            previous = start;
            end = std::max(end, start + full);
            // A pause gets no slot; it only moves `end`.
            if (out && (item.tween || item.callback))
                out->push_back({start, start + full, full, item.tween.get(), item.tween ? nullptr : &item.callback});
        }
        // Stable, so that items with the same start time are shown in the order they were added.
        if (out) std::stable_sort(out->begin(), out->end(), [](auto& a, auto& b) { return a.start < b.start; });
        return end;
    }

    void Begin() override {
        loop_ = 0;
        time_ = 0;
        fresh_ = true;
    }

    void Render(double position, bool silent) override {
        const LoopPoint at = LoopAt(position);
        // Loops are walked one by one, so a long step skips no callbacks. With a restarting loop
        // of 1 second, going from 0 to 2.3 plays to 1, rewinds, plays to 1, rewinds and plays to
        // 0.3. A yoyo needs no rewind, as its next loop begins at the edge where the last one
        // ended.
        while (loop_ < at.loop) {
            MoveTo(LoopEdge(loop_, true), silent);
            if (Interrupted()) return;
            ++loop_;
            if (loopType != LoopType::Yoyo) Rewind();
        }
        while (loop_ > at.loop) {  // only inside a yoyo sequence that plays backwards
            MoveTo(LoopEdge(loop_, false), silent);
            if (Interrupted()) return;
            --loop_;
            if (loopType != LoopType::Yoyo) MoveTo(length_, true);
        }
        // Linear keeps the timeline in seconds, so that items land on their exact start times.
        const double forwardTime = Backwards(at) ? length_ - at.time : at.time;
        MoveTo(ease == Ease::Linear ? forwardTime
                                    : static_cast<double>(EaseValue(ease, static_cast<float>(Directed(at)))) * length_,
               silent);
    }

    // Loop 1 of a yoyo starts at length_ and ends at 0.
    double LoopEdge(long long loop, bool end) const {
        const bool backwards = loopType == LoopType::Yoyo && loop % 2 != 0;
        return end != backwards ? length_ : 0;
    }

    // Moves the timeline from where it stands to `to`, showing every tween on the way in time
    // order and calling the callbacks passed.
    void MoveTo(double to, bool silent) {
        const double from = time_;
        const bool forward = to >= from;
        const size_t n = timeline_.size();
        for (size_t i = 0; i < n; ++i) {
            // Going backwards the slots are visited in reverse, so callbacks also fire in the
            // order they are met.
            Slot& s = timeline_[forward ? i : n - 1 - i];
            if (!Visit(s, from, to, forward, silent)) return;
        }
        time_ = to;
        fresh_ = false;
    }

    // Returns false when the sequence was interrupted.
    bool Visit(Slot& s, double from, double to, bool forward, bool silent) {
        if (s.callback) {
            if (silent) return true;
            // The starting point is left out and the destination included, so a callback at 0.5
            // fires on a move from 0 to 0.5 but not again on the move from 0.5 to 1. A fresh loop
            // includes its starting point, or callbacks at 0 would never fire.
            const bool passed = forward ? (s.start > from || (fresh_ && s.start >= from)) && s.start <= to
                                        : s.start < from && s.start >= to;
            if (passed && *s.callback) (*s.callback)();
            return !Interrupted();
        }
        // A tween not yet reached is left untouched: seeking it now would capture its start values
        // before earlier tweens have finished with the property.
        if (!s.seen && to < s.start) return true;
        const double local = to >= s.end ? s.full : to <= s.start ? 0 : to - s.start;
        // A tween resting at its start or end is not written again, so it does not overwrite a
        // later tween of the same property.
        if (s.seen && local == s.shown) return true;
        s.seen = true;
        s.shown = local;
        s.tween->Seek(local, silent);
        return !Interrupted();
    }

    // A new loop of a restarting sequence: every tween back to its start, latest first.
    void Rewind() {
        // If A moves a property from 0 to 5 and then B from 5 to 9, B writes 5 first and A writes
        // 0 last, which is where the new loop must start.
        for (size_t i = timeline_.size(); i-- > 0;) {
            Slot& s = timeline_[i];
            if (!s.tween || !s.seen || s.shown == 0) continue;
            s.shown = 0;
            s.tween->Seek(0, true);
        }
        time_ = 0;
        fresh_ = true;
    }

    std::vector<Item> items_;
    std::vector<Slot> timeline_;
    double length_ = 0;
    double time_ = 0;     // position on the timeline within the current loop
    long long loop_ = 0;
    bool fresh_ = true;   // the loop has just begun: callbacks at time 0 are still due
};

}  // namespace detail

using detail::PropertyTween;
using detail::SequenceNode;

// ---------------------------------------------------------------------------------------------
// Handles.

bool TweenHandle::IsActive() const { return node_ && !node_->retired; }

void TweenHandle::Kill(bool complete) {
    if (node_) node_->Kill(complete);
}

// The delay is not included. An endless top-level tween whose loop has a length gives infinity
// with includeLoops.
float TweenHandle::Duration(bool includeLoops) const {
    if (!node_) return 0;
    return static_cast<float>(includeLoops ? node_->FullDuration() : node_->LoopDuration());
}

template <class Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    // Ignored once the tween is frozen, as its place in time is then fixed.
    if (node_ && !node_->frozen) node_->delay = std::max(0.0f, seconds);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease) {
    // Accepted while playing too; the next render uses the new curve, so the value can jump.
    if (node_) node_->ease = ease;
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int count, LoopType type) {
    if (node_ && !node_->frozen) {
        // Negative counts become -1 for endless, and 0 becomes a single loop.
        node_->loops = count < 0 ? -1 : std::max(1, count);
        node_->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> fn) {
    if (node_) node_->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::OnUpdate(std::function<void()> fn) {
    if (node_) node_->onUpdate = std::move(fn);
    return self();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(SceneObject& target) {
    // Replaces the earlier tie, and with it the object by which KillAll finds the tween.
    if (node_) {
        node_->tie = &target;
        node_->tied = true;
    }
    return self();
}

// The setters are defined here and not in the header, so each handle type that uses them has to be
// instantiated here.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

Tween& Tween::SetDuration(float seconds) {
    if (node_ && !node_->frozen) node_->duration = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Open for longer than the timing settings: a nested tween is frozen when its sequence starts
    // but begins only when the timeline reaches it.
    if (node_ && !node_->begun) node_->relative = relative;
    return *this;
}

namespace {
SequenceNode::Item TweenItem(SequenceNode::Place place, double at, std::shared_ptr<detail::TweenNode> tween) {
    SequenceNode::Item item;
    item.place = place;
    item.at = std::max(0.0, at);
    item.tween = std::move(tween);
    return item;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    // The cast relies on a Sequence handle holding a SequenceNode, which is what NewSequence puts
    // in it.
    if (node_ && tween.node_)
        static_cast<SequenceNode&>(*node_).Add(TweenItem(SequenceNode::Place::AtEnd, 0, tween.node_));
    return *this;
}

// Starts with the item added last, whatever its kind: after AppendInterval the tween starts
// together with the pause, not after it.
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (node_ && tween.node_)
        static_cast<SequenceNode&>(*node_).Add(TweenItem(SequenceNode::Place::WithPrevious, 0, tween.node_));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    if (node_ && tween.node_)
        static_cast<SequenceNode&>(*node_).Add(TweenItem(SequenceNode::Place::At, atSeconds, tween.node_));
    return *this;
}

// At the end of a sequence the pause still counts towards its length, so it also separates loops.
Sequence& Sequence::AppendInterval(float seconds) {
    if (node_) {
        SequenceNode::Item item;
        item.interval = std::max(0.0f, seconds);
        static_cast<SequenceNode&>(*node_).Add(std::move(item));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (node_ && fn) {
        SequenceNode::Item item;
        item.callback = std::move(fn);
        static_cast<SequenceNode&>(*node_).Add(std::move(item));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (node_ && fn) {
        SequenceNode::Item item;
        item.place = SequenceNode::Place::At;
        item.at = std::max(0.0f, atSeconds);
        item.callback = std::move(fn);
        static_cast<SequenceNode&>(*node_).Add(std::move(item));
    }
    return *this;
}

// ---------------------------------------------------------------------------------------------
// The runner.

namespace {

template <class T>
std::shared_ptr<PropertyTween<T>> OnObject(SceneObject& target, T to, float duration,
                                           typename PropertyTween<T>::Read read,
                                           typename PropertyTween<T>::Write write) {
    auto node = std::make_shared<PropertyTween<T>>();
    node->to = to;
    node->duration = std::max(0.0f, duration);
    // The object is both what is written to and the tie, so KillAll finds the tween by it.
    node->object = &target;
    node->tie = &target;
    node->tied = true;
    node->read = read;
    node->write = write;
    return node;
}

// Has no object and no tie, so the tween plays until it completes or is killed, unless SetTarget
// ties it to something.
template <class T>
std::shared_ptr<PropertyTween<T>> OfValue(T from, T to, float duration, std::function<void(T)> setter) {
    auto node = std::make_shared<PropertyTween<T>>();
    node->from = from;
    node->to = to;
    node->duration = std::max(0.0f, duration);
    node->setter = std::move(setter);
    return node;
}

}  // namespace

TweenRunner::TweenRunner() = default;

// Retires what is left, so that handles which outlive the runner report inactive.
TweenRunner::~TweenRunner() { Clear(); }

void TweenRunner::Track(std::shared_ptr<detail::TweenNode> node) {
    (stepping_ ? madeDuringStep_ : running_).push_back(std::move(node));
}

Tween TweenRunner::Move(SceneObject& target, Vec3 worldPosition, float duration) {
    auto node = OnObject<Vec3>(
        target, worldPosition, duration, [](const SceneObject& o) { return o.WorldPosition(); },
        [](SceneObject& o, Vec3 v) { o.SetWorldPosition(v); });
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::LocalMove(SceneObject& target, Vec3 localPosition, float duration) {
    auto node = OnObject<Vec3>(
        target, localPosition, duration, [](const SceneObject& o) { return o.transform.localPosition; },
        [](SceneObject& o, Vec3 v) { o.transform.localPosition = v; });
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::AnchoredMove(SceneObject& target, Vec2 anchoredPosition, float duration) {
    auto node = OnObject<Vec2>(
        target, anchoredPosition, duration, [](const SceneObject& o) { return o.AnchoredPosition(); },
        [](SceneObject& o, Vec2 v) { o.SetAnchoredPosition(v); });
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::Rotate(SceneObject& target, Vec3 localEulerDegrees, float duration, RotateMode mode) {
    auto node = OnObject<Vec3>(
        target, localEulerDegrees, duration, [](const SceneObject& o) { return o.transform.localEulerAngles; },
        [](SceneObject& o, Vec3 v) { o.transform.localEulerAngles = v; });
    // In other modes the plain difference is used: 350 to 10 turns back through 340 degrees.
    node->shortestTurn = mode == RotateMode::Shortest;
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::Scale(SceneObject& target, Vec3 localScale, float duration) {
    auto node = OnObject<Vec3>(
        target, localScale, duration, [](const SceneObject& o) { return o.transform.localScale; },
        [](SceneObject& o, Vec3 v) { o.transform.localScale = v; });
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::Scale(SceneObject& target, float uniformScale, float duration) {
    return Scale(target, Vec3{uniformScale, uniformScale, uniformScale}, duration);
}

Tween TweenRunner::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto node = OfValue(from, to, duration, std::move(setter));
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
    auto node = OfValue(from, to, duration, std::move(setter));
    Track(node);
    return Tween(std::move(node));
}

Tween TweenRunner::Value(Color from, Color to, float duration, std::function<void(Color)> setter) {
    auto node = OfValue(from, to, duration, std::move(setter));
    Track(node);
    return Tween(std::move(node));
}

// Tracked at once, so it plays without a start call. Items must be added before it starts, since
// starting freezes it; an empty one without a delay completes on its first step.
Sequence TweenRunner::NewSequence() {
    auto node = std::make_shared<SequenceNode>();
    Track(node);
    return Sequence(std::move(node));
}

void TweenRunner::Step(float dt) {
    // A callback that calls Step again is ignored, so no tween is advanced inside another's
    // update.
    if (stepping_) return;
    stepping_ = true;
    // By index: callbacks may clear the list; tweens they make wait in madeDuringStep_.
    for (size_t i = 0; i < running_.size(); ++i) {
        // This copy keeps the node alive while it runs, even if its own callback clears the list.
        std::shared_ptr<detail::TweenNode> node = running_[i];
        if (!node->Nested()) node->Advance(dt);
    }
    stepping_ = false;
    // Nested tweens leave the list too, as their sequence now holds and drives them.
    auto finished = [](const auto& node) { return node->retired || node->Nested(); };
    std::erase_if(running_, finished);
    std::erase_if(madeDuringStep_, finished);
    running_.insert(running_.end(), madeDuringStep_.begin(), madeDuringStep_.end());
    madeDuringStep_.clear();
}

// Gathers the matches before killing, because completing a tween runs callbacks that may change
// both lists. Nested tweens are passed over, and a sequence matches only if it is itself tied to
// the target.
int TweenRunner::KillAll(SceneObject& target, bool complete) {
    std::vector<std::shared_ptr<detail::TweenNode>> hits;
    for (const auto* list : {&running_, &madeDuringStep_})
        for (const auto& node : *list)
            if (!node->retired && !node->Nested() && node->tie.get() == &target) hits.push_back(node);
    for (const auto& node : hits) node->Kill(complete);
    return static_cast<int>(hits.size());
}

// Ends everything where it stands, without onComplete. Called from a callback, it empties the list
// that Step is walking, so that loop stops after the current tween.
void TweenRunner::Clear() {
    auto all = std::move(running_);
    running_.clear();
    all.insert(all.end(), madeDuringStep_.begin(), madeDuringStep_.end());
    madeDuringStep_.clear();
    for (const auto& node : all) node->Retire();
}

// Skips entries that are retired or nested but stay listed until the next Step removes them.
size_t TweenRunner::Count() const {
    size_t n = 0;
    for (const auto* list : {&running_, &madeDuringStep_})
        for (const auto& node : *list)
            if (!node->retired && !node->Nested()) ++n;
    return n;
}

}  // namespace hl
