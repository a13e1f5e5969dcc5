// The balance simulator: plays the real game headless at a fixed frame step as a player profile
// would, and writes what happened as CSV files.
//
//   hybridlab simulate --profile idle|tapper|engaged --hours H [--seed N] [--out DIR] [--content DIR]
//   hybridlab simulate --help
//
// In DIR: PROFILE-timeline.csv, one row per simulated minute, and PROFILE-milestones.csv, one row
// per finished slot, unlocked slot and level reached. Both are written aside and moved into place
// only when the run is complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/sim/lab_player.h"

namespace hl {

struct SimulateOptions {
    std::string profile;
    double hours = 0;
    uint64_t seed = 0x5eed;
    std::filesystem::path outDir;  // empty: only the summary
    std::filesystem::path contentDir;  // empty: the game's own content
    bool progressBar = false;
    // Deliver the run's analytics events to the collector at this address as a device would (the
    // player's switch turned on, the key from HYBRIDLAB_PARAM_EVENTS_API_KEY); empty: they stay here.
    std::string deliverUrl;
    bool help = false;  // --help: the usage and the flags on stdout
};

constexpr double kSimFrameTime = 0.1;
// A month and a day: a run that reaches its thirtieth day after the first launch.
constexpr double kMostHours = 24 * 31;

// False with a message that names the bad flag and what it accepts.
bool ParseSimulateFlags(int argc, char** argv, int first, SimulateOptions& options, std::string& error);
// "usage: hybridlab simulate --profile ...", one form a line.
std::string SimulateUsage();

struct Milestone {
    double minute = 0;      // simulated time since the first launch
    double playMinute = 0;  // of it, time the game was open
    std::string kind;       // "slot_finished", "unlock" or "level"
    int number = 0;         // the slot, or the level reached
    double detail = 0;      // minutes since the previous slot was finished; the unlock price
};

struct TimelineRow {
    double minute = 0, playMinute = 0;
    LabReading reading;
};

struct SimulationResult {
    std::string profile;
    double simulatedSeconds = 0, playSeconds = 0;
    uint64_t frames = 0;
    double wallSeconds = 0;
    int64_t taps = 0, claims = 0;
    LabReading last;
    std::vector<TimelineRow> timeline;
    std::vector<Milestone> milestones;
    std::vector<FeatureProbe> features;
    std::vector<double> unlockPrices;  // of slots 1..8 (slot 1 is free)
    std::vector<double> wallSecondsPerHour;  // what each simulated hour cost to run
    int64_t deliveredEvents = 0, droppedEvents = 0;  // with deliverUrl
    double FramesPerSecond() const { return wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0; }
};

// Runs the simulation; false with a message when the game cannot start or the files cannot be
// written (then nothing is left in the out folder).
bool Simulate(const SimulateOptions& options, SimulationResult& result, std::string& error);

// The table of slot times, as the summary and the pacing test print it.
std::string SlotTable(const SimulationResult& result);

// The pacing the cost tables promise, held against a run: slot 1 finished in 10 to 20 minutes, each
// later slot clearly longer (by a tenth at least) than the one before, every slot's unlock price
// earned. One message per broken promise, each followed by the table of times; empty when kept.
std::vector<std::string> PacingProblems(const SimulationResult& result);

// `hybridlab simulate ...`: the exit code.
int RunSimulate(int argc, char** argv, int first);

}  // namespace hl
