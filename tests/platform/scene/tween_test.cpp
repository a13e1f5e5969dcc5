/*
 * Steps a tween runner by hand with chosen frame times and compares what it writes with values
 * worked out beforehand. Tweens are made by the TweenRunner, shaped through chained setters and
 * moved on by Step, so a test controls how much time lies between two checks. World holds a scene,
 * one object and a runner; it serves as the base of the fixture, or as a local where each table
 * case needs a fresh one. The later tests cover sequences, kills and callbacks that change the
 * runner while it is stepping.
 */
#include "platform/scene/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace hl {
namespace {

// A scene with one object and a runner; tweens are stepped by hand.
struct World {
    Scene scene{"t", 0};
    // Initialised from scene, so it has to be declared after it. The runner comes last and is
    // therefore destroyed first, while the objects its tweens refer to still exist.
    SceneObject& a = scene.CreateRoot("A");
    TweenRunner tweens;

    void Steps(int count, float dt) {
        for (int i = 0; i < count; ++i) tweens.Step(dt);
    }
};

// Inheriting World lets a test name scene, a and tweens directly. Each test gets its own fixture
// object and so starts with an empty runner.
class TweenTest : public ::testing::Test, protected World {};

// Allows a few units of rounding on each axis. Tests that demand the exact end value compare with
// EXPECT_EQ instead.
void ExpectVec(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// --- easing -----------------------------------------------------------------------------------

constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InBack,     Ease::OutBack,      Ease::InOutBack,  Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtExactlyOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact on purpose. The bare exponential curve 2^(10(t-1)) gives 1/1024 at 0, not 0, and a
        // tween using it would jump on its first step.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);  // progress outside 0..1 is clamped
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownPointsOfTheCurves) {
    struct Point {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // OutBounce at 0.2 is 7.5625 * 0.04 = 0.3025. In and Out forms mirror each other: InBounce at
    // 0.5 is 1 - 0.765625 = 0.234375. The Back and Elastic rows show that a curve may leave the
    // range 0 to 1.
    const Point points[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},     {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InSine, 0.5f, 0.29289322f},   {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " at " << p.t);
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(EaseTest, CurvesWithoutOvershootNeverGoBackwards) {
    // Back, Elastic and Bounce are left out because they turn round on their way.
    const Ease monotone[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                             Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                             Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                             Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,   Ease::InOutExpo};
    for (Ease e : monotone) {
        SCOPED_TRACE(static_cast<int>(e));
        float previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(e, i / 1000.0f);
            // Fatal, so a curve that drops is reported at its first bad point instead of up to a
            // thousand times.
            ASSERT_GE(v, previous) << "at " << i / 1000.0f;
            previous = v;
        }
    }
}

// --- every kind of tween -------------------------------------------------------------------------

struct Probe {
    // Receives what the setters of value tweens are given, since those tweens have no scene object
    // to read back.
    float f = 0;
    Vec3 v;
    Color c;
};

TEST(TweenKinds, EachKindLandsExactlyOnItsEndValueOnTheStepThatPassesTheEnd) {
    // One row of the table: setUp places the object, make starts a tween of 0.5 s, and read
    // flattens the result into floats. That lets scalars, vectors and colours be compared with end
    // in the same way.
    struct Kind {
        const char* name;
        std::function<void(SceneObject&)> setUp;
        std::function<Tween(TweenRunner&, SceneObject&, Probe&)> make;
        std::function<std::vector<float>(const SceneObject&, const Probe&)> read;
        std::vector<float> end;
    };
    // Reads world space, as Move works there; the next one reads the local position. For a root
    // object the two agree.
    auto position = [](const SceneObject& o, const Probe&) {
        Vec3 p = o.WorldPosition();
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto local = [](const SceneObject& o, const Probe&) {
        Vec3 p = o.transform.localPosition;
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto euler = [](const SceneObject& o, const Probe&) {
        Vec3 p = o.transform.localEulerAngles;
        return std::vector<float>{p.x, p.y, p.z};
    };
    auto scale = [](const SceneObject& o, const Probe&) {
        Vec3 p = o.transform.localScale;
        return std::vector<float>{p.x, p.y, p.z};
    };
    // Returns a lambda that holds its own copy of p, because the parameter is gone by the time
    // setUp is called.
    auto startAt = [](Vec3 p) { return [p](SceneObject& o) { o.transform.localPosition = p; }; };
    const std::vector<Kind> kinds = {
        {"move", startAt({0.1f, 0.2f, 0.3f}),
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.Move(o, {0.7f, -1.3f, 2.9f}, 0.5f); }, position,
         {0.7f, -1.3f, 2.9f}},
        {"local move", startAt({0.1f, 0.2f, 0.3f}),
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.LocalMove(o, {-0.7f, 1.3f, 0.9f}, 0.5f); }, local,
         {-0.7f, 1.3f, 0.9f}},
        {"anchored move keeps z", startAt({5, 6, 7}),
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.AnchoredMove(o, {-3.3f, 8.8f}, 0.5f); }, local,
         {-3.3f, 8.8f, 7}},
        {"rotate", [](SceneObject& o) { o.transform.localEulerAngles = {10.1f, 20.2f, 30.3f}; },
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.Rotate(o, {40.7f, 50.3f, 60.1f}, 0.5f); }, euler,
         {40.7f, 50.3f, 60.1f}},
        {"rotate full turn", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject& o, Probe&) {
             // A full turn keeps the whole angle. The end must read 720.3, not the equivalent 0.3.
             return r.Rotate(o, {0, 0, 720.3f}, 0.5f, RotateMode::FullTurn);
         },
         euler, {0, 0, 720.3f}},
        {"scale", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.Scale(o, {0.3f, 2.2f, 1.7f}, 0.5f); }, scale,
         {0.3f, 2.2f, 1.7f}},
        {"uniform scale", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject& o, Probe&) { return r.Scale(o, 0.35f, 0.5f); }, scale,
         {0.35f, 0.35f, 0.35f}},
        {"float value", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject&, Probe& p) {
             // The setter keeps a reference to the probe, so the probe has to live as long as the
             // tween is stepped.
             return r.Value(1.1f, -4.7f, 0.5f, [&p](float v) { p.f = v; });
         },
         [](const SceneObject&, const Probe& p) { return std::vector<float>{p.f}; }, {-4.7f}},
        {"vector value", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject&, Probe& p) {
             return r.Value(Vec3{0.1f, 0.2f, 0.3f}, Vec3{3.3f, -2.1f, 0.7f}, 0.5f, [&p](Vec3 v) { p.v = v; });
         },
         [](const SceneObject&, const Probe& p) { return std::vector<float>{p.v.x, p.v.y, p.v.z}; },
         {3.3f, -2.1f, 0.7f}},
        {"colour value", [](SceneObject&) {},
         [](TweenRunner& r, SceneObject&, Probe& p) {
             return r.Value(Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{0.9f, 0.7f, 0.3f, 0.1f}, 0.5f,
                            [&p](Color c) { p.c = c; });
         },
         [](const SceneObject&, const Probe& p) { return std::vector<float>{p.c.r, p.c.g, p.c.b, p.c.a}; },
         {0.9f, 0.7f, 0.3f, 0.1f}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A fresh world for each kind, so the count of zero at the end speaks for this tween
        // alone.
        World w;
        Probe probe;
        kind.setUp(w.a);
        int completed = 0;
        Tween t = kind.make(w.tweens, w.a, probe).OnComplete([&] { ++completed; });
        w.Steps(7, 0.07f);  // 0.49 s of 0.5
        // Close to the end but not on it: at progress 0.98 the default curve gives 1 - 0.02 * 0.02
        // = 0.9996. A tween that finished a step early would be caught here.
        EXPECT_NE(kind.read(w.a, probe), kind.end);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completed, 0);
        w.tweens.Step(0.07f);  // overshoots the end: finishes in this step
        // Compared exactly. Working out start + (end - start) in floats can miss the end by a
        // rounding error, and such a miss would fail here.
        EXPECT_EQ(kind.read(w.a, probe), kind.end);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, 1);
        // Steps after the end must not call OnComplete again, and the finished tween must have
        // left the runner.
        w.Steps(3, 0.07f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(w.tweens.Count(), 0u);
    }
}

