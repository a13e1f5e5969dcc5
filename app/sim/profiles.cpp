#include "app/sim/profiles.h"

#include <cmath>

namespace hl {

namespace {

// One second of frames, whatever the presses inside it used.
void FinishSecond(LabPlayer& player, uint64_t firstFrame, int framesPerSecond) {
    const int used = static_cast<int>(player.FramesRun() - firstFrame);
    if (used < framesPerSecond) player.Frames(framesPerSecond - used);
}

int FramesPerSecond(double dt) { return static_cast<int>(std::lround(1.0 / dt)); }

// Plays continuously: three taps a second, the cheapest affordable part bought every second, every
// panel answered with its plain choice.
class Tapper : public Profile {
public:
    explicit Tapper(double dt) : dt_(dt) {}
    std::string Name() const override { return "tapper"; }
    double Step(LabPlayer& player, double) override {
        const uint64_t first = player.FramesRun();
        const int perSecond = FramesPerSecond(dt_);
        BeforeSecond(player);
        for (int i = 0; i < 3; ++i) player.Tap();
        player.TendPlain();
        player.BuyCheapest(perSecond - 1);
        FinishSecond(player, first, perSecond);
        return 0;
    }

protected:
    virtual void BeforeSecond(LabPlayer&) {}
    double dt_;
};

// The tapper who also takes every bonus claim the moment it is offered.
class Engaged : public Tapper {
public:
    using Tapper::Tapper;
    std::string Name() const override { return "engaged"; }

protected:
    void BeforeSecond(LabPlayer& player) override { player.ClaimBonuses(); }
};

// Opens the game four times a day for a few minutes: claims the offline earnings, buys what is
// affordable, and closes it again.
class Idle : public Profile {
public:
    explicit Idle(double dt) : dt_(dt) {}
    std::string Name() const override { return "idle"; }
    double Step(LabPlayer& player, double elapsed) override {
        const double inDay = std::fmod(elapsed, kDay);
        for (double start : kSessionStarts) {
            if (inDay >= start - 0.5 && inDay < start + kSessionSeconds) {
                const uint64_t first = player.FramesRun();
                const int perSecond = FramesPerSecond(dt_);
                player.TendPlain();
                player.BuyCheapest(perSecond - 1);
                FinishSecond(player, first, perSecond);
                return 0;
            }
        }
        // Closed until the next session (sessions start 08:00, 12:30, 18:00 and 22:00 of the
        // simulation's first day).
        for (double start : kSessionStarts)
            if (inDay < start - 0.5) return start - inDay;
        return kDay - inDay + kSessionStarts[0];
    }

private:
    static constexpr double kDay = 86400;
    static constexpr double kSessionSeconds = 180;
    static constexpr double kSessionStarts[] = {0, 4.5 * 3600, 10 * 3600, 14 * 3600};
    double dt_;
};

}  // namespace

const std::vector<std::string>& ProfileNames() {
    static const std::vector<std::string> names = {"idle", "tapper", "engaged"};
    return names;
}

std::unique_ptr<Profile> MakeProfile(const std::string& name, double dt) {
    if (name == "idle") return std::make_unique<Idle>(dt);
    if (name == "tapper") return std::make_unique<Tapper>(dt);
    if (name == "engaged") return std::make_unique<Engaged>(dt);
    return nullptr;
}

}  // namespace hl
