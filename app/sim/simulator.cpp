/*
 * Plays one player profile against the headless game and turns what happened into a result, a
 * printed summary and two CSV files. RunSimulate parses the flags, calls Simulate and prints;
 * Simulate builds the host, the player and an optional event delivery, then loops over the
 * profile's steps, sampling readings and noting milestones as simulated time advances. Simulated
 * time is the play time plus the time the game was closed, and the loop ends once it reaches the
 * hours asked for. The results live in SimulationResult, which SlotTable and PacingProblems read
 * afterwards, both counting on one unlock price per slot. Cleanup hangs on destructors, so each
 * early return also removes partly written files and the temporary outbox.
 */
#include "app/sim/simulator.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/host/flag_table.h"
#include "app/host/host.h"
#include "app/sim/profiles.h"
#include "platform/analytics/dev_log.h"
#include "platform/analytics/device_delivery.h"
#include "platform/analytics/event_sink.h"
#include "platform/store/clock.h"

namespace hl {

namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

// The first launch of every simulation: a Monday morning, so the idle player's day starts at 08:00.
constexpr const char* kFirstLaunch = "2026-01-05T08:00:00Z";

// The separator is added only once `out` holds something, so "a" and "b" with ", " give "a, b" and
// an empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}


// The whole text must be the number: "1e2" gives 100, while "12h", " 12" and "" are refused. "inf"
// and "nan" do parse, so a caller that needs a finite value has to test for it.
bool ParseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Shortest text that reads back as the same number.
std::string Num(double v) {
    // The shortest form of a double takes at most 24 characters, such as -2.2250738585072014e-308,
    // so it fits.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// Takes seconds and answers minutes with two decimals: 750 gives "12.50".
std::string Minutes(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", seconds / 60);
    return buf;
}

// The CSV files of a run, written aside and moved into place together at the end.
class OutputFiles {
public:
    // Checks the folder and fixes the names before the run, so that a bad --out fails at once and
    // not after hours of simulation. For profile idle in folder out, the timeline is written as
    // out/.idle-timeline.csv.part and ends as out/idle-timeline.csv; staying in one folder keeps
    // the later rename within one file system.
    bool Open(const fs::path& dir, const std::string& profile, std::string& error) {
        dir_ = dir;
        std::error_code ec;
        if (!fs::exists(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec) return Fail(error, "--out: cannot make the folder " + dir.string() + ": " + ec.message());
            // Set only when the folder was made here; the destructor must not remove one that was
            // there before.
            created_ = true;
        } else if (!fs::is_directory(dir, ec)) {
            return Fail(error, "--out: " + dir.string() + " is not a folder");
        }
        // Write takes names_[0] as the timeline and names_[1] as the milestones, so this order
        // must stay in step with it.
        for (const char* kind : {"timeline", "milestones"}) {
            const fs::path final = dir / (profile + "-" + kind + ".csv");
            const fs::path aside = dir / ("." + profile + "-" + kind + ".csv.part");
            // Noted before the trial, so that the destructor also knows this file when the trial
            // fails.
            names_.push_back({aside, final});
            // Tried now and written at the end: a run that is stopped leaves nothing behind.
            const bool writable = static_cast<bool>(std::ofstream(aside));
            fs::remove(aside, ec);
            if (!writable) return Fail(error, "--out: cannot write in " + dir.string());
        }
        return true;
    }
    // Needs a successful Open first, and works once, because success empties names_.
    bool Write(const SimulationResult& r, std::string& error) {
        std::ofstream timeline(names_[0].first), milestones(names_[1].first);
        timeline << "minute,play_minute,dna,income_per_second,diamonds,level,parts_owned,slots_finished,"
                    "slots_unlocked,multiplier\n";
        for (const TimelineRow& row : r.timeline) {
            const LabReading& g = row.reading;
            timeline << Num(row.minute) << ',' << Num(row.playMinute) << ',' << Num(g.dna) << ','
                     << Num(g.incomePerSecond) << ',' << g.diamonds << ',' << g.level << ',' << g.partsOwned << ','
                     << g.slotsFinished << ',' << g.slotsUnlocked << ',' << Num(g.multiplier) << '\n';
        }
        milestones << "minute,play_minute,milestone,number,detail\n";
        // The detail column stays empty for a level, which has neither a price nor a duration.
        for (const Milestone& m : r.milestones)
            milestones << Num(m.minute) << ',' << Num(m.playMinute) << ',' << m.kind << ',' << m.number << ','
                       << (m.kind == "level" ? std::string() : Num(m.detail)) << '\n';
        // A full disk may show only when the buffers are written out, so flush comes before the
        // streams are tested, and both tests come before either file takes its final name.
        timeline.flush();
        milestones.flush();
        if (!timeline || !milestones) return Fail(error, "--out: writing in " + dir_.string() + " failed");
        timeline.close();
        milestones.close();
        for (const auto& [aside, final] : names_) {
            std::error_code ec;
            fs::rename(aside, final, ec);
            if (ec) return Fail(error, "--out: cannot move " + final.string() + " into place: " + ec.message());
        }
        // With no names left the destructor has nothing to do, and the finished files and their
        // folder stay.
        names_.clear();
        return true;
    }
    // Leaves nothing behind of a run that did not finish.
    ~OutputFiles() {
        std::error_code ec;
        for (const auto& names : names_) fs::remove(names.first, ec);
        // Only a folder this run made and that holds nothing else is removed; if looking into it
        // fails, is_empty answers false and the folder stays.
        if (created_ && !names_.empty() && fs::is_empty(dir_, ec)) fs::remove(dir_, ec);
    }
private:
    static bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    fs::path dir_;
    bool created_ = false;
    std::vector<std::pair<fs::path, fs::path>> names_;
};

// One line on the terminal, rewritten in place.
class ProgressBar {
public:
    ProgressBar(bool on, double totalSeconds) : on_(on), total_(totalSeconds), started_(Steady::now()) {}
    // Can be called as often as the caller likes: it redraws at most ten times a second.
    void Show(double simulated) {
        if (!on_) return;
        const auto now = Steady::now();
        if (now - lastDrawn_ < std::chrono::milliseconds(100)) return;
        lastDrawn_ = now;
        // A step can carry the simulated time past the total. Without the cap `filled` could
        // exceed `width`, and the negative difference would turn into a huge string length below.
        const double share = std::min(1.0, simulated / total_);
        const double wall = std::chrono::duration<double>(now - started_).count();
        // Assumes the rest runs at the average speed so far: a quarter done in 20 s gives 20 /
        // 0.25 - 20 = 60 s left.
        const double left = share > 0 ? wall / share - wall : 0;
        const int width = 30, filled = static_cast<int>(share * width);
        std::fprintf(stderr, "\r[%s%s] %6.1f h of %.1f h simulated, about %.0f s left ",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), '.').c_str(), simulated / 3600, total_ / 3600, left);
        std::fflush(stderr);
        drawn_ = true;
    }
    // Wipes the line so that the summary or an error message starts on an empty one. The bar is a
    // local of Simulate, so this happens before RunSimulate prints either.
    ~ProgressBar() {
        if (drawn_) std::fprintf(stderr, "\r\033[K");
    }

private:
    bool on_;
    double total_;
    Steady::time_point started_, lastDrawn_{};
    bool drawn_ = false;
};

