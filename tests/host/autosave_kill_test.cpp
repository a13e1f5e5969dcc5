// The real host killed with SIGKILL at random moments while it plays the laboratory and its autosaves
// flush, then started again on the same folder: the store opens sound, nothing the host had answered
// for more than one autosave period is lost, the start is a fresh one (no room return, the multi-buy
// at 1), and the offline earnings pay no second that was played and kept.
//
// Every session sets a probe key to the total time played so far before each stretch of play; the
// probe the next start finds tells which moment of play the store holds, and so from when the time
// away must be counted. The device clock is manual: it moves with the play and the next start's clock
// is set past the latest moment the killed session can have reached, plus a chosen time away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_child.h"

namespace hl {
namespace autosave_kill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr float kFrame = 0.25f;            // the frame time of every session: sums of it are exact
constexpr double kAutosavePeriod = 10.25;  // ten seconds of play and the frame that crosses them
constexpr int64_t kFirstClock = 1772359200;  // 2026-03-01T10:00:00Z
constexpr const char* kProbe = "PlayedQuarters";  // the test's own key: total play in quarter seconds

std::string IsoUtc(int64_t seconds) {
    const std::time_t t = seconds;
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// One run of `hybridlab host` on a data folder, its device clock set, and what this test reads of it.
class HostRun {
public:
    HostRun(const fs::path& data, int64_t clock)
        : child_({"host", "--data", data.string(), "--clock", IsoUtc(clock)}) {}

    void Send(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) child_.Send(line);
    }
    std::string Answer() { return child_.Answer(); }
    // Whether the process is writing or syncing one of the store's files at this instant.
    bool InStoreWrite() const {
        const std::string proc = "/proc/" + std::to_string(child_.Pid());
        std::ifstream syscall(proc + "/syscall");
        long number = -1;
        std::string fdHex;
        if (!(syscall >> number >> fdHex)) return false;
        if (number != SYS_write && number != SYS_pwrite64 && number != SYS_fsync && number != SYS_fdatasync) return false;
        std::error_code ec;
        const fs::path file = fs::read_symlink(proc + "/fd/" + std::to_string(std::stol(fdHex, nullptr, 16)), ec);
        return !ec && file.filename().string().starts_with("prefs.sqlite");
    }
    void Kill() { child_.Kill(); }
    // Every answer written before the end, once the process is gone.
    std::vector<std::string> RemainingAnswers() {
        std::vector<std::string> answers;
        for (std::string line = Answer(); line != "(none)"; line = Answer()) answers.push_back(line);
        return answers;
    }
    std::string Errors() { return child_.Errors(); }

private:
    HostChild child_;
};

// One command of a session and where the play stands once it is answered.
struct Step {
    std::string line;
    int64_t playedAfter;  // quarter seconds of play in this session once the command is answered
};

// What the start finds, read before the laboratory opens anything.
const std::vector<std::string> kStartReads = {"pref get " + std::string(kProbe), "pref get Scene",
                                             "pref get WholeSalePurchase", "pref get Gains"};

// The laboratory opened and the offline panel read, one second after it is due, then play: taps,
// purchases, the multi-buy at x10 and a room's scene number as the running game writes them, and
// stretches of play long and short, so that autosaves fall all through the session.
std::vector<Step> Session(std::mt19937& random, int64_t playedBefore, std::map<int64_t, int64_t>& probeClock,
                          int64_t sessionClock) {
    std::vector<Step> steps;
    int64_t played = 0;  // quarters
    auto add = [&](std::string line, int64_t quarters = 0) {
        played += quarters;
        steps.push_back({std::move(line), played});
    };
    for (const std::string& read : kStartReads) add(read);
    // The first animal slot open with its cat, past the introduction: the laboratory earns from the start.
    add("pref set Scientist int 1");
    add("pref set CatContainer int 1");
    add("pref set SlotPanel1unlocked int 1");
    add("dt 0.25");
    add("load 1");
    add("wait 1.5", 6);
    add("shown /Popups/GainedMoneyPanel");
    add("text /Popups/GainedMoneyPanel/Window/Away/OfflineAwayText");
    add("get @GainIncoming.offlineGain");
    add("get @GainIncoming.gainPercent");
    add("get @GainIncoming.offlineTime");
    add("shown /SaveNotice/Banner");
    add("call @GainIncoming.Claim");
    add("call @DailyIncoming.ClosePanel");
    const char* purchases[] = {"Head", "Body", "Legs", "Wing"};
    std::uniform_int_distribution<int> stretch(2, 60);  // quarters: half a second to fifteen seconds
    for (int round = 0; round < 12; ++round) {
        const int64_t total = playedBefore + played;
        probeClock[total] = sessionClock * 4 + played;
        add("pref set " + std::string(kProbe) + " int " + std::to_string(total));
        add("click /Canvas/Taps/TapButton");
        add(std::string("click /Canvas/Characters/SlotPanel1/Holder/CatContainer/") + purchases[round % 4] + "/BuyButton");
        add("pref set WholeSalePurchase int 10");
        add("pref set Scene int 1");
        const int quarters = stretch(random);
        add("wait " + std::to_string(quarters * kFrame), quarters);
    }
    return steps;
}

size_t IndexOf(const std::vector<Step>& steps, const std::string& line) {
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].line == line) return i;
    std::abort();
}

