#include "platform/scene/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

namespace {
// Game time is a sum of frame times; a tiny tolerance keeps Wait(1) at 60 frames of 1/60 s.
constexpr double kTimeTolerance = 1e-9;
}

void TimedRoutine::promise_type::unhandled_exception() {
    // Game code throws nothing; a throw here is a programming error worth stopping for.
    std::fputs("routine: unhandled exception\n", stderr);
    std::terminate();
}

TimedRoutine& TimedRoutine::operator=(TimedRoutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

TimedRoutine::~TimedRoutine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    p.wait = TimedRoutine::WaitKind::Seconds;
    p.wakeTime = p.runner->Time() + seconds;
    p.suspendFrame = p.runner->Frame();
}

void WaitUntil::await_suspend(TimedRoutine::Handle h) {
    auto& p = h.promise();
    p.wait = TimedRoutine::WaitKind::Until;
    p.until = std::move(pred);
    p.suspendFrame = p.runner->Frame();
}

void NextFrame::await_suspend(TimedRoutine::Handle h) const {
    auto& p = h.promise();
    p.wait = TimedRoutine::WaitKind::NextFrame;
    p.suspendFrame = p.runner->Frame();
}

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
    for (auto& e : entries_)
        if (e.handle) End(e);
    entries_.clear();
}

void RoutineRunner::End(Entry& e) {
    e.handle.destroy();
    e.handle = nullptr;
    if (Component* owner = e.owner.get()) --owner->routinesRunning_;
}

void RoutineRunner::Resume(TimedRoutine::Handle h) {
    h.promise().wait = TimedRoutine::WaitKind::None;
    h.promise().until = nullptr;
    h.resume();
}

void RoutineRunner::Start(Component& owner, TimedRoutine routine) {
    TimedRoutine::Handle h = routine.Release();
    if (!h) return;
    h.promise().runner = this;
    // Hidden objects run no routines, as in the common engines: starting one there does nothing.
    if (!owner.Object().ActiveInHierarchy()) {
        h.destroy();
        return;
    }
    const TimedRoutine::Handle outer = current_;
    const Component* outerOwner = currentOwner_;
    const bool outerStopped = currentStopped_;
    current_ = h;
    currentOwner_ = &owner;
    currentStopped_ = false;
    Resume(h);  // runs at once up to its first wait
    const bool stopped = currentStopped_;
    current_ = outer;
    currentOwner_ = outerOwner;
    currentStopped_ = outerStopped || (outerOwner == &owner && stopped);
    if (h.done() || stopped) {
        h.destroy();
        return;
    }
    entries_.push_back({h, Ref<Component>(&owner), &owner});
    ++owner.routinesRunning_;
}

void RoutineRunner::StopOwnedBy(const Component& owner) {
    // A routine cannot be destroyed while it runs: the one running now is stopped when it suspends.
    if (current_ && currentOwner_ == &owner) currentStopped_ = true;
    if (owner.routinesRunning_ == 0) return;
    for (auto& e : entries_) {
        if (e.handle == current_) continue;
        if (e.ownerKey == &owner && e.handle) End(e);
    }
}

bool RoutineRunner::Ready(const TimedRoutine::promise_type& p) const {
    switch (p.wait) {
        case TimedRoutine::WaitKind::Seconds: return time_ + kTimeTolerance >= p.wakeTime;
        case TimedRoutine::WaitKind::NextFrame: return frame_ > p.suspendFrame;
        case TimedRoutine::WaitKind::Until: return frame_ > p.suspendFrame && p.until && p.until();
        case TimedRoutine::WaitKind::None: return true;
    }
    return true;
}

void RoutineRunner::Step() {
    // Routines started during the step join the list; they already ran to their first wait.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        Component* owner = e.owner.get();
        if (!owner || !owner->Object().ActiveInHierarchy() || owner->Object().DestroyPending()) {
            End(e);
            continue;
        }
        if (!Ready(e.handle.promise())) continue;
        TimedRoutine::Handle h = e.handle;
        current_ = h;
        currentOwner_ = e.ownerKey;
        currentStopped_ = false;
        Resume(h);  // may start routines and grow entries_: `e` is not used after this
        current_ = nullptr;
        currentOwner_ = nullptr;
        if (h.done() || currentStopped_) End(entries_[i]);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace hl