// Compares two readings and notes what was reached in between.
void NoteMilestones(LabPlayer& player, const LabReading& before, const LabReading& now, double simSeconds,
                    SimulationResult& r, double& lastSlotFinish, bool unlocked[], bool finished[]) {
    // Takes the time of the current step, in seconds, and stores minutes, so a milestone is dated
    // to the end of the step in which it was seen.
    auto note = [&](const char* kind, int number, double detail) {
        r.milestones.push_back({simSeconds / 60, player.PlaySeconds() / 60, kind, number, detail});
    };
    // Several levels gained in one step get a milestone each: from 3 to 5 notes 4 and 5. A
    // previous level of 0 notes nothing.
    for (int level = before.level + 1; level <= now.level && before.level > 0; ++level) note("level", level, 0);
    // When neither count has moved, the per-slot questions below, up to sixteen calls on the
    // player, are skipped.
    if (now.slotsUnlocked == before.slotsUnlocked && now.slotsFinished == before.slotsFinished) return;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // The flags outlive the call, so each slot is noted as unlocked, and below as finished, at
        // most once in a run.
        if (!unlocked[slot] && player.SlotUnlocked(slot)) {
            unlocked[slot] = true;
            note("unlock", slot, r.unlockPrices[static_cast<size_t>(slot - 1)]);
        }
        if (!finished[slot] && player.SlotFinished(slot)) {
            finished[slot] = true;
            // The duration runs from the previous finish, not from this slot's unlock.
            // lastSlotFinish starts at 0, so the first finished slot is measured from the first
            // launch.
            note("slot_finished", slot, (simSeconds - lastSlotFinish) / 60);
            lastSlotFinish = simSeconds;
        }
    }
}

}  // namespace