int64_t AwaySeconds(const std::string& answer) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(answer.c_str(), "ok \"%d:%d:%d\"", &h, &m, &s) != 3) return -1;
    return h * 3600 + m * 60 + s;
}

// The number an answer ends with: "ok 12.5", "ok float 3.24", "ok int 5".
double NumberIn(const std::string& answer) {
    const std::string last = answer.substr(answer.rfind(' ') + 1);
    return std::strtod(last.c_str(), nullptr);
}

std::string StoreTroubleIn(const fs::path& data, size_t logFrom) {
    std::string trouble;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.find("broken") != std::string::npos) trouble += " kept aside: " + name;
    }
    std::ifstream log(data / "developer.log");
    log.seekg(std::streamoff(logFrom));
    for (std::string line; std::getline(log, line);)
        for (const char* word : {"damaged", "restored", "broken", "holds save", "cannot", "fresh"})
            if (line.find(word) != std::string::npos) trouble += " log: " + line;
    return trouble;
}

size_t LogSize(const fs::path& data) {
    std::error_code ec;
    const auto size = fs::file_size(data / "developer.log", ec);
    return ec ? 0 : size_t(size);
}

struct Figures {
    int kills = 0, checkedStarts = 0, killedInStoreWrite = 0, corrupt = 0, lost = 0, paidPlayedTime = 0, roomReturn = 0;
    int offlinePanels = 0;
};

struct AutosaveKill : ::testing::Test {
    fs::path data = fs::temp_directory_path() / ("hl-autosave-kill-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(data); }
};

// How long a session's play takes once the start's reads are answered: the kills are spread over it.
std::chrono::microseconds PlaySpan(const fs::path& data) {
    std::mt19937 random(1);
    std::map<int64_t, int64_t> probes;
    const std::vector<Step> steps = Session(random, 0, probes, kFirstClock);
    std::vector<std::string> lines;
    for (const Step& s : steps) lines.push_back(s.line);
    lines.push_back("clock");
    lines.push_back("pref get Gains");
    HostRun host(data, kFirstClock);
    host.Send(lines);
    const size_t checks = IndexOf(steps, "call @DailyIncoming.ClosePanel") + 1;
    for (size_t i = 0; i < checks; ++i) EXPECT_NE(host.Answer(), "(none)") << steps[i].line;
    const auto start = Steady::now();
    for (size_t i = checks; i < steps.size(); ++i) EXPECT_NE(host.Answer(), "(none)") << steps[i].line;
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start);
    // The device clock moved with the play the session counts, no more: the next start's clock is right.
    EXPECT_EQ(host.Answer(), "ok \"" + IsoUtc(kFirstClock + steps.back().playedAfter / 4) + "\"");
    EXPECT_GT(NumberIn(host.Answer()), 0) << "the laboratory earns, so a start can pay offline earnings";
    host.Kill();
    fs::remove_all(data);
    fs::create_directories(data);
    return span;
}

