#pragma once

namespace hl {

// The player's "Share play data" switch, as the settings panel sees it. Off by default; the
// outbox that keeps the events decides what turning it off or on means.
class PlayDataSharing {
public:
    virtual ~PlayDataSharing() = default;
    virtual bool Sharing() const = 0;
    virtual void SetSharing(bool on) = 0;
};

}  // namespace hl
