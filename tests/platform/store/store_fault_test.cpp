// The store under a failing disk, a power cut and a killed process: what was acknowledged stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <thread>

#include "fault_vfs.h"
#include "platform/store/store_file.h"
#include "store_test_support.h"

namespace hl {
namespace {
using namespace test;

// What the writer of the crash test reports on its pipe besides the number of each acknowledged save.
constexpr int32_t kToldOfLostSaves = -1;  // its start said saves were lost
constexpr int32_t kAutosaveBegins = -2;   // an autosave's flush begins

// The writer of the crash test, in a process started from this program: plays and saves in a loop,
// as the game does, and reports each acknowledged save on a pipe, until it is killed. Every other
// save is an autosave (the store flushed as a pause would leave it, "Scene" 0 and "LastTime" now,
// while the running game keeps its own "Scene" 1), the others a pause (the game's own values).
[[maybe_unused]] const bool kWriterProcess = [] {
    const char* store = std::getenv("HL_STORE_WRITER");
    if (store == nullptr) return false;
    const int fd = std::atoi(std::getenv("HL_STORE_WRITER_FD"));
    auto report = [fd](int32_t what) {
        if (write(fd, &what, sizeof what) != sizeof what) _exit(1);
    };
    SqliteBackendOptions options;
    options.backups = false;
    options.lockFolder = true;  // as the game holds its folder
    PrefStore prefs(std::make_shared<SqliteBackend>(store, options));
    while (auto notice = prefs.TakeNotice()) {
        if (notice->kind == StoreNoticeKind::RecentSavesLost) report(kToldOfLostSaves);
    }
    for (int32_t n = prefs.GetInt("Counter", 0) + 1;; ++n) {
        prefs.SetInt("Counter", n);
        for (int i = 0; i < 20; ++i) prefs.SetInt("Part" + std::to_string(i), n);
        bool saved = false;
        if (n % 2 == 0) {
            prefs.SetInt("Scene", 1);
            report(kAutosaveBegins);
            saved = prefs.SaveWith([&] {
                prefs.SetInt("Scene", 0);
                prefs.SetString("LastTime", std::to_string(n));
            });
        } else {
            prefs.SetInt("Scene", 0);
            prefs.SetString("LastTime", std::to_string(n));
            saved = prefs.Save();
        }
        if (saved) report(n);
    }
}();

class FaultTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        FaultVfs::Get().Reset();
        vfs = kFaultVfsName;
    }
    void TearDown() override {
        FaultVfs::Get().Reset();
        StoreFixture::TearDown();
    }

public:
    // The key "Counter" as another program would read the file now.
    int64_t CounterOnDisk() {
        StoreCheck check = CheckStoreFile(path);
        EXPECT_EQ(check.health, StoreHealth::Sound) << check.problem;
        EXPECT_EQ(QueryOne(path, "PRAGMA integrity_check"), "ok");
        auto it = check.values.find("Counter");
        return it == check.values.end() ? 0 : std::get<int32_t>(it->second);
    }
};

TEST_F(FaultTest, AFloatThatIsNotFiniteNeverReachesTheFileNorBlocksTheOthers) {
    auto store = Open();
    store->SetFloat("K", 2.5f);
    ASSERT_TRUE(store->Save());
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        store->SetFloat("K", bad);
        store->SetFloat("Fresh", bad);
    }
    EXPECT_EQ(store->GetFloat("K", 0), 2.5f) << "the last finite value stays";
    EXPECT_FALSE(store->HasKey("Fresh"));
    store->SetInt("Other", 5);
    ASSERT_TRUE(store->Save());
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("Other", 0), 5);
    EXPECT_EQ(store->GetFloat("K", 0), 2.5f);
    size_t lines = 0;
    for (const std::string& line : log) lines += line.find("not finite") != std::string::npos;
    EXPECT_EQ(lines, 2u) << "once for each key";
}

TEST_F(FaultTest, AStoreThatCannotBeOpenedIsTriedAgainAtEverySave) {
    fs::create_directories(path);  // a folder where the file should be
    auto store = Open();
    EXPECT_EQ(lastBackend->GetMode(), SqliteBackend::Mode::Unavailable);
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::CannotOpen, 0}}));
    store->SetInt("Level", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(Notices(*store).empty()) << "told once, not at every save";
    fs::remove(path);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::SavingAgain, 0}}));
    store.reset();
    EXPECT_EQ(Open()->GetInt("Level", 1), 2);
}

// A disk that refuses writable opens, and a file that opens read-only without a word.
class ReadOnlyTest : public FaultTest, public ::testing::WithParamInterface<bool> {
public:
    void MakeReadOnly(bool readOnly) {
        if (GetParam()) FaultVfs::Get().DowngradeWritableOpens(readOnly);
        else FaultVfs::Get().RefuseWritableOpens(readOnly);
    }
};

