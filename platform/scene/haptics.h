// Haptic feedback: a light pulse, with the global on/off switch of the vibration setting.
#pragma once

#include <functional>

namespace hl {

class Haptics {
public:
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }

    // A light pulse; the desktop shakes the element under the pointer.
    void LightPulse() {
        if (!enabled_) return;
        ++pulses_;
        if (onPulse_) onPulse_();
    }
    // Pulses since the last call (the host's `haptics`).
    int TakePulses() { int n = pulses_; pulses_ = 0; return n; }
    void OnPulse(std::function<void()> f) { onPulse_ = std::move(f); }

private:
    bool enabled_ = true;
    int pulses_ = 0;
    std::function<void()> onPulse_;
};

}  // namespace hl