TEST_F(AutosaveKill, AKilledGameStartsAgainFromItsLastAutosave) {
    const bool longRun = std::getenv("HYBRIDLAB_LONG_TESTS") != nullptr;
    const int trials = longRun ? 2000 : 20;
    const auto span = PlaySpan(data);
    std::printf("a session's play takes %lld us\n", (long long)span.count());
    std::mt19937 random(20260301);
    std::uniform_int_distribution<int64_t> killAfter(0, span.count() * 11 / 10);
    std::discrete_distribution<int> awayKind({3, 1, 1});  // no time away, a minute or so, hours

    Figures f;
    int64_t playedTotal = 0;     // quarters of play the killed sessions can have reached
    int64_t requiredProbe = -1;  // the newest probe an answered autosave holds
    std::map<int64_t, int64_t> probeClock = {{-1, kFirstClock * 4}};  // probe -> the clock when it was set, quarters
    int64_t clock = kFirstClock;
    for (int trial = 0; trial <= trials; ++trial) {
        const size_t logFrom = LogSize(data);
        const std::vector<Step> steps = Session(random, playedTotal, probeClock, clock);
        std::vector<std::string> lines;
        for (const Step& s : steps) lines.push_back(s.line);
        HostRun host(data, clock);
        host.Send(lines);
        const bool last = trial == trials;  // the last start only checks what the last kill left
        const size_t panel = IndexOf(steps, "shown /Popups/GainedMoneyPanel");
        const size_t banner = IndexOf(steps, "shown /SaveNotice/Banner");
        const size_t checks = IndexOf(steps, "call @DailyIncoming.ClosePanel") + 1;
        // The start's reads first, then the kill at a moment of the play.
        std::vector<std::string> answers;
        for (size_t i = 0; i < checks; ++i) answers.push_back(host.Answer());
        bool inWrite = false;
        if (!last) {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfter(random)));
            inWrite = host.InStoreWrite();
        }
        host.Kill();
        for (std::string& a : host.RemainingAnswers()) answers.push_back(std::move(a));
        const std::string where = "trial " + std::to_string(trial);

        // What this start found of the last kill: every read answered before the start's own play.
        if (answers.size() >= checks && trial > 0) {
            ++f.checkedStarts;
            const std::string probe = answers[0];
            const int64_t found = probe == "ok none" ? -1 : int64_t(NumberIn(probe));
            if (found < requiredProbe) {
                ++f.lost;
                ADD_FAILURE() << where << ": the store holds play up to " << found << " quarters, answered up to "
                              << requiredProbe;
            }
            if (!probeClock.contains(found)) {
                ++f.corrupt;
                ADD_FAILURE() << where << ": probe " << probe << " was never set";
            }
            const bool freshStart = (answers[1] == "ok int 0" || answers[1] == "ok none") &&
                                    (answers[2] == "ok int 1" || answers[2] == "ok none");
            if (!freshStart) {
                ++f.roomReturn;
                ADD_FAILURE() << where << ": the start finds " << answers[1] << " and multi-buy " << answers[2];
            }
            const std::string trouble = StoreTroubleIn(data, logFrom);
            const bool notice = answers[banner] != "ok false";
            if (!trouble.empty() || notice) {
                ++f.corrupt;
                ADD_FAILURE() << where << ":" << trouble << (notice ? " and the player is told" : "");
            }
            // The time away the store's LastTime gives may reach back to the saved moment of play, no further.
            const double gains = answers[3] == "ok none" ? 0 : NumberIn(answers[3]);
            if (answers[panel] == "ok true" && probeClock.contains(found)) {
                ++f.offlinePanels;
                const int64_t away = AwaySeconds(answers[panel + 1]);
                const double paid = NumberIn(answers[panel + 2]);
                const double percent = NumberIn(answers[panel + 3]);
                const double cap = NumberIn(answers[panel + 4]);
                const int64_t allowed = clock - probeClock[found] / 4 + 1;  // the stamps keep whole seconds
                const double allowedPay = gains * percent / 100 * std::min<double>(double(allowed), cap) * 1.0001;
                if (away > allowed || paid > allowedPay) {
                    ++f.paidPlayedTime;
                    ADD_FAILURE() << where << ": away " << answers[panel + 1] << " paying " << paid << " where at most "
                                  << allowed << " s (" << allowedPay << ") were not played";
                }
            } else if (gains > 0 && answers[panel] != "ok false") {
                ADD_FAILURE() << where << ": the offline panel answers " << answers[panel];
            }
        }
        if (last) {
            EXPECT_GE(answers.size(), checks) << host.Errors();
            break;
        }

        // What this session's answers promise the next start.
        const int64_t answeredPlay = answers.empty() ? -1 : steps[answers.size() - 1].playedAfter;
        const int64_t sessionProbeBase = playedTotal;
        for (const Step& s : steps) {
            if (!s.line.starts_with("pref set " + std::string(kProbe))) continue;
            const int64_t probe = std::stoll(s.line.substr(s.line.rfind(' ') + 1));
            const int64_t setAt = probe - sessionProbeBase;
            if (answeredPlay >= 0 && double(answeredPlay - setAt) * kFrame >= kAutosavePeriod)
                requiredProbe = std::max(requiredProbe, probe);
        }
        f.killedInStoreWrite += inWrite;
        // The next start: past the latest moment this session can have reached, then some time away.
        const int64_t sessionPlay = steps.back().playedAfter;
        playedTotal += sessionPlay;
        const int kind = awayKind(random);
        const int64_t away = kind == 0 ? 0 : kind == 1 ? 30 + int64_t(random() % 90) : 3600 + int64_t(random() % 20000);
        clock += (sessionPlay + 3) / 4 + away;
        ++f.kills;
    }
    std::printf("kill -9 trials of the host: %d, %d killed while writing or syncing the store after the start; "
                "%d starts checked: corrupt %d, acknowledged saves lost %d, offline earnings for played time %d, "
                "room returns %d (%d offline panels checked)\n",
                f.kills, f.killedInStoreWrite, f.checkedStarts, f.corrupt, f.lost, f.paidPlayedTime, f.roomReturn, f.offlinePanels);
    EXPECT_EQ(f.checkedStarts, trials);
    EXPECT_GT(f.offlinePanels, 0);
    if (longRun) {
        EXPECT_GT(f.killedInStoreWrite, trials / 20) << "the kills must reach the autosaves' flushes";
    }
}

}  // namespace
}  // namespace autosave_kill
}  // namespace hl
