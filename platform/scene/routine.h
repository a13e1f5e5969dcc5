// Timed routines: C++20 coroutines that read like the behaviour they implement.
//
//   TimedRoutine GainIncoming::DailyHandOver() {
//       co_await Wait(0.25f);
//       canvas->GetComponent<DailyIncoming>()->SetEnabled(true);
//   }
//   StartRoutine(DailyHandOver());
//
// A routine runs at once up to its first co_await, then on the frame loop's routine step. It belongs
// to the component that started it and stops for good when that component's object is hidden or
// destroyed.
#pragma once

#include "platform/base/portable.h"
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/ref.h"

namespace hl {

class Component;
class RoutineRunner;

class TimedRoutine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Until, NextFrame };

    struct promise_type {
        RoutineRunner* runner = nullptr;
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        uint64_t suspendFrame = 0;
        std::function<bool()> until;

        TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    TimedRoutine() = default;
    TimedRoutine(TimedRoutine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    TimedRoutine& operator=(TimedRoutine&& other) noexcept;
    TimedRoutine(const TimedRoutine&) = delete;
    ~TimedRoutine();

    Handle Release() { auto h = handle_; handle_ = nullptr; return h; }

private:
    explicit TimedRoutine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

// co_await Wait(seconds): resumes on the first routine step at which that much game time has passed.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resumes on the first routine step, from the next frame on, at which pred holds.
// Capture plain pointers or references in `pred`: GCC 12 destroys the non-trivial captures of a
// lambda temporary inside a co_await expression twice (a shared_ptr or std::string capture crashes).
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h);
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes on the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

class RoutineRunner {
public:
    ~RoutineRunner();

    // Time and frame as the frame loop advances them.
    void SetClock(double time, uint64_t frame) { time_ = time; frame_ = frame; }
    double Time() const { return time_; }
    uint64_t Frame() const { return frame_; }

    void Start(Component& owner, TimedRoutine routine);
    void StopOwnedBy(const Component& owner);
    void Step();  // the frame loop's routine step
    size_t Count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        TimedRoutine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
    };
    bool Ready(const TimedRoutine::promise_type& p) const;
    static void Resume(TimedRoutine::Handle h);
    // Ends an entry's routine and counts it off its owner's.
    void End(Entry& e);

    std::vector<Entry> entries_;  // each counted on its owner while it waits (routinesRunning_)
    TimedRoutine::Handle current_ = nullptr;
    const Component* currentOwner_ = nullptr;
    bool currentStopped_ = false;
    double time_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace hl
