/*
 * Runs a countdown through tables of steps, pauses and resumes, and checks what each step answers
 * and what time is left. The countdown works directly on variables its owner holds, the seconds
 * left and, optionally, a running flag, so the tests read those variables as well as the object.
 * Start or the owner sets the time, Step takes from it and answers true at the end.
 */
#include "platform/base/countdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl {
namespace {

using Ends = Countdown::Ends;

// 's' a step of `seconds`, 'p' pause, 'r' resume.
struct Op {
    char what;
    float seconds = 0;
};

// Times are multiples of a quarter second, which floats hold exactly, so the results can be
// compared with plain equality.
struct Case {
    std::string name;
    Ends ends;
    float length;
    std::vector<Op> ops;
    std::vector<bool> endsReported;  // what each step answers, in order
    float left;                      // after the last op
    bool running;
};

// From 1, two steps of 0.5 leave 0: AtZero ends there, while BelowZero goes on until a further
// 0.25 leaves -0.25. An overshoot is not clamped, so 1 less a step of 3 leaves -2.
std::vector<Case> Cases() {
    return {
        {"runs down without reaching its end", Ends::AtZero, 1, {{'s', 0.25f}, {'s', 0.25f}}, {false, false}, 0.5f, true},
        {"a step that leaves exactly zero ends it", Ends::AtZero, 1, {{'s', 0.5f}, {'s', 0.5f}}, {false, true}, 0, false},
        {"ending below zero runs one more step past exactly zero", Ends::BelowZero, 1,
         {{'s', 0.5f}, {'s', 0.5f}, {'s', 0.25f}}, {false, false, true}, -0.25f, false},
        {"a long step overshoots and keeps what is below zero", Ends::AtZero, 1, {{'s', 3}}, {true}, -2, false},
        {"the end is reported once and later steps change nothing", Ends::AtZero, 1,
         {{'s', 1}, {'s', 1}, {'s', 1}}, {true, false, false}, 0, false},
        {"a zero-length countdown ends on its first step, even of no time", Ends::AtZero, 0, {{'s', 0}}, {true}, 0, false},
        {"below zero, a step of no time on zero is not the end", Ends::BelowZero, 0, {{'s', 0}}, {false}, 0, true},
        {"paused, it keeps its time through any steps", Ends::AtZero, 2, {{'s', 0.5f}, {'p'}, {'s', 5}, {'s', 5}},
         {false, false, false}, 1.5f, false},
        {"resumed, it goes on from where it stood", Ends::AtZero, 2, {{'s', 0.5f}, {'p'}, {'s', 5}, {'r'}, {'s', 1.5f}},
         {false, false, true}, 0, false},
    };
}

TEST(Countdown, StepsPausesAndReportsItsEndOnce) {
    for (const Case& c : Cases()) {
        // No case ends at -7, so a Start that failed to set the length would show.
        float left = -7;
        bool running = false;
        Countdown countdown(left, running, c.ends);
        countdown.Start(c.length);
        std::vector<bool> reported;
        for (const Op& op : c.ops) {
            // A step taken while paused still answers, with false, so it has its own entry in
            // endsReported.
            if (op.what == 's') reported.push_back(countdown.Step(op.seconds));
            if (op.what == 'p') countdown.Pause();
            if (op.what == 'r') countdown.Resume();
        }
        EXPECT_EQ(reported, c.endsReported) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(countdown.Remaining(), c.left) << c.name;
        EXPECT_EQ(running, c.running) << c.name;
    }
}

TEST(Countdown, WorksOnTheOwnersValuesAndStopsAtTheLengthItIsGiven) {
    float left = 5;
    bool running = true;
    // Taken up part way, as an owner does each frame with the values its scene set.
    EXPECT_FALSE(Countdown(left, running).Step(1));
    // The countdown that took the step was a temporary and is gone; its result stays in the
    // owner's variable.
    EXPECT_EQ(left, 4);
    Countdown again(left, running);
    EXPECT_TRUE(again.Running());
    again.Stop(60);
    EXPECT_EQ(left, 60);
    EXPECT_FALSE(running);
    // Stop cleared the running flag, so even a step longer than the 60 left takes nothing and
    // reports no end.
    EXPECT_FALSE(again.Step(100));
    EXPECT_EQ(left, 60);
}

TEST(Countdown, OverTheSecondsAloneItAlwaysRunsAndReportsEachStepPastItsEnd) {
    float left = 1;
    // Given no running flag, the countdown has nothing for Pause to clear. From 1, the steps leave
    // 0 and then -1, and both report the end, where the form with a flag reports it once.
    Countdown countdown(left);
    countdown.Pause();
    EXPECT_TRUE(countdown.Running());
    EXPECT_TRUE(countdown.Step(1));
    EXPECT_TRUE(countdown.Step(1));  // its owner starts it again; until then each step is past the end
    EXPECT_EQ(left, -1);
    countdown.Start(2);
    EXPECT_FALSE(countdown.Step(1));
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace hl