TEST_F(TweenTest, FinishesOnTheStepWhoseFrameTimesAddUpToTheDuration) {
    float value = 0;
    bool done = false;
    tweens.Value(0.0f, 0.3f, 0.5f, [&](float v) { value = v; }).OnComplete([&] { done = true; });
    // 29 steps make about 0.483 s. The next one brings the sum to 0.5 s, and it has to count as
    // the end even if thirty rounded additions of 1/60 fall slightly short.
    Steps(29, 1 / 60.0f);
    EXPECT_FALSE(done);
    EXPECT_LT(value, 0.3f);
    tweens.Step(1 / 60.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(value, 0.3f);
}

TEST_F(TweenTest, MoveWorksInWorldSpaceUnderAMovedParent) {
    SceneObject& child = a.CreateChild("child");
    a.transform.localPosition = {10, 0, 0};
    a.transform.localScale = {2, 2, 2};
    child.transform.localPosition = {1, 1, 0};  // world (12, 2, 0)
    // Half-way in world space lies between (12, 2) and (4, 4), which is (8, 3).
    tweens.Move(child, {4, 4, 0}, 1).SetEase(Ease::Linear);
    tweens.Step(0.5f);
    Vec3 mid = child.WorldPosition();
    EXPECT_NEAR(mid.x, 8, 1e-5);
    EXPECT_NEAR(mid.y, 3, 1e-5);
    tweens.Step(0.5f);
    EXPECT_NEAR(child.WorldPosition().x, 4, 1e-5);
    EXPECT_NEAR(child.WorldPosition().y, 4, 1e-5);
    // The end is converted back through the parent: x is (4 - 10) / 2 = -3 and y is 4 / 2 = 2.
    ExpectVec(child.transform.localPosition, {-3, 2, 0});
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0;
    tweens.Value(0.0f, 1.0f, 1, [&](float v) { value = v; });
    tweens.Step(0.25f);
    // OutQuad at 0.25 is 0.4375, well apart from the 0.25 that a linear default would give.
    EXPECT_FLOAT_EQ(value, EaseValue(Ease::OutQuad, 0.25f));
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    a.transform.localPosition = {2, 0, 0};
    // The end becomes (2 + 1, 0 + 1, 0). Without SetRelative the object would move to (1, 1, 0).
    tweens.LocalMove(a, {1, 1, 0}, 0.5f).SetRelative();
    tweens.Step(0.5f);
    ExpectVec(a.transform.localPosition, {3, 1, 0});
}

// --- delay and start values --------------------------------------------------------------------

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartIsTakenWhenItBegins) {
    int updates = 0, completed = 0;
    Tween t = tweens.LocalMove(a, {10, 0, 0}, 1)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.3f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completed; });
    // Still inside the delay: no update is reported and the object is not written, so others may
    // move it.
    tweens.Step(0.25f);
    EXPECT_EQ(updates, 0);
    ExpectVec(a.transform.localPosition, {0, 0, 0});
    a.transform.localPosition = {2, 0, 0};  // moved by someone else during the delay
    tweens.Step(0.25f);                     // 0.2 s past the delay
    EXPECT_EQ(updates, 1);
    // The start is read when the delay ends, so x runs from 2 to 10 and stands at 3.6 after 0.2 s.
    // A start taken when the tween was made would give 10 * 0.2 = 2.
    EXPECT_NEAR(a.transform.localPosition.x, 2 + 8 * 0.2f, 1e-5);
    // Delay and duration add up to 1.3 s. Five steps reach 1.25 s and the sixth goes past the end.
    Steps(3, 0.25f);  // 1.25 s of 1.3
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    tweens.Step(0.25f);
    EXPECT_EQ(completed, 1);
    ExpectVec(a.transform.localPosition, {10, 0, 0});
}

