// The balance simulator: the pacing the tapper profile meets, its files, and its answers to bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/sim/simulator.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// Gives a path with nothing at it; the caller or the code under test makes the folder. The process
// id keeps test processes running side by side apart, and clearing leftovers matters because
// fs::copy without an overwrite option fails on a file that already exists.
fs::path TempDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("hl-sim-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// The pacing of the game as a player who taps and buys all the time meets it: the first animal in
// 10 to 20 minutes, each later one clearly longer than the one before, and every slot's unlock price
// earned on the way. A change of the cost tables that breaks this prints the table of times.
TEST(SimulatePacing, TapperMeetsThePacingOfEverySlot) {
    SimulateOptions options;
    options.profile = "tapper";
    options.hours = 8;  // the eighth slot is finished after about 7.7 hours
    options.contentDir = HL_CONTENT_DIR;
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(options, r, error)) << error;
    std::printf("[ pacing ] tapper, %.0f frames/s of simulation\n%s", r.FramesPerSecond(), SlotTable(r).c_str());
    // An empty list means the pacing holds. Each problem is added as its own failure, so one run
    // shows them all.
    for (const std::string& problem : PacingProblems(r)) ADD_FAILURE() << problem;
}

// A cost table that breaks the promise is caught and shown: slot 3 made quick to finish.
TEST(SimulatePacing, ACostTableThatBreaksThePacingFailsWithTheTable) {
    // The edit is made in a copy, so the real tables stay as they are for the other tests.
    const fs::path content = TempDir("content");
    fs::copy(HL_CONTENT_DIR, content, fs::copy_options::recursive);
    std::stringstream table;
    table << std::ifstream(content / "tables" / "slot3.json").rdbuf();
    std::string text = table.str();
    // Sets every needToFinish in the table to 2. The searched text is 16 characters long, so at
    // then stands on the value, and everything up to the next closing brace is replaced: 450}
    // would become 2}. This relies on needToFinish being the last member of its object; a member
    // after it would be erased too. The next search starts at the new value, so the loop moves on.
    for (size_t at = 0; (at = text.find("\"needToFinish\": ", at)) != std::string::npos;) {
        at += 16;
        text.replace(at, text.find('}', at) - at, "2");
    }
    // The temporary stream closes at the end of this statement, so the whole table is on disk
    // before Simulate reads it.
    std::ofstream(content / "tables" / "slot3.json") << text;

    SimulateOptions options;
    options.profile = "tapper";
    options.hours = 1.5;
    options.contentDir = content;
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(Simulate(options, r, error)) << error;
    const auto problems = PacingProblems(r);
    // Has to be an ASSERT, because the checks below index problems[0].
    ASSERT_GE(problems.size(), 1u) << SlotTable(r);
    // rfind with position 0 looks at the start of the text and nowhere else, so this means "begins
    // with".
    EXPECT_EQ(problems[0].rfind("slot 3 took ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find("not clearly longer than slot 2's"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("slot  unlock price  unlocked at (min)"), std::string::npos) << "no table of times";
    fs::remove_all(content);
}

// A file that cannot be opened gives an empty list, which the callers' size checks report. A
// newline at the end of the file adds no empty line.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every profile plays; the files hold a row a simulated minute and the milestones in time order.
TEST(Simulate, EachProfileWritesItsTimelineAndMilestones) {
    const fs::path out = TempDir("files");
    for (const std::string profile : {"idle", "tapper", "engaged"}) {
        SCOPED_TRACE(profile);
        SimulateOptions options;
        options.profile = profile;
        // The idle profile plays in a few short sessions a day, so it gets half a day where the
        // others need half an hour.
        options.hours = profile == "idle" ? 12 : 0.5;
        options.outDir = out;
        options.contentDir = HL_CONTENT_DIR;
        SimulationResult r;
        std::string error;
        ASSERT_TRUE(Simulate(options, r, error)) << error;
        const auto timeline = Lines(out / (profile + "-timeline.csv"));
        // Half an hour gives 32 lines: the header, minute 0 and minutes 1 to 30. Twelve hours give
        // 722.
        ASSERT_EQ(timeline.size(), static_cast<size_t>(options.hours * 60 + 2));  // a header, minutes 0..H*60
        EXPECT_EQ(timeline[0],
                  "minute,play_minute,dna,income_per_second,diamonds,level,parts_owned,slots_finished,slots_unlocked,"
                  "multiplier");
        EXPECT_EQ(timeline[1].rfind("0,0,", 0), 0u) << timeline[1];
        EXPECT_EQ(timeline.back().rfind(std::to_string(static_cast<int>(options.hours * 60)) + ",", 0), 0u);
        const auto milestones = Lines(out / (profile + "-milestones.csv"));
        ASSERT_GE(milestones.size(), 2u);
        EXPECT_EQ(milestones[0], "minute,play_minute,milestone,number,detail");
        // Cuts off the two minute columns and compares the rest of the first milestone. If that
        // row is no unlock, find gives npos and substr throws, which also fails the test.
        EXPECT_EQ(milestones[1].substr(milestones[1].find(",unlock,")), ",unlock,1,30");
        EXPECT_GT(r.last.partsOwned, 0);
        if (profile == "idle") {
            // Four short sessions a day: most of the time the game is closed.
            EXPECT_LT(r.playSeconds, 0.1 * r.simulatedSeconds);
            EXPECT_EQ(r.taps, 0);
        } else {
            // These profiles keep the game open for the whole run, so play time and simulated time
            // may differ by a second at most.
            EXPECT_NEAR(r.playSeconds, r.simulatedSeconds, 1.0);
            // Half an hour is 1800 seconds, so more than 5100 taps means nearly three a second or
            // more.
            EXPECT_GT(r.taps, 3 * 1700);
        }
        if (profile == "engaged") {
            bool bonusClaims = false;
            for (const FeatureProbe& f : r.features) bonusClaims |= f.name == "bonus claims" && f.found;
            EXPECT_TRUE(bonusClaims);
        }
        // The folder is shared by the profiles and looked through after each run, so a temporary
        // file left by a run is reported under that profile's trace.
        for (const auto& entry : fs::directory_iterator(out))
            EXPECT_EQ(entry.path().extension(), ".csv") << "left aside: " << entry.path();
    }
    fs::remove_all(out);
}

// A run's result does not depend on anything but its options.
TEST(Simulate, SameSeedSameRun) {
    // Both runs use the same options object in one process, so state carried over from the first
    // run would show up as a difference in the second.
    SimulateOptions options;
    options.profile = "engaged";
    options.hours = 0.25;
    options.contentDir = HL_CONTENT_DIR;
    SimulationResult a, b;
    std::string error;
    ASSERT_TRUE(Simulate(options, a, error)) << error;
    ASSERT_TRUE(Simulate(options, b, error)) << error;
    // Equal lengths must hold before the loop, which uses a's size to index b.
    ASSERT_EQ(a.timeline.size(), b.timeline.size());
    for (size_t i = 0; i < a.timeline.size(); ++i) {
        EXPECT_EQ(a.timeline[i].reading.dna, b.timeline[i].reading.dna) << "minute " << i;
        EXPECT_EQ(a.timeline[i].reading.partsOwned, b.timeline[i].reading.partsOwned) << "minute " << i;
    }
}

// The pointers lead into the strings of words, so words must outlive the result and stay unchanged
// while it is used. No null pointer closes the list; the reader has to go by the count.
std::vector<char*> Argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return argv;
}

TEST(SimulateFlags, BadInputNamesTheFlagAndWhatItAccepts) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is the expected start of the error. The hours cases cover both sides of the
    // range, a value that is no number and a number with text after it; the last ones cover
    // missing flags, a missing value and an unknown flag.
    const std::vector<Case> cases = {
        {{"--profile", "whale", "--hours", "1"}, "--profile: unknown profile \"whale\"; the profiles are idle, tapper, engaged"},
        {{"--profile", "idle", "--hours", "-3"}, "--hours: expected simulated hours above 0 and at most 744, got -3"},
        {{"--profile", "idle", "--hours", "0"}, "--hours: expected simulated hours above 0 and at most 744, got 0"},
        {{"--profile", "idle", "--hours", "100000"}, "--hours: expected simulated hours above 0 and at most 744, got 100000"},
        {{"--profile", "idle", "--hours", "nan"}, "--hours: expected simulated hours above 0 and at most 744, got nan"},
        {{"--profile", "idle", "--hours", "2h"}, "--hours: expected simulated hours above 0 and at most 744, got 2h"},
        {{"--profile", "idle", "--hours", "1", "--seed", "-1"}, "--seed: expected a whole number 0 or above, got -1"},
        {{"--profile", "idle"}, "--hours is required"},
        {{"--hours", "1"}, "--profile is required"},
        {{"--profile", "idle", "--hours"}, "--hours needs a value"},
        {{"--profile", "idle", "--hours", "1", "--fast"}, "unknown flag --fast"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"hybridlab", "simulate"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        auto argv = Argv(words);
        SimulateOptions options;
        std::string error;
        // Parsing starts at index 2, after the program name and the command word.
        EXPECT_FALSE(ParseSimulateFlags(static_cast<int>(argv.size()), argv.data(), 2, options, error)) << c.message;
        // Compares the beginning only, so the parser is free to add more text after the message.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
    std::vector<std::string> good = {"hybridlab", "simulate", "--profile", "engaged", "--hours", "1.5", "--seed", "7", "--out", "x"};
    auto argv = Argv(good);
    SimulateOptions options;
    std::string error;
    ASSERT_TRUE(ParseSimulateFlags(static_cast<int>(argv.size()), argv.data(), 2, options, error)) << error;
    EXPECT_EQ(options.profile, "engaged");
    EXPECT_EQ(options.hours, 1.5);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.outDir, "x");
}

// An --out that cannot take the files: the error says so and nothing is written anywhere.
TEST(Simulate, UnwritableOutLeavesNothing) {
    const fs::path base = TempDir("unwritable");
    fs::create_directories(base);
    std::ofstream(base / "a-file") << "not a folder";
    const fs::path locked = base / "locked";
    fs::create_directories(locked);
    // Without the write permission no file can be made inside, while read and execute still allow
    // the folder to be listed for the emptiness check below.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes anywhere
    struct Case {
        fs::path out;
        std::string message;
    };
    // The first path is itself a plain file; the second lies below one, so the folder cannot be
    // created.
    std::vector<Case> cases = {{base / "a-file", "is not a folder"}, {base / "a-file" / "below", "cannot make the folder"}};
    // Permission bits do not hold root back, so this case would fail when the tests run as root.
    if (!root) cases.push_back({locked, "cannot write in"});
    for (const Case& c : cases) {
        SimulateOptions options;
        options.profile = "tapper";
        options.hours = 0.1;
        options.outDir = c.out;
        options.contentDir = HL_CONTENT_DIR;
        SimulationResult r;
        std::string error;
        EXPECT_FALSE(Simulate(options, r, error)) << c.out;
        EXPECT_NE(error.find("--out: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Gives the write permission back so that the cleanup also works if a run did leave something
    // inside.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(locked));
    // Just a-file and locked may be there, which also catches files written beside the requested
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 2);
    fs::remove_all(base);
}

// The command itself: a bad flag exits 2 with the error on standard error and writes nothing; a run
// off a terminal prints its summary and no progress bar.
TEST(SimulateCommand, ErrorsAndSummary) {
    const fs::path out = TempDir("command");
    // The captured output goes to files next to the folder, not into it, so whether the folder
    // exists depends on the command alone.
    const std::string bad = std::string(HL_BINARY) + " simulate --profile whale --hours 1 --out " + out.string() +
                            " > " + (out.string() + ".out") + " 2> " + (out.string() + ".err");
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
    EXPECT_FALSE(fs::exists(out));
    std::stringstream err;
    err << std::ifstream(out.string() + ".err").rdbuf();
    EXPECT_NE(err.str().find("unknown profile \"whale\"; the profiles are idle, tapper, engaged"), std::string::npos);

    // The redirections empty both capture files first, so the error text of the run above cannot
    // reach the checks below.
    const std::string good = std::string(HL_BINARY) + " simulate --profile tapper --hours 0.2 --out " + out.string() +
                             " > " + (out.string() + ".out") + " 2> " + (out.string() + ".err");
    EXPECT_EQ(WEXITSTATUS(std::system(good.c_str())), 0);
    std::stringstream summary, quiet;
    summary << std::ifstream(out.string() + ".out").rdbuf();
    quiet << std::ifstream(out.string() + ".err").rdbuf();
    EXPECT_NE(summary.str().find("simulate: profile tapper, 0.2 h simulated"), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("frames/s"), std::string::npos);
    EXPECT_EQ(quiet.str(), "");
    EXPECT_TRUE(fs::exists(out / "tapper-timeline.csv"));
    fs::remove_all(out);
    // The capture files lie outside the folder and need their own removal.
    fs::remove(out.string() + ".out");
    fs::remove(out.string() + ".err");
}

}  // namespace
}  // namespace hl
