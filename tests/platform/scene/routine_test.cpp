// Timed routines: when they resume, and when they stop.
#include <gtest/gtest.h>

#include "platform/scene/routine.h"
#include "scene_test_support.h"

namespace hl {
namespace {

using testing::MakeEngine;

// A component whose routines write into a log.
class Scripted : public Component {
    HL_COMPONENT(Scripted)
    std::vector<std::string> log;
    // Read through the component each time the predicate in UntilFlag runs, so a test can change
    // it from outside while the routine is suspended.
    bool flag = false;

    // Logs on both sides of its wait, which separates the part that runs inside StartRoutine from
    // the part that runs in a later frame. The second entry carries the frame number, and the
    // tests compare that.
    TimedRoutine WaitThenNote(float seconds) {
        log.push_back("begin");
        co_await Wait(seconds);
        log.push_back("after " + std::to_string(Eng().FrameCount()));
    }
    TimedRoutine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag " + std::to_string(Eng().FrameCount()));
    }
    TimedRoutine NextFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame " + std::to_string(Eng().FrameCount()));
        }
    }
    // The object is hidden while its own routine is executing. That stretch still runs on to the
    // next co_await, so "hid" is logged, but the routine is not resumed after it.
    TimedRoutine HideSelfThenNote() {
        co_await NextFrame();
        Object().SetActive(false);
        log.push_back("hid");
        co_await NextFrame();
        log.push_back("never");
    }
};
HL_REGISTER_COMPONENT(Scripted);

struct Routines : ::testing::Test {
    std::unique_ptr<Engine> engine = MakeEngine();
    Scripted* s = nullptr;
    void SetUp() override {
        auto scene = std::make_unique<Scene>("t", 0);
        // Moving the unique_ptr into the engine does not move the Scene itself, so this pointer
        // stays good after the hand-over.
        s = &scene->CreateRoot("A").AddComponent<Scripted>();
        engine->SwitchScene(std::move(scene));
        // With frame 1 used up here, the earliest frame in which a test's routine can resume is
        // frame 2.
        engine->Frame(0.1f);  // frame 1: Start
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
};

// The frame number counts from the fixture's frame 1. A 3 s wait with 2 s frames has 2 s behind it
// in frame 2 and 4 s in frame 3, so it resumes in 3.
struct WaitCase {
    float seconds;
    float dt;
    int resumeFrame;  // the frame number at which the routine goes on
};

class WaitTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesOnTheFirstFrameThatReachesTheTime) {
    const WaitCase c = GetParam();
    s->StartRoutine(s->WaitThenNote(c.seconds));
    ASSERT_EQ(s->log, (std::vector<std::string>{"begin"}));  // ran at once up to its wait
    // The longest case needs 60 frames, so the spare ones would show a routine that resumed twice
    // as a third log entry.
    Frames(200, c.dt);
    ASSERT_EQ(s->log.size(), 2u);
    EXPECT_EQ(s->log[1], "after " + std::to_string(c.resumeFrame));
}

// Sixty float additions of 1/60 can land slightly off 1, and the second case still demands frame
// 61 rather than 62.
INSTANTIATE_TEST_SUITE_P(Cases, WaitTiming,
                         ::testing::Values(WaitCase{0.5f, 0.1f, 6},        // 5 frames after frame 1
                                           WaitCase{1.0f, 1.0f / 60, 61},  // exactly 60 frames of 1/60 s
                                           WaitCase{0.00001f, 0.1f, 2},    // a tiny wait is the next frame
                                           WaitCase{0.0f, 0.1f, 2},        // even a zero wait yields once
                                           WaitCase{3.0f, 2.0f, 3}));      // long frames overshoot

// The flag is already true at the start, yet the log stays empty: the first check belongs to the
// next frame, not to StartRoutine.
TEST_F(Routines, WaitUntilChecksFromTheNextFrameOn) {
    s->flag = true;
    s->StartRoutine(s->UntilFlag());
    EXPECT_TRUE(s->log.empty());
    Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"flag 2"}));
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    s->StartRoutine(s->NextFrames(3));
    Frames(5);
    EXPECT_EQ(s->log, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
}

// No frame runs between hiding and showing, so the stop has to happen at SetActive(false) itself.
// If it waited for the next frame, the object would look active again and "frame 4" would follow.
TEST_F(Routines, StopWhenTheObjectIsHiddenAndDoNotComeBack) {
    s->StartRoutine(s->NextFrames(10));
    Frames(2);
    s->Object().SetActive(false);
    s->Object().SetActive(true);
    Frames(3);
    EXPECT_EQ(s->log, (std::vector<std::string>{"frame 2", "frame 3"}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(Routines, StopWhenTheObjectIsDestroyed) {
    s->StartRoutine(s->WaitThenNote(0.3f));
    s->Object().Destroy();
    Frames(5);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsSafely) {
    s->StartRoutine(s->HideSelfThenNote());
    Frames(4);
    EXPECT_EQ(s->log, (std::vector<std::string>{"hid"}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

// The argument creates the coroutine before StartRoutine is entered. The empty log shows that
// creating it runs none of its body.
TEST_F(Routines, StartingOnAHiddenObjectDoesNothing) {
    s->Object().SetActive(false);
    s->StartRoutine(s->WaitThenNote(0.1f));
    EXPECT_TRUE(s->log.empty());
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

// Stopping one component's routines ends those and no others, whatever ended or started before:
// routines that ran out, were stopped, or began again after a stop.
TEST_F(Routines, StoppingOneOwnersRoutinesLeavesEveryOtherOwners) {
    auto* other = &engine->ActiveScene()->CreateRoot("B").AddComponent<Scripted>();
    Frames(1);
    s->StartRoutine(s->NextFrames(1));  // runs out on its own
    Frames(2);
    s->log.clear();
    s->StartRoutine(s->NextFrames(5));
    other->StartRoutine(other->NextFrames(5));
    other->StopAllRoutines();
    other->StartRoutine(other->NextFrames(5));
    s->StopAllRoutines();
    Frames(2);
    EXPECT_TRUE(s->log.empty());
    EXPECT_EQ(other->log.size(), 2u);
    s->StartRoutine(s->NextFrames(2));
    other->StopAllRoutines();
    Frames(3);
    EXPECT_EQ(s->log.size(), 2u);
    EXPECT_EQ(other->log.size(), 2u);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

}  // namespace
}  // namespace hl