TEST_P(ReadOnlyTest, AStoreThatCanBeReadButNotWrittenIsOpenedReadOnlyAndNothingIsLost) {
    {
        auto store = Open();
        store->SetFloat("Money", 500);
        ASSERT_TRUE(store->Save());
    }
    MakeReadOnly(true);
    auto store = Open();
    EXPECT_EQ(lastBackend->GetMode(), SqliteBackend::Mode::ReadOnly);
    EXPECT_EQ(store->GetFloat("Money", 30), 500.0f) << "the player sees their game";
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::ReadOnly, 0}}));
    store->SetFloat("Money", 600);
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(Notices(*store).empty());
    MakeReadOnly(false);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::SavingAgain, 0}}));
    store.reset();
    EXPECT_EQ(Open()->GetFloat("Money", 30), 600.0f);
}

INSTANTIATE_TEST_SUITE_P(Disks, ReadOnlyTest, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "ReadOnlyFile" : "RefusingDisk"; });

// For every byte count at which the disk fills up (or fails) during a save: the previous save
// stays whole, the changes wait in memory, the player is told once, and the retry succeeds.
TEST_F(FaultTest, AFailedSaveKeepsThePreviousSaveWholeAndTheRetrySucceeds) {
    int failures = 0;
    for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        for (int64_t bytes = 0; bytes <= 64 * 1024; bytes += 2048) {
            FaultVfs::Get().Reset();
            fs::remove_all(path.parent_path());
            auto store = Open();
            for (int i = 0; i < 300; ++i) store->SetInt("Part" + std::to_string(i), 1);
            store->SetInt("Counter", 1);
            ASSERT_TRUE(store->Save());
            Notices(*store);
            for (int i = 0; i < 300; ++i) store->SetInt("Part" + std::to_string(i), 2);
            store->SetInt("Counter", 2);
            FaultVfs::Get().FailWritesAfter(bytes, code);
            if (store->Save()) continue;
            ++failures;
            EXPECT_EQ(store->UnsavedCount(), 301u);
            EXPECT_EQ(CounterOnDisk(), 1) << bytes;
            EXPECT_EQ(std::get<int32_t>(CheckStoreFile(path).values.at("Part299")), 1);
            EXPECT_FALSE(store->Save()) << "the disk is still full";
            const StoreNoticeKind told = code == SQLITE_FULL ? StoreNoticeKind::DiskFull : StoreNoticeKind::CannotSave;
            EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{told, 0}})) << bytes;
            FaultVfs::Get().FailWritesAfter(-1, 0);
            ASSERT_TRUE(store->Save()) << bytes;
            EXPECT_EQ(Notices(*store), (std::vector<StoreNotice>{{StoreNoticeKind::SavingAgain, 0}}));
            EXPECT_EQ(CounterOnDisk(), 2);
            EXPECT_EQ(std::get<int32_t>(CheckStoreFile(path).values.at("Part299")), 2);
        }
    }
    EXPECT_GT(failures, 10) << "the limits must fall inside saves";
}

// Saves until the power goes at a random write or sync; then the file as the disk kept it.
struct PowerCutOutcome {
    int lost = 0;  // trials that lost a save which had been acknowledged
    int told = 0;  // trials whose next start told the player that saves were lost
};

bool ToldOfLostSaves(PrefStore& store) {
    bool told = false;
    while (auto notice = store.TakeNotice()) told |= notice->kind == StoreNoticeKind::RecentSavesLost;
    return told;
}

PowerCutOutcome PowerCutTrials(FaultTest& test, bool fullSync, int trials, int64_t& counterOnDisk) {
    std::mt19937 random(fullSync ? 11 : 12);
    PowerCutOutcome outcome;
    SqliteBackendOptions options = test.Options();
    options.fullSync = fullSync;
    options.backups = false;
    for (int trial = 0; trial < trials; ++trial) {
        FaultVfs::Get().Reset();
        const int64_t acknowledgedBefore = counterOnDisk;
        int64_t acknowledged = counterOnDisk;
        {
            PrefStore store(std::make_shared<SqliteBackend>(test.path, options));
            outcome.told += ToldOfLostSaves(store);
            FaultVfs::Get().HoldUnsyncedWritesAndCutAfter(std::uniform_int_distribution<int>(1, 120)(random));
            for (int32_t n = int32_t(acknowledged) + 1; !FaultVfs::Get().PowerIsCut(); ++n) {
                store.SetInt("Counter", n);
                store.SetFloat("Money", float(n) * 1.5f);
                if (store.Save()) acknowledged = n;
            }
        }
        FaultVfs::Get().Reset();
        counterOnDisk = test.CounterOnDisk();
        // A loss of an earlier trial carried on is counted once, in its own trial.
        if (counterOnDisk < acknowledged && acknowledged > acknowledgedBefore) ++outcome.lost;
        counterOnDisk = std::max(counterOnDisk, acknowledged);
        if (::testing::Test::HasFatalFailure()) break;
    }
    PrefStore last(std::make_shared<SqliteBackend>(test.path, options));  // the start after the last cut
    outcome.told += ToldOfLostSaves(last);
    return outcome;
}