TEST(TweenZeroDuration, CompletesOnTheFirstStep) {
    // A step of 0 is included because progress worked out as elapsed over duration would then be 0
    // / 0.
    for (float dt : {0.0f, 0.001f, 1.0f}) {
        SCOPED_TRACE(dt);
        World w;
        int completed = 0;
        Tween t = w.tweens.LocalMove(w.a, {1, 2, 3}, 0).OnComplete([&] { ++completed; });
        w.tweens.Step(dt);
        ExpectVec(w.a.transform.localPosition, {1, 2, 3});
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, ZeroDurationWithADelayCompletesWhenTheDelayIsOver) {
    int completed = 0;
    tweens.LocalMove(a, {1, 2, 3}, 0).SetDelay(0.5f).OnComplete([&] { ++completed; });
    tweens.Step(0.4f);
    EXPECT_EQ(completed, 0);
    // This step ends just where the delay does. Reaching the end of the delay is enough; no
    // further step is needed.
    tweens.Step(0.1f);
    EXPECT_EQ(completed, 1);
    ExpectVec(a.transform.localPosition, {1, 2, 3});
}

// --- loops ---------------------------------------------------------------------------------------

TEST(TweenLoops, RestartYoyoAndIncrementalVisitTheRightValuesAndCompleteOnceAtTheEnd) {
    // A point to check within one run. Steps count from the start of the tween, not from the
    // sample before.
    struct Sample {
        int steps;  // of 0.25 s since the start
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        int stepsToEnd;
        float end;
    };
    // Loops last 1 s, or four steps. After five steps the tween is 0.25 into its second loop:
    // restart shows 2.5 again, yoyo shows 10 - 2.5 = 7.5, and incremental shows 10 + 2.5 = 12.5.
    // An even number of yoyo loops ends on the start value, an odd one on the end. A single yoyo
    // loop has no way back, so it ends on 10.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {{1, 2.5f}, {3, 7.5f}, {5, 2.5f}, {7, 7.5f}}, 8, 10},
        {"yoyo there and back", 2, LoopType::Yoyo, {{1, 2.5f}, {5, 7.5f}, {7, 2.5f}}, 8, 0},
        {"yoyo three times", 3, LoopType::Yoyo, {{5, 7.5f}, {9, 2.5f}, {11, 7.5f}}, 12, 10},
        {"incremental three times", 3, LoopType::Incremental, {{1, 2.5f}, {5, 12.5f}, {9, 22.5f}}, 12, 30},
        {"once", 1, LoopType::Yoyo, {{2, 5}}, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenRunner tweens;
        // Lies outside 0 to 10, so a setter that was not called cannot pass for a real value.
        float value = -1;
        int completed = 0;
        Tween t = tweens.Value(0.0f, 10.0f, 1, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completed; });
        // The total covers all loops, and each lasts 1 s here.
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
        int done = 0;
        for (const Sample& s : c.samples) {
            // Carries on from the steps already done for earlier samples, so the samples must be
            // in rising order.
            for (; done < s.steps; ++done) tweens.Step(0.25f);
            EXPECT_FLOAT_EQ(value, s.value) << "after " << s.steps << " steps";
        }
        // Stops one step short, so that completion is tied to the very last step.
        for (; done < c.stepsToEnd - 1; ++done) tweens.Step(0.25f);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(t.IsActive());
        tweens.Step(0.25f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
        for (int i = 0; i < 8; ++i) tweens.Step(0.25f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(value, c.end);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float value = -1;
    int completed = 0;
    Tween t = tweens.Value(0.0f, 10.0f, 1, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; });
    // Without an end the whole duration is infinite, while passing false asks for the length of a
    // single loop.
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(t.Duration(false), 1);
    Steps(41, 0.25f);  // 10.25 s: the eleventh loop, a forward one
    EXPECT_FLOAT_EQ(value, 2.5f);
    // This falls 0.25 into the twelfth loop, which runs backwards: 10 - 2.5 = 7.5.
    Steps(4, 0.25f);  // 11.25 s: backwards
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
}

// --- rotation ------------------------------------------------------------------------------------

TEST(TweenRotate, ShortestWayVersusFullTurn) {
    struct Case {
        const char* name;
        Vec3 from, to;
        RotateMode mode;
        Vec3 quarter, half;
    };
    // Shortest brings each axis difference into half a turn either way. From 350 to 10 it is +20
    // instead of -340, hence 355 and then 360. On the z axis, 90 to 300 is -150 instead of +210,
    // hence 52.5 and then 15. FullTurn takes the plain difference: 350 to 10 is -340, which gives
    // 265 after a quarter and 180 after half.
    const Case cases[] = {
        {"350 to 10 goes up through 360", {0, 0, 350}, {0, 0, 10}, RotateMode::Shortest, {0, 0, 355}, {0, 0, 360}},
        {"10 to 350 goes down through 0", {0, 0, 10}, {0, 0, 350}, RotateMode::Shortest, {0, 0, 5}, {0, 0, 0}},
        {"each axis on its own", {350, 0, 90}, {10, 90, 300}, RotateMode::Shortest, {355, 22.5f, 52.5f},
         {360, 45, 15}},
        {"0 to 720 the short way stays put", {0, 0, 0}, {0, 0, 720}, RotateMode::Shortest, {0, 0, 0}, {0, 0, 0}},
        {"0 to 720 as a full turn spins twice", {0, 0, 0}, {0, 0, 720}, RotateMode::FullTurn, {0, 0, 180},
         {0, 0, 360}},
        {"350 to 10 as a full turn goes the long way", {0, 0, 350}, {0, 0, 10}, RotateMode::FullTurn,
         {0, 0, 265}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.a.transform.localEulerAngles = c.from;
        w.tweens.Rotate(w.a, c.to, 1, c.mode).SetEase(Ease::Linear);
        w.tweens.Step(0.25f);
        ExpectVec(w.a.transform.localEulerAngles, c.quarter);
        w.tweens.Step(0.25f);
        ExpectVec(w.a.transform.localEulerAngles, c.half);
        w.tweens.Step(0.5f);
        // The last step writes the angle as it was asked for. On the short way from 350 to 10 the
        // angles climb past 360, but the result reads 10, not 370.
        EXPECT_EQ(w.a.transform.localEulerAngles, c.to);
    }
}

// --- targets that go away --------------------------------------------------------------------------

TEST(TweenTargetGone, TweenEndsSilentlyWhenItsObjectIsDestroyed) {
    struct Case {
        const char* name;
        std::function<void(World&)> destroy;
    };
    // Receives the object taken out of the scene, so that the third case can free it at once
    // without the scene's own destroy step.
    std::unique_ptr<SceneObject> detached;
    const Case cases[] = {
        {"destroyed at the end of the frame", [](World& w) { w.a.Destroy(); w.scene.FlushDestroyed(); }},
        {"waiting to be destroyed", [](World& w) { w.a.Destroy(); }},
        {"freed outright", [&](World& w) { detached = w.scene.DetachRoot(w.a); detached.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        int updates = 0, completed = 0;
        Tween t = w.tweens.LocalMove(w.a, {10, 0, 0}, 1)
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completed; });
        // Its delay of 5 s is not over when the test ends. It must go because its target is gone,
        // although it has not begun yet.
        Tween delayed = w.tweens.Scale(w.a, 2, 1).SetDelay(5).OnComplete([&] { ++completed; });
        w.tweens.Step(0.25f);
        ASSERT_EQ(updates, 1);
        // From here on w.a may refer to a freed object, so the checks below look at counters and
        // handles only.
        c.destroy(w);
        // Another 2 s, enough for the first tween to have completed if it were still running.
        w.Steps(8, 0.25f);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(delayed.IsActive());
        EXPECT_EQ(w.tweens.Count(), 0u);
    }
}

TEST_F(TweenTest, PendingDestroyStopsTheTweenBeforeItWritesAgain) {
    tweens.LocalMove(a, {10, 0, 0}, 1).SetEase(Ease::Linear);
    tweens.Step(0.25f);
    a.Destroy();
    // The object is marked but still exists, as nothing has flushed it. Another write would move x
    // from 2.5 to 5.
    tweens.Step(0.25f);
    ExpectVec(a.transform.localPosition, {2.5f, 0, 0});
}

TEST_F(TweenTest, ValueTweenTiedToAnObjectEndsWithIt) {
    float value = 0;
    int completed = 0;
    // A value tween writes through its setter and knows no object, so SetTarget is what ties its
    // life to one.
    Tween t = tweens.Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetTarget(a).OnComplete([&] {
        ++completed;
    });
    tweens.Step(0.25f);
    const float before = value;
    a.Destroy();
    scene.FlushDestroyed();
    Steps(8, 0.25f);
    EXPECT_EQ(value, before);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SequenceEndsSilentlyWhenOneOfItsObjectsIsDestroyed) {
    // A second target that stays alive, to show that losing one object ends the whole sequence and
    // not just the tween on it.
    SceneObject& b = scene.CreateRoot("B");
    int calls = 0;
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.LocalMove(a, {1, 0, 0}, 1))
        .Join(tweens.LocalMove(b, {0, 1, 0}, 2).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .OnComplete([&] { ++calls; });
    tweens.Step(0.5f);
    a.Destroy();
    scene.FlushDestroyed();
    // Runs 5 s more, well past the 2 s length. Both the callback and OnComplete raise calls, so 0
    // rules out either of them.
    Steps(10, 0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
    ExpectVec(b.transform.localPosition, {0, 0.25f, 0});  // b stopped with the sequence
}

// --- sequences -------------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbackOnItsTimeline) {
    float va = -1, vb = -1, vc = -1, vd = -1;
    int callbacks = 0, completed = 0;
    // Linear and from 0 to 1, so each value in the table is simply the time since that tween began
    // over its duration.
    auto linear = [&](float& out, float duration) {
        return tweens.Value(0.0f, 1.0f, duration, [&out](float v) { out = v; }).SetEase(Ease::Linear);
    };
    Sequence seq = tweens.NewSequence();
    // Append places at the current end, Join beside the tween appended last, and Insert at a given
    // time. The delay of the third tween belongs to its slot, so it moves both its start and the
    // end of the sequence.
    seq.Append(linear(va, 1))                  // 0 .. 1
        .Join(linear(vb, 0.5f))                // 0 .. 0.5
        .AppendInterval(0.5f)                  // 1 .. 1.5
        .AppendCallback([&] { ++callbacks; })  // 1.5
        .Append(linear(vc, 1).SetDelay(0.25f))  // 1.75 .. 2.75
        .Insert(0.5f, linear(vd, 0.5f))         // 0.5 .. 1
        .OnComplete([&] { ++completed; });
    // 1 + 0.5 + 0.25 + 1. The inserted tween ends at 1 s, inside that span, and adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.75f);
    EXPECT_EQ(tweens.Count(), 1u);  // the tweens in it do not run on their own

    struct Row {
        float a, b, c, d;
        int callbacks, completed;
    };
    // -1 means the setter has not been called yet. A tween writes its start value in the step that
    // reaches its beginning: vd turns 0 at 0.50 and vc turns 0 at 1.75. The last row lies past the
    // end and shows that nothing changes any more.
    const Row rows[] = {
        /* 0.25 */ {0.25f, 0.5f, -1, -1, 0, 0},
        /* 0.50 */ {0.5f, 1, -1, 0, 0, 0},
        /* 0.75 */ {0.75f, 1, -1, 0.5f, 0, 0},
        /* 1.00 */ {1, 1, -1, 1, 0, 0},
        /* 1.25 */ {1, 1, -1, 1, 0, 0},
        /* 1.50 */ {1, 1, -1, 1, 1, 0},
        /* 1.75 */ {1, 1, 0, 1, 1, 0},
        /* 2.00 */ {1, 1, 0.25f, 1, 1, 0},
        /* 2.25 */ {1, 1, 0.5f, 1, 1, 0},
        /* 2.50 */ {1, 1, 0.75f, 1, 1, 0},
        /* 2.75 */ {1, 1, 1, 1, 1, 1},
        /* 3.00 */ {1, 1, 1, 1, 1, 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "at " << 0.25f * (i + 1) << " s");
        tweens.Step(0.25f);
        EXPECT_FLOAT_EQ(va, rows[i].a);
        EXPECT_FLOAT_EQ(vb, rows[i].b);
        EXPECT_FLOAT_EQ(vc, rows[i].c);
        EXPECT_FLOAT_EQ(vd, rows[i].d);
        EXPECT_EQ(callbacks, rows[i].callbacks);
        EXPECT_EQ(completed, rows[i].completed);
    }
    EXPECT_EQ(vc, 1.0f);  // exactly
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, EachTweenOfASequenceStartsFromWhereTheObjectIsWhenItsTurnComes) {
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.LocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(tweens.LocalMove(a, {1, 1, 0}, 1).SetEase(Ease::Linear))
        .Join(tweens.Scale(a, 3, 1).SetEase(Ease::Linear));
    tweens.Step(0.5f);
    ExpectVec(a.transform.localPosition, {0.5f, 0, 0});
    // The scale tween is joined to the second move, so it has not touched the object yet.
    ExpectVec(a.transform.localScale, {1, 1, 1});
    // Goes from 0.5 s to 1.5 s across the border between the moves. The first move must land on
    // (1, 0, 0) before the second reads its start; half-way through that one y is 0.5 and the
    // scale is 2, between 1 and 3.
    tweens.Step(1);
    ExpectVec(a.transform.localPosition, {1, 0.5f, 0});
    ExpectVec(a.transform.localScale, {2, 2, 2});
    tweens.Step(0.5f);
    EXPECT_EQ(a.transform.localPosition, (Vec3{1, 1, 0}));
    EXPECT_EQ(a.transform.localScale, (Vec3{3, 3, 3}));
}

TEST_F(TweenTest, SequenceDelayAndNestedTweenCompletion) {
    int childDone = 0, seqDone = 0;
    float value = -1;
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++childDone; }))
        .AppendInterval(1)
        .SetDelay(1)
        .OnComplete([&] { ++seqDone; });
    // Still within the sequence's delay of 1 s, so the tween inside has written nothing.
    tweens.Step(0.75f);
    EXPECT_EQ(value, -1);
    tweens.Step(0.75f);  // 0.5 s into the sequence
    EXPECT_EQ(value, 1);
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(seqDone, 0);
    // 1 s into the sequence. The tween ended at 0.5 s, but the interval lasts until 1.5 s and
    // holds completion back.
    tweens.Step(0.5f);
    EXPECT_EQ(seqDone, 0);
    tweens.Step(0.5f);
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(childDone, 1);
}