namespace {

// One table serves the parsing, the usage line and the flag help, so the three cannot drift apart.
// The handlers hold `options` by reference, so it must outlive the table. A handler stores its
// value only after checking it.
FlagTable SimulateTable(SimulateOptions& options) {
    FlagTable table("hybridlab simulate");
    table.Add({"--profile", Join(ProfileNames(), "|"), "the player profile to play",
               [&options](const std::string& v, std::string& error) {
                   // Building a profile and dropping it tests the name against the factory itself.
                   // The names shown come from ProfileNames, so a new profile must be added in
                   // both places.
                   if (!MakeProfile(v, kSimFrameTime)) {
                       error = "--profile: unknown profile \"" + v + "\"; the profiles are " + Join(ProfileNames(), ", ");
                       return false;
                   }
                   options.profile = v;
                   return true;
               },
               true});
    table.Add({"--hours", "H", "simulated hours to play (above 0, at most " + Num(kMostHours) + ")",
               [&options](const std::string& v, std::string& error) {
                   double h;
                   // ParseNumber may leave h unset when it fails, so it has to be the first test;
                   // the others are then not evaluated.
                   if (!ParseNumber(v, h) || !std::isfinite(h) || h <= 0 || h > kMostHours) {
                       error = "--hours: expected simulated hours above 0 and at most " + Num(kMostHours) + ", got " + v;
                       return false;
                   }
                   options.hours = h;
                   return true;
               },
               true});
    table.Seed(options.seed);
    table.Add({"--out", "DIR", "write PROFILE-timeline.csv and PROFILE-milestones.csv in DIR",
               [&options](const std::string& v, std::string& error) {
                   // An empty outDir stands for "summary only", so an empty value would silently
                   // write no files.
                   if (v.empty()) {
                       error = "--out: expected a folder";
                       return false;
                   }
                   options.outDir = v;
                   return true;
               }});
    table.Add({"--deliver", "URL", "send the run's analytics events to the collector at URL, as a device does",
               [&options](const std::string& v, std::string& error) {
                   // rfind with position 0 matches only at the start, which makes this a prefix
                   // test. It is case-sensitive, and what follows the scheme is not looked at.
                   if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                       error = "--deliver: expected an http:// or https:// address, got " + v;
                       return false;
                   }
                   options.deliverUrl = v;
                   return true;
               }});
    return table.Content(options.contentDir).Help(options.help);
}

}  // namespace

bool ParseSimulateFlags(int argc, char** argv, int first, SimulateOptions& options, std::string& error) {
    return SimulateTable(options).Parse(argc, argv, first, error);
}

std::string SimulateUsage() {
    // The usage needs a table but no values, so the handlers are bound to a throwaway object.
    SimulateOptions unused;
    return SimulateTable(unused).Usage();
}