// With full sync nothing acknowledged is lost, and no start takes a cut for a loss; with a weaker
// sync saves are lost, and each start after such a cut says so.
TEST_F(FaultTest, APowerCutLosesNoAcknowledgedSaveAndWithoutFullSyncItWouldAndSaysSo) {
    const int trials = std::getenv("HYBRIDLAB_LONG_TESTS") ? 1000 : 80;
    int64_t counter = 0;
    const PowerCutOutcome full = PowerCutTrials(*this, true, trials, counter);
    std::printf("power cuts with full sync: %d trials, %d lost an acknowledged save, %d told of a loss, "
                "the last acknowledged save %lld\n", trials, full.lost, full.told, static_cast<long long>(counter));
    EXPECT_EQ(full.lost, 0);
    EXPECT_EQ(full.told, 0);
    EXPECT_GT(counter, trials / 2) << "saves were acknowledged before the cuts";
    fs::remove_all(path.parent_path());
    counter = 0;
    const PowerCutOutcome normal = PowerCutTrials(*this, false, trials, counter);
    std::printf("power cuts with normal sync: %d trials, %d lost an acknowledged save, %d told of a loss\n",
                trials, normal.lost, normal.told);
    EXPECT_GT(normal.lost, 0) << "the test could not tell a weaker sync";
    EXPECT_EQ(normal.told, normal.lost);
}

// A child process plays and saves in a loop, every other save an autosave, and reports each
// acknowledged save; it is killed at a random moment, often inside an autosave's flush. The store must
// open sound and whole, hold that save or a later one, stamp "LastTime" with the state it holds (an
// older stamp would pay played time again as offline time at the next start), hold "Scene" 0 (never a
// room return), and no start may take a kill for lost saves.
TEST_F(StoreFixture, AKilledProcessLosesNoAcknowledgedSave) {
    const int trials = std::getenv("HYBRIDLAB_LONG_TESTS") ? 2000 : 200;
    std::mt19937 random(5);
    int64_t lastAcknowledged = 0;
    int duringAutosave = 0, corrupt = 0, lost = 0, torn = 0, paidPlayedTime = 0, roomReturn = 0, falseAlarms = 0;
    for (int trial = 0; trial < trials; ++trial) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A process of its own, as the game is: nothing of this one's SQLite state comes along.
            close(pipeFds[0]);
            setenv("HL_STORE_WRITER", path.c_str(), 1);
            setenv("HL_STORE_WRITER_FD", std::to_string(pipeFds[1]).c_str(), 1);
            execl("/proc/self/exe", "store-writer", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int32_t message = 0, last = 0;
        while (read(pipeFds[0], &message, sizeof message) == sizeof message) {
            if (message > 0) lastAcknowledged = std::max<int64_t>(lastAcknowledged, message);
            falseAlarms += message == kToldOfLostSaves;
            last = message;
        }
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        duringAutosave += last == kAutosaveBegins;

        if (!fs::exists(path)) {
            ASSERT_EQ(lastAcknowledged, 0) << "killed before the store was first made";
            continue;
        }
        StoreCheck check = CheckStoreFile(path);
        if (check.health != StoreHealth::Sound || QueryOne(path, "PRAGMA integrity_check") != "ok") {
            ADD_FAILURE() << "trial " << trial << ": " << check.problem;
            ++corrupt;
            continue;
        }
        const int32_t onDisk = check.values.count("Counter") ? std::get<int32_t>(check.values.at("Counter")) : 0;
        if (onDisk < lastAcknowledged) {
            ADD_FAILURE() << "trial " << trial << ": " << onDisk << " on disk, " << lastAcknowledged << " acknowledged";
            ++lost;
        }
        if (onDisk == 0) continue;
        torn += std::get<int32_t>(check.values.at("Part19")) != onDisk;
        paidPlayedTime += std::get<std::string>(check.values.at("LastTime")) != std::to_string(onDisk);
        roomReturn += std::get<int32_t>(check.values.at("Scene")) != 0;
    }
    std::printf("kill -9 trials: %d, %d inside an autosave's flush; corrupt %d, acknowledged saves lost %d, "
                "torn saves %d, stamps older than the state %d, room returns %d, starts that took a kill for a "
                "loss %d; the last acknowledged save %lld\n",
                trials, duringAutosave, corrupt, lost, torn, paidPlayedTime, roomReturn, falseAlarms,
                static_cast<long long>(lastAcknowledged));
    EXPECT_EQ(corrupt + lost, 0);
    EXPECT_EQ(torn, 0) << "a save is all or nothing";
    EXPECT_EQ(paidPlayedTime, 0);
    EXPECT_EQ(roomReturn, 0);
    EXPECT_EQ(falseAlarms, 0);
    EXPECT_GT(duringAutosave, trials / 10) << "the kills must reach autosaves";
    EXPECT_GT(lastAcknowledged, trials) << "the children saved before being killed";
}

}  // namespace
}  // namespace hl