TEST_F(TweenTest, SequenceInsideASequence) {
    float x = -1, y = -1;
    Sequence inner = tweens.NewSequence();
    inner.Append(tweens.Value(0.0f, 1.0f, 1, [&](float v) { x = v; }).SetEase(Ease::Linear));
    Sequence outer = tweens.NewSequence();
    outer.AppendInterval(0.5f)
        .Append(inner)
        .Append(tweens.Value(0.0f, 1.0f, 1, [&](float v) { y = v; }).SetEase(Ease::Linear));
    // 0.5 s of interval, 1 s of the inner sequence and 1 s of the last tween. The inner one then
    // covers 0.5 to 1.5 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    // Appending takes the inner sequence off the runner's own list, so it is not stepped twice.
    EXPECT_EQ(tweens.Count(), 1u);
    tweens.Step(1);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(y, -1);
    // At 2 s the inner sequence is over and the last tween, which began at 1.5 s, is half done.
    tweens.Step(1);
    EXPECT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 0.5f);
    tweens.Step(0.5f);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST(SequenceLoops, RestartRewindsAndYoyoPlaysBack) {
    struct Case {
        const char* name;
        LoopType type;
        float at1_75;  // value 1.75 s in (the second loop)
        float end;
        int atStart, atMiddle, atEnd;  // calls of the callbacks at 0, 0.5 and 1 s
    };
    // At 1.75 s the second loop is 0.75 along: restart shows 0.75, yoyo 1 - 0.75 = 0.25. The
    // callback at 1 s sits on the turning point, so yoyo calls it once, while restart passes it in
    // both loops. The one at 0 s is called twice either way, since yoyo comes back to it at the
    // end.
    const Case cases[] = {
        {"restart", LoopType::Restart, 0.75f, 1, 2, 2, 2},
        {"yoyo", LoopType::Yoyo, 0.25f, 0, 2, 2, 1},  // the way back passes 0.5 and ends on 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenRunner tweens;
        float value = -1;
        int atStart = 0, atMiddle = 0, atEnd = 0, completed = 0;
        Sequence seq = tweens.NewSequence();
        seq.Append(tweens.Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetEase(Ease::Linear))
            .AppendCallback([&] { ++atEnd; })
            .InsertCallback(0.5f, [&] { ++atMiddle; })
            .InsertCallback(0, [&] { ++atStart; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completed; });
        tweens.Step(0.25f);
        // A callback at time 0 waits for the first step; adding it to the sequence does not call
        // it.
        EXPECT_EQ(atStart, 1);
        // Crosses 0.5 s in the first loop, then the loop border, then the middle of the second
        // loop, all in one step.
        tweens.Step(1.5f);
        EXPECT_FLOAT_EQ(value, c.at1_75);
        EXPECT_EQ(atMiddle, 2);  // once in each loop, although one step spans both
        // Two eighths bring the time from 1.75 s to exactly 2 s, the end of the second loop.
        for (int i = 0; i < 2; ++i) tweens.Step(0.125f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(atStart, c.atStart);
        EXPECT_EQ(atMiddle, c.atMiddle);
        EXPECT_EQ(atEnd, c.atEnd);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenTest, RestartingSequencePutsItsObjectBackAtTheFirstStart) {
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.LocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(tweens.LocalMove(a, {1, 1, 0}, 1).SetEase(Ease::Linear))
        .SetLoops(2);
    tweens.Step(2.5f);  // half-way through the first move of the second loop
    // The second loop starts from the position recorded in the first one, (0, 0, 0). If the move
    // read its start again it would begin at (1, 1, 0), and half-way the object would be at (1,
    // 0.5, 0).
    ExpectVec(a.transform.localPosition, {0.5f, 0, 0});
    tweens.Step(1.5f);
    EXPECT_EQ(a.transform.localPosition, (Vec3{1, 1, 0}));
}

TEST_F(TweenTest, SequenceTakesOnlyFreshTweens) {
    float value = 0;
    Tween running = tweens.Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    tweens.Step(0.25f);
    Sequence first = tweens.NewSequence();
    first.Append(running);  // already started: keeps running on its own
    // The refused tween adds no time to the sequence.
    EXPECT_EQ(first.Duration(), 0);

    Tween fresh = tweens.LocalMove(a, {1, 0, 0}, 2);
    first.Append(fresh);
    Sequence second = tweens.NewSequence();
    second.Append(fresh);  // belongs to the first already
    // The sequence would otherwise contain itself, and its length would have no end.
    second.Append(second);  // cannot hold itself
    first.Append(first);
    EXPECT_FLOAT_EQ(first.Duration(), 2);
    EXPECT_EQ(second.Duration(), 0);

    tweens.Step(0.25f);
    // The running tween went from 0.25 to 0.5 in this step. It was moved on once, by the runner,
    // and not a second time through the sequence.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

// --- kill --------------------------------------------------------------------------------------

TEST(TweenKill, WithoutCompleteStopsWhereItIsWithCompleteJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        World w;
        int completed = 0;
        Tween t = w.tweens.LocalMove(w.a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        // 0.5 s of a linear second, so the object stands at 5 when the kill comes.
        w.Steps(2, 0.25f);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        // A plain kill skips OnComplete, a completing one calls it before Kill returns.
        EXPECT_EQ(completed, complete ? 1 : 0);
        ExpectVec(w.a.transform.localPosition, {complete ? 10.0f : 5.0f, 0, 0});
        w.Steps(4, 0.25f);
        ExpectVec(w.a.transform.localPosition, {complete ? 10.0f : 5.0f, 0, 0});
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_EQ(w.tweens.Count(), 0u);
        t.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, CompletingDuringTheDelayStillLandsOnTheEnd) {
    int completed = 0;
    Tween t = tweens.Scale(a, {2, 3, 4}, 1).SetDelay(3).OnComplete([&] { ++completed; });
    tweens.Step(0.5f);
    // The tween has not begun, so no start value has been taken. Completing it must still write
    // the end.
    t.Kill(true);
    EXPECT_EQ(a.transform.localScale, (Vec3{2, 3, 4}));
    EXPECT_EQ(completed, 1);
}

TEST(TweenKill, CompletingEndlessLoopsEndsTheCurrentLoop) {
    struct Case {
        LoopType type;
        float elapsed;
        float end;
    };
    // Endless loops have no last one, so the end is that of the loop in progress. Incremental at
    // 2.5 s is in its third loop, which ends at 3 * 10 = 30.
    const Case cases[] = {
        {LoopType::Restart, 3.5f, 10},
        {LoopType::Yoyo, 2.5f, 10},  // third loop: forwards
        {LoopType::Yoyo, 3.5f, 0},   // fourth loop: backwards
        {LoopType::Incremental, 2.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.elapsed);
        TweenRunner tweens;
        float value = -1;
        int completed = 0;
        Tween t = tweens.Value(0.0f, 10.0f, 1, [&](float v) { value = v; })
                      .SetLoops(-1, c.type)
                      .OnComplete([&] { ++completed; });
        tweens.Step(c.elapsed);
        t.Kill(true);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, CompletingASequenceSetsEveryEndValueButRunsOnlyItsOwnOnComplete) {
    SceneObject& b = scene.CreateRoot("B");
    int inner = 0, completed = 0;
    Sequence seq = tweens.NewSequence();
    seq.Append(tweens.LocalMove(a, {1, 0, 0}, 1).OnComplete([&] { ++inner; }))
        .Append(tweens.LocalMove(a, {1, 1, 0}, 1))
        .AppendCallback([&] { ++inner; })
        .Append(tweens.Scale(b, 2, 1))
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // The sequence is in its first move. The second move and the scale on b have not begun, and
    // the kill still has to bring both to their ends.
    tweens.Step(0.5f);
    seq.Kill(true);
    EXPECT_EQ(a.transform.localPosition, (Vec3{1, 1, 0}));  // three yoyo loops end forwards
    EXPECT_EQ(b.transform.localScale, (Vec3{2, 2, 2}));
    // The nested OnComplete and the callback share this counter, so 0 shows that completing by a
    // kill runs neither of them.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillOnATweenOwnedByASequenceIsIgnored) {
    Tween move = tweens.LocalMove(a, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Sequence seq = tweens.NewSequence();
    seq.Append(move);
    // The sequence owns the tween, and its handle can no longer stop it alone. Killing the
    // sequence ends both.
    move.Kill();
    EXPECT_TRUE(move.IsActive());
    tweens.Step(0.5f);
    ExpectVec(a.transform.localPosition, {0.5f, 0, 0});
    seq.Kill();
    EXPECT_FALSE(move.IsActive());
}

TEST(TweenKillAll, KillsOnlyTheTweensOfThatObject) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        World w;
        SceneObject& b = w.scene.CreateRoot("B");
        int completed = 0;
        float value = 0;
        w.tweens.LocalMove(w.a, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        w.tweens.Scale(w.a, 3, 1).SetEase(Ease::Linear);
        // Writes to a plain float but is tied to the object by SetTarget, so KillAll counts it as
        // the third.
        w.tweens.Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).SetTarget(w.a);
        Tween other = w.tweens.LocalMove(b, {4, 0, 0}, 1).SetEase(Ease::Linear);
        w.tweens.Step(0.5f);
        EXPECT_EQ(w.tweens.KillAll(w.a, complete), 3);
        EXPECT_EQ(completed, complete ? 1 : 0);
        ExpectVec(w.a.transform.localPosition, {complete ? 4.0f : 2.0f, 0, 0});
        // The scale runs from 1 to 3, so a plain kill at half-time leaves it at 2.
        ExpectVec(w.a.transform.localScale, Vec3::One() * (complete ? 3.0f : 2.0f));
        EXPECT_FLOAT_EQ(value, complete ? 1.0f : 0.5f);
        EXPECT_TRUE(other.IsActive());
        // Nothing of this object is left, and the tween on b is not counted.
        EXPECT_EQ(w.tweens.KillAll(w.a), 0);
        w.tweens.Step(0.25f);
        // b goes on undisturbed: 0.75 s of a linear move to 4 gives 3.
        ExpectVec(b.transform.localPosition, {3, 0, 0});
        EXPECT_EQ(w.tweens.Count(), 1u);
    }
}

TEST_F(TweenTest, ClearStopsEverythingWithoutCallbacks) {
    int calls = 0;
    Tween t = tweens.LocalMove(a, {1, 0, 0}, 1).OnComplete([&] { ++calls; });
    Sequence seq = tweens.NewSequence();
    seq.AppendInterval(1).AppendCallback([&] { ++calls; });
    tweens.Clear();
    // Long enough for both to have ended, so a callback that survived Clear would raise the
    // counter.
    tweens.Step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
}

// --- callbacks that change the tweens while they are stepped ------------------------------------

TEST_F(TweenTest, TweenStartedFromOnCompleteBeginsOnTheNextStep) {
    // Declared outside the callback, which fills it in by reference, so the handle can be checked
    // after the step.
    Tween second;
    tweens.LocalMove(a, {1, 0, 0}, 0.5f).OnComplete([&] {
        second = tweens.LocalMove(a, {1, 2, 0}, 0.5f).SetEase(Ease::Linear);
    });
    tweens.Step(0.5f);
    // The new tween must not be moved on in the step that created it. It takes its start from
    // where the first one landed.
    EXPECT_EQ(a.transform.localPosition, (Vec3{1, 0, 0}));
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(tweens.Count(), 1u);
    tweens.Step(0.25f);
    ExpectVec(a.transform.localPosition, {1, 1, 0});
    tweens.Step(0.25f);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, OnUpdateKillingItsOwnTween) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        // The fixture's object is shared by both rounds, so the second has to start from the
        // origin again.
        a.transform.localPosition = {};
        int completed = 0, updates = 0;
        // Declared before it is assigned because the callback captures it by reference. By the
        // time a step runs that callback, the handle has been filled in.
        Tween t;
        t = tweens.LocalMove(a, {10, 0, 0}, 1)
                .SetEase(Ease::Linear)
                .OnUpdate([&] {
                    ++updates;
                    // Kills the tween from inside its own step. Completing jumps to 10 and calls
                    // OnComplete, but does not report another update, so updates stays 1.
                    t.Kill(complete);
                })
                .OnComplete([&] { ++completed; });
        tweens.Step(0.25f);
        tweens.Step(0.25f);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(completed, complete ? 1 : 0);
        ExpectVec(a.transform.localPosition, {complete ? 10.0f : 2.5f, 0, 0});
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, CallbackKillingALaterTweenStopsItInTheSameStep) {
    SceneObject& b = scene.CreateRoot("B");
    Tween later;
    tweens.LocalMove(a, {1, 0, 0}, 0.5f).OnComplete([&] { later.Kill(); });
    later = tweens.LocalMove(b, {1, 0, 0}, 1);
    tweens.Step(0.5f);
    // Later was made second, so the callback kills it before its turn in this step. Without a
    // check for that, b would already have moved.
    EXPECT_EQ(b.transform.localPosition, (Vec3{}));
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenTest, ClearFromACallbackMidStep) {
    SceneObject& b = scene.CreateRoot("B");
    Tween after;
    Tween other = tweens.LocalMove(b, {1, 0, 0}, 1);
    tweens.LocalMove(a, {1, 0, 0}, 0.5f).OnComplete([&] {
        // Clears the very tween whose callback is running. The next statement still uses the
        // captured references, so the callback has to stay alive until it returns.
        tweens.Clear();
        after = tweens.Scale(a, 2, 0.5f);  // made after the clear: runs from the next step
    });
    Tween third = tweens.LocalMove(b, {0, 1, 0}, 1);
    // Would complete in the same step as the tween that clears the runner. If the step went on
    // with cleared tweens, this callback would fail the test.
    tweens.LocalMove(a, {1, 0, 0}, 0.5f).SetDelay(0).OnComplete([] { FAIL() << "cleared"; });
    tweens.Step(0.5f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(third.IsActive());
    EXPECT_TRUE(after.IsActive());
    // Only the tween made after the clear is left.
    EXPECT_EQ(tweens.Count(), 1u);
    tweens.Step(0.5f);
    EXPECT_EQ(a.transform.localScale, (Vec3{2, 2, 2}));
}

TEST(SequenceKill, CallbackStoppingItsOwnSequence) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        World w;
        int later = 0, completed = 0;
        Sequence seq = w.tweens.NewSequence();
        seq.Append(w.tweens.LocalMove(w.a, {1, 0, 0}, 1))
            .AppendCallback([&] { seq.Kill(complete); })
            .AppendCallback([&] { ++later; })
            .Append(w.tweens.LocalMove(w.a, {1, 1, 0}, 1))
            .OnComplete([&] { ++completed; });
        // One step goes past the kill at 1 s with 0.5 s to spare. The second callback sits at the
        // same time and must not run, and a plain kill leaves the second move unstarted, with y at
        // 0. Completing writes that move's end instead.
        w.tweens.Step(1.5f);
        EXPECT_EQ(later, 0);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_FALSE(seq.IsActive());
        if (complete) EXPECT_EQ(w.a.transform.localPosition, (Vec3{1, 1, 0}));
        else EXPECT_EQ(w.a.transform.localPosition, (Vec3{1, 0, 0}));
        // Steps the runner once more to show that the ended sequence does not complete again.
        w.tweens.Step(1);
        EXPECT_EQ(completed, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, EmptyHandlesDoNothing) {
    Tween t;
    Sequence s;
    // Setters on an empty handle can still be chained, and the kill does not call the OnComplete
    // passed in.
    t.SetDelay(1).SetEase(Ease::Linear).OnComplete([] {}).Kill(true);
    // Both the sequence and the tween given to it are empty here; neither is an error.
    s.Append(t).AppendInterval(1).Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(s.Duration(), 0);
}

}  // namespace
}  // namespace hl
