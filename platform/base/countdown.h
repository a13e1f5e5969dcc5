// A countdown of game seconds: started with a length, stepped by each frame's time, its end reported
// on the one step that reaches it. It works in place on two values its owner keeps, the seconds left
// and whether it runs, because those are the owner's own fields: scenes set them, saved games and the
// host read them under the names each owner has always had. A stopped or paused countdown keeps its
// time and ignores steps. One made over the seconds alone always runs: its owner decides when it
// steps, and starts it again after its end.
#pragma once

namespace hl {

class Countdown {
public:
    // Where the end lies: a countdown that ends at zero ends on a step that leaves exactly 0; one that
    // ends below zero runs one more step then.
    enum class Ends { AtZero, BelowZero };

    Countdown(float& left, bool& running, Ends ends = Ends::AtZero) : left_(left), running_(&running), ends_(ends) {}
    explicit Countdown(float& left, Ends ends = Ends::AtZero) : left_(left), ends_(ends) {}

    void Start(float seconds) {
        left_ = seconds;
        SetRunning(true);
    }
    // Stops it with `seconds` left (the length it will start from when it is wanted again).
    void Stop(float seconds) {
        left_ = seconds;
        SetRunning(false);
    }
    void Pause() { SetRunning(false); }
    void Resume() { SetRunning(true); }

    float Remaining() const { return left_; }
    bool Running() const { return !running_ || *running_; }

    // Takes dt off a running countdown. True on the step that reaches the end, which also stops it,
    // so the end is reported once; afterwards, and while paused, a step changes nothing.
    bool Step(float dt) {
        if (!Running()) return false;
        left_ -= dt;
        if (ends_ == Ends::AtZero ? left_ > 0 : left_ >= 0) return false;
        SetRunning(false);
        return true;
    }

private:
    void SetRunning(bool on) {
        if (running_) *running_ = on;
    }

    float& left_;
    bool* running_ = nullptr;
    Ends ends_;
};

}  // namespace hl
