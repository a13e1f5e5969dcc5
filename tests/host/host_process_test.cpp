// The game as real processes: how each way of ending a run keeps the game, and one owner per data
// folder. Every child is the real `hybridlab` program with its standard input and output on pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/host/game_app.h"
#include "platform/store/pref_store.h"
#include "platform/store/sqlite_backend.h"
#include "host_child.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


struct HostProcess : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("hl-host-process-" + std::to_string(::getpid()));
    fs::path data = root / "data";
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }
    std::vector<std::string> HostArgs() const {
        return {"host", "--data", data.string(), "--clock", "2026-03-01T10:00:00Z"};
    }
    PrefStore Saved() const {
        SqliteBackendOptions o;
        o.backups = false;
        return PrefStore(std::make_shared<SqliteBackend>(StorePathIn(data), o));
    }
};

bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Every orderly end saves what was played, as a pause does; only `relaunch` is a kill.
TEST_F(HostProcess, EveryOrderlyEndRunsThePauseAndFlushes) {
    struct Case {
        const char* name;
        int signal;  // 0: `quit`; -1: the end of the input
    };
    const Case cases[] = {{"quit", 0}, {"end of input", -1}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const Case& c : cases) {
        fs::remove_all(data);
        HostChild host(HostArgs());
        host.Send("load 1");
        ASSERT_EQ(host.Answer(), "ok") << c.name;
        host.Send("wait 2");
        host.Send("pref set Probe int 42");  // in memory only: the game flushes at a pause
        host.Send("pref set Scene int 1");
        ASSERT_EQ(host.Answer(), "ok");
        ASSERT_EQ(host.Answer(), "ok");
        ASSERT_EQ(host.Answer(), "ok");
        if (c.signal == 0) host.Send("quit");
        else if (c.signal < 0) host.CloseInput();
        else host.Signal(c.signal);  // while the host waits for its next line
        const int status = host.Wait();
        EXPECT_TRUE(ExitedWith(status, 0)) << c.name << ": status " << status << " " << host.Errors();
        PrefStore saved = Saved();
        EXPECT_EQ(saved.GetInt("Probe", 0), 42) << c.name;
        EXPECT_EQ(saved.GetInt("Scene", -1), 0) << c.name << ": the pause handler ran";
        EXPECT_NE(saved.GetString("LastTime", "0"), "0") << c.name << ": with its time stamp";
    }
}

TEST_F(HostProcess, ASignalEndsALongWaitAndTheGameIsSaved) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(data);
        HostChild host(HostArgs());
        host.Send("load 1");
        ASSERT_EQ(host.Answer(), "ok");
        host.Send("pref set Probe int 7");
        ASSERT_EQ(host.Answer(), "ok");
        host.Send("wait 5000000");  // most of a day of frames: far beyond the hang bound
        std::this_thread::sleep_for(300ms);
        host.Signal(signal);
        const int status = host.Wait();
        EXPECT_TRUE(ExitedWith(status, 0)) << signal << ": status " << status;
        EXPECT_EQ(Saved().GetInt("Probe", 0), 7) << signal;
    }
}

TEST_F(HostProcess, AScriptIsReadFromAPipe) {
    const fs::path fifo = root / "script";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> args = HostArgs();
    args.insert(args.end(), {"--script", fifo.string()});
    HostChild host(args);
    std::thread writer([&] { std::ofstream(fifo) << "pref set Probe int 5\npref get Probe\nquit\n"; });
    EXPECT_EQ(host.Answer(), "ok");
    EXPECT_EQ(host.Answer(), "ok int 5");
    EXPECT_EQ(host.Answer(), "ok");
    writer.join();
    EXPECT_TRUE(ExitedWith(host.Wait(), 0));
}

// One owner per data folder: every other front end or save command on it refuses in one line.
TEST_F(HostProcess, ASecondCopyOnAFolderInUseRefusesAndTouchesNothing) {
    const fs::path file = root / "my.save";
    {
        HostChild first(HostArgs());
        first.Send("pref set Level int 3");
        first.Send("pref save");
        ASSERT_EQ(first.Answer(), "ok");
        ASSERT_EQ(first.Answer(), "ok");
        first.Send("quit");
        ASSERT_TRUE(ExitedWith(first.Wait(), 0));
    }
    HostChild export_({"save", "export", file.string(), "--data", data.string()});
    ASSERT_TRUE(ExitedWith(export_.Wait(), 0)) << export_.Errors();

    HostChild owner(HostArgs());
    owner.Send("pref set Level int 9");
    ASSERT_EQ(owner.Answer(), "ok");
    const std::vector<std::vector<std::string>> others = {
        HostArgs(),
        {"save", "import", file.string(), "--data", data.string()},
        {"save", "export", (root / "other.save").string(), "--data", data.string()},
    };
    for (const auto& args : others) {
        HostChild other(args);
        const int status = other.Wait();
        EXPECT_TRUE(ExitedWith(status, 1)) << args[0] << " " << args[1] << ": status " << status;
        EXPECT_NE(other.Errors().find(kAlreadyOpenMessage), std::string::npos) << args[1];
    }
    EXPECT_FALSE(fs::exists(root / "other.save"));
    owner.Send("quit");
    ASSERT_TRUE(ExitedWith(owner.Wait(), 0));
    EXPECT_EQ(Saved().GetInt("Level", 1), 9) << "the owner's game, untouched by the import";

    HostChild import({"save", "import", file.string(), "--data", data.string()});
    EXPECT_TRUE(ExitedWith(import.Wait(), 0)) << "free again once the owner is gone: " << import.Errors();
    EXPECT_EQ(Saved().GetInt("Level", 1), 3);
}

// Many starts at once: each waits its turn or refuses; none fails half-way or leaves a temporary file.
TEST_F(HostProcess, StartsAtTheSameMomentNeverShareATemporaryName) {
    {
        PrefStore store = Saved();
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
    }
    std::vector<std::unique_ptr<HostChild>> hosts;
    for (int i = 0; i < 20; ++i) {
        hosts.push_back(std::make_unique<HostChild>(HostArgs()));
        hosts.back()->CloseInput();
    }
    int started = 0;
    for (auto& host : hosts) {
        const int status = host->Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 0 || code == 1) << code;
        if (code == 0) ++started;
        else EXPECT_NE(host->Errors().find(kAlreadyOpenMessage), std::string::npos);
    }
    EXPECT_GE(started, 1);
    EXPECT_EQ(Saved().GetInt("Level", 1), 4);
    for (const auto& entry : fs::recursive_directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace hl