// Failures up to the first launch leave `r` untouched; later ones leave it partly filled, so use
// it only when the answer is true.
bool Simulate(const SimulateOptions& options, SimulationResult& r, std::string& error) {
    auto profile = MakeProfile(options.profile, kSimFrameTime);
    if (!profile) {
        error = "unknown profile \"" + options.profile + "\"";
        return false;
    }
    OutputFiles files;
    if (!options.outDir.empty() && !files.Open(options.outDir, options.profile, error)) return false;

    // The game's analytics log is not this tool's output.
    SetAnalyticsDevLogHandler([](std::string_view) {});
    // Puts an empty handler back on each way out of the function, early returns included.
    struct RestoreLog {
        ~RestoreLog() { SetAnalyticsDevLogHandler({}); }
    } restoreLog;
    AppOptions app;
    app.memoryStore = true;  // the same store, kept in memory: a relaunch reads what was flushed
    app.manualClock = true;
    // Game time starts at this fixed moment, whatever the machine's own clock says.
    app.clockUtcTicks = ParseIso8601Utc(kFirstLaunch);
    app.contentDir = options.contentDir;
    app.seed = options.seed;
    // A device of its own for the run's events: its outbox in a temporary folder, sharing on.
    Host* running = nullptr;
    std::shared_ptr<DeviceDelivery> delivery;
    std::filesystem::path outboxDir;
    // Holds a pointer because the path is still empty here and is set only when events are
    // delivered; while it is empty nothing is removed.
    struct RemoveOutbox {
        std::filesystem::path* dir;
        ~RemoveOutbox() {
            std::error_code ec;
            if (!dir->empty()) std::filesystem::remove_all(*dir, ec);
        }
    } removeOutbox{&outboxDir};
    if (!options.deliverUrl.empty()) {
        // Process id, profile and seed in the name keep simulations running side by side out of
        // each other's outbox.
        outboxDir = std::filesystem::temp_directory_path() /
                    ("hybridlab-sim-" + std::to_string(::getpid()) + "-" + options.profile + "-" + std::to_string(options.seed));
        const char* key = std::getenv("HYBRIDLAB_PARAM_EVENTS_API_KEY");
        // Events of the very start come before the host holds its game: they are the first launch's.
        const int64_t firstLaunch = *app.clockUtcTicks;
        // Reads the game's clock, so time passes for the delivery as it does in the simulation.
        // `running` is captured by reference because the host is made only after the delivery.
        auto now = [&running, firstLaunch] {
            const int64_t ticks = running && running->Running() ? running->App().GetClock().UtcNowTicks() : firstLaunch;
            return (ticks - kUnixEpochTicks) / 10000;
        };
        delivery = DeviceDelivery::Open(outboxDir, {options.deliverUrl, key ? key : ""}, now, error);
        if (!delivery) return false;
        delivery->Outbox()->SetSharing(true);
        app.analyticsOutlet = delivery;
    }
    Host host(app);
    running = &host;
    host.SetFrameTime(static_cast<float>(kSimFrameTime));
    if (!host.Start(error)) return false;
    LabPlayer player(host, static_cast<float>(kSimFrameTime));
    // Wall time counts from here, so the host's start is left out of the speed figures while the
    // first launch is in.
    const auto started = Steady::now();
    if (!player.FirstLaunch(error)) return false;

    r = SimulationResult{};
    r.profile = profile->Name();
    // Stored at index slot - 1 and filled before the loop, because the milestones and the slot
    // table look prices up there without a range check.
    for (int slot = 1; slot <= kSlotCount; ++slot) r.unlockPrices.push_back(player.UnlockPrice(slot));
    r.features = player.Features();

    const double total = options.hours * 3600;
    // The first launch has already used some play time, so simulated time starts there and not at
    // 0.
    double sim = player.PlaySeconds(), lastSlotFinish = 0, nextSample = 0, lastHourWall = 0;
    // Indexed by slot number from 1; entry 0 is unused.
    bool unlocked[kSlotCount + 1] = {}, finished[kSlotCount + 1] = {};
    LabReading reading = player.Read();
    ProgressBar bar(options.progressBar, total);
    // Adds a row for each whole minute reached and not yet written, all with the same reading.
    // With nextSample at 240 and `until` at 420 it adds minutes 4, 5, 6 and 7. The reading may be
    // taken slightly after the minute it stands for, so play time is capped at the row's own time.
    auto sampleUpTo = [&](double until, const LabReading& g) {
        for (; nextSample <= until && nextSample <= total; nextSample += 60)
            r.timeline.push_back({nextSample / 60, std::min(player.PlaySeconds(), nextSample) / 60, g});
    };
    sampleUpTo(sim, reading);
    // Slot 1 can be open already in the first reading, where no comparison of readings would show
    // it. Setting the flag keeps NoteMilestones from noting it again.
    if (player.SlotUnlocked(1)) {
        unlocked[1] = true;
        r.milestones.push_back({sim / 60, sim / 60, "unlock", 1, r.unlockPrices[0]});
    }
    while (sim < total) {
        const double playedBefore = player.PlaySeconds();
        // 0 means the player has just played; a positive answer is how many seconds the game stays
        // closed, with nothing played yet.
        const double closed = profile->Step(player, sim);
        if (closed > 0) {
            // A closure is cut at the end of the run. The idle player's first session ends at 180
            // s and asks for 16200 - 180 = 16020 s; in a one-hour run the gap becomes 3420 s, and
            // the loop ends without opening the game again.
            const double gap = std::min(closed, total - sim);
            sampleUpTo(sim + gap, reading);  // nothing changes while the game is closed
            sim += gap;
            if (sim >= total) break;
            if (!player.CloseFor(gap, error)) return false;
        }
        // Adds the frames run by Step and by the reopening; the closed time itself was added
        // above.
        sim += player.PlaySeconds() - playedBefore;
        const LabReading now = player.Read();
        // Must run before `reading` is replaced, as it compares the two.
        NoteMilestones(player, reading, now, sim, r, lastSlotFinish, unlocked, finished);
        reading = now;
        // The number of entries tells which hour comes next: with two recorded, the third is due
        // at 10800 s. Each entry is the wall time since the one before.
        if (sim >= 3600.0 * static_cast<double>(r.wallSecondsPerHour.size() + 1)) {
            const double wall = std::chrono::duration<double>(Steady::now() - started).count();
            r.wallSecondsPerHour.push_back(wall - lastHourWall);
            lastHourWall = wall;
        }
        // True about once per simulated minute, which also paces the housekeeping below.
        if (sim >= nextSample) {
            sampleUpTo(sim, reading);
            // The simulation reads no analytics: keep none (a relaunch makes new services).
            if (AnalyticsServices* a = host.App().Analytics(); a && a->Recorder()) a->Recorder()->TakeAll();
            // A simulated minute is shorter than delivering it: let the outbox empty before its bound.
            if (delivery && delivery->Outbox()->Count() + delivery->Outbox()->Uncommitted() > 10000) delivery->Worker().Drain(60);
            bar.Show(sim);
        }
    }
    // Taken before the final delivery, so waiting for the collector does not lower the frames per
    // second.
    r.wallSeconds = std::chrono::duration<double>(Steady::now() - started).count();
    r.simulatedSeconds = sim;
    r.playSeconds = player.PlaySeconds();
    r.frames = player.FramesRun();
    r.taps = player.Taps();
    r.claims = player.Claims();
    r.last = reading;
    r.features = player.Features();
    if (delivery) {
        // Every event made is delivered before the run counts as done.
        if (!delivery->Worker().Drain(600)) {
            error = "--deliver: the collector did not take every event within 10 minutes";
            return false;
        }
        r.deliveredEvents = delivery->Worker().DeliveredEvents();
    }
    // Comes last, so a run whose events were not all delivered puts no CSV files in place.
    if (!options.outDir.empty() && !files.Write(r, error)) return false;
    return true;
}

// Slots without a milestone show "-". Needs unlockPrices to hold a price for each slot.
std::string SlotTable(const SimulationResult& r) {
    std::ostringstream out;
    out << "slot  unlock price  unlocked at (min)  finished at (min)  took (min)\n";
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const Milestone *unlock = nullptr, *finish = nullptr;
        for (const Milestone& m : r.milestones) {
            // A level can carry the same number as a slot, so the kind is tested as well.
            if (m.number != slot) continue;
            if (m.kind == "unlock") unlock = &m;
            if (m.kind == "slot_finished") finish = &m;
        }
        char line[160];
        // Milestones are kept in minutes while Minutes expects seconds, hence the factor of 60.
        std::snprintf(line, sizeof line, "%4d  %12.0f  %17s  %17s  %10s\n", slot, r.unlockPrices[static_cast<size_t>(slot - 1)],
                      unlock ? Minutes(unlock->minute * 60).c_str() : "-", finish ? Minutes(finish->minute * 60).c_str() : "-",
                      finish ? Minutes(finish->detail * 60).c_str() : "-");
        out << line;
    }
    return out.str();
}

// Goes through the slots in order and stops at the first one not unlocked or not finished, since
// later slots have no duration to compare with. Wrong durations do not stop it, so one run can
// give several messages.
std::vector<std::string> PacingProblems(const SimulationResult& r) {
    std::vector<std::string> problems;
    auto find = [&](const char* kind, int slot) -> const Milestone* {
        for (const Milestone& m : r.milestones)
            if (m.kind == kind && m.number == slot) return &m;
        return nullptr;
    };
    char line[200];
    double previous = 0;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // Slot 1 is free, so no unlock is asked of it.
        if (slot > 1 && !find("unlock", slot)) {
            std::snprintf(line, sizeof line, "slot %d's unlock price %.0f was not reached", slot,
                          r.unlockPrices[static_cast<size_t>(slot - 1)]);
            problems.push_back(line);
            break;
        }
        const Milestone* finished = find("slot_finished", slot);
        if (!finished) {
            std::snprintf(line, sizeof line, "slot %d was not finished in %.1f simulated hours", slot, r.simulatedSeconds / 3600);
            problems.push_back(line);
            break;
        }
        const double took = finished->detail;
        // Both limits are allowed: exactly 10 or exactly 20 minutes passes.
        if (slot == 1 && (took < 10 || took > 20)) {
            std::snprintf(line, sizeof line, "slot 1 took %.2f min, not 10 to 20", took);
            problems.push_back(line);
        }
        // After a slot of 20 minutes the next must take more than 22: 21 is reported, 23 passes.
        if (slot > 1 && took <= previous * 1.1) {
            std::snprintf(line, sizeof line, "slot %d took %.2f min, not clearly longer than slot %d's %.2f", slot, took,
                          slot - 1, previous);
            problems.push_back(line);
        }
        // Kept even when the slot was reported, so the next one is held against the time really
        // taken.
        previous = took;
    }
    for (std::string& p : problems) p += "\n" + SlotTable(r);
    return problems;
}

// Exit code 2 means bad flags, 1 a run that failed and 0 success or help. Errors go to stderr and
// the summary to stdout, so the summary can be redirected alone.
int RunSimulate(int argc, char** argv, int first) {
    SimulateOptions options;
    std::string error;
    if (!ParseSimulateFlags(argc, argv, first, options, error)) {
        std::cerr << "hybridlab simulate: " << error << "\n" << SimulateUsage();
        return 2;
    }
    if (options.help) {
        SimulateOptions unused;
        std::cout << SimulateUsage()
                  << "\nPlays the real game headless at a fixed frame step as the player profile would, and\n"
                     "prints what happened (with --out, as CSV files too).\n\nFlags:\n"
                  << SimulateTable(unused).FlagsHelp();
        return 0;
    }
    // The bar rewrites its line with control characters, so it is drawn only when stderr is a
    // terminal.
    options.progressBar = ::isatty(STDERR_FILENO) == 1;
    SimulationResult r;
    if (!Simulate(options, r, error)) {
        std::cerr << "hybridlab simulate: " << error << "\n";
        return 1;
    }
    std::vector<std::string> found, missing;
    for (const FeatureProbe& f : r.features) (f.found ? found : missing).push_back(f.name);
    const LabReading& g = r.last;
    std::printf("simulate: profile %s, %.1f h simulated (%.1f h of play) in %.2f s: %llu frames, %.0f frames/s\n",
                r.profile.c_str(), r.simulatedSeconds / 3600, r.playSeconds / 3600, r.wallSeconds,
                static_cast<unsigned long long>(r.frames), r.FramesPerSecond());
    std::printf("  DNA %.4g, income %.4g/s, diamonds %lld, level %d, parts %lld, slots finished %d of %d, multiplier %g\n",
                g.dna, g.incomePerSecond, static_cast<long long>(g.diamonds), g.level, static_cast<long long>(g.partsOwned),
                g.slotsFinished, kSlotCount, g.multiplier);
    std::printf("  taps %lld, bonus claims %lld\n", static_cast<long long>(r.taps), static_cast<long long>(r.claims));
    if (!options.deliverUrl.empty()) std::printf("  analytics events delivered %lld\n", static_cast<long long>(r.deliveredEvents));
    // Compares the first, middle and last hour to show whether the cost grows during a run. With
    // five entries `middle` is 2, printed as hour 3; fewer than two leave nothing to compare.
    if (const auto& hours = r.wallSecondsPerHour; hours.size() >= 2) {
        const size_t middle = hours.size() / 2;
        std::printf("  cost of a simulated hour: hour 1 %.3f s, hour %zu %.3f s, hour %zu %.3f s\n", hours.front(), middle + 1,
                    hours[middle], hours.size(), hours.back());
    }
    // Only this profile calls ClaimBonuses, so the feature lists are printed for it alone.
    if (r.profile == "engaged") {
        std::printf("  features found: %s\n", found.empty() ? "none" : Join(found, ", ").c_str());
        std::printf("  features not in this game yet: %s\n", missing.empty() ? "none" : Join(missing, ", ").c_str());
    }
    std::printf("%s", SlotTable(r).c_str());
    if (!options.outDir.empty())
        std::printf("  wrote %s and %s\n", (options.outDir / (r.profile + "-timeline.csv")).c_str(),
                    (options.outDir / (r.profile + "-milestones.csv")).c_str());
    return 0;
}

}  // namespace hl
