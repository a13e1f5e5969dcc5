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

namespace hl {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A generous bound on how long a child may take for anything: reached only when it hangs.
constexpr auto kHang = 20s;

class Child {
public:
    explicit Child(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        EXPECT_EQ(::pipe(err), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            args.insert(args.begin(), HL_BINARY);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(HL_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(in_, text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseInput() {
        ::close(in_);
        in_ = -1;
    }
    // The next answer line, or "(none)" when none comes before the hang bound.
    std::string Answer() {
        const auto until = std::chrono::steady_clock::now() + kHang;
        while (std::chrono::steady_clock::now() < until) {
            if (const size_t nl = outBuffer_.find('\n'); nl != std::string::npos) {
                std::string line = outBuffer_.substr(0, nl);
                outBuffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) break;
            outBuffer_.append(chunk, size_t(n));
        }
        return "(none)";
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The exit status as waitpid gives it; the child is killed (and the test fails) if it hangs.
    int Wait() {
        const auto until = std::chrono::steady_clock::now() + kHang;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the child did not end";
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        waited_ = true;
        return status;
    }
    std::string Errors() {
        std::string all;
        char chunk[4096];
        ssize_t n;
        ::fcntl(err_, F_SETFL, O_NONBLOCK);
        while ((n = ::read(err_, chunk, sizeof chunk)) > 0) all.append(chunk, size_t(n));
        return all;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool waited_ = false;
    std::string outBuffer_;
};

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
        Child host(HostArgs());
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
        Child host(HostArgs());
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
    Child host(args);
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
        Child first(HostArgs());
        first.Send("pref set Level int 3");
        first.Send("pref save");
        ASSERT_EQ(first.Answer(), "ok");
        ASSERT_EQ(first.Answer(), "ok");
        first.Send("quit");
        ASSERT_TRUE(ExitedWith(first.Wait(), 0));
    }
    Child export_({"save", "export", file.string(), "--data", data.string()});
    ASSERT_TRUE(ExitedWith(export_.Wait(), 0)) << export_.Errors();

    Child owner(HostArgs());
    owner.Send("pref set Level int 9");
    ASSERT_EQ(owner.Answer(), "ok");
    const std::vector<std::vector<std::string>> others = {
        HostArgs(),
        {"save", "import", file.string(), "--data", data.string()},
        {"save", "export", (root / "other.save").string(), "--data", data.string()},
    };
    for (const auto& args : others) {
        Child other(args);
        const int status = other.Wait();
        EXPECT_TRUE(ExitedWith(status, 1)) << args[0] << " " << args[1] << ": status " << status;
        EXPECT_NE(other.Errors().find(kAlreadyOpenMessage), std::string::npos) << args[1];
    }
    EXPECT_FALSE(fs::exists(root / "other.save"));
    owner.Send("quit");
    ASSERT_TRUE(ExitedWith(owner.Wait(), 0));
    EXPECT_EQ(Saved().GetInt("Level", 1), 9) << "the owner's game, untouched by the import";

    Child import({"save", "import", file.string(), "--data", data.string()});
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
    std::vector<std::unique_ptr<Child>> hosts;
    for (int i = 0; i < 20; ++i) {
        hosts.push_back(std::make_unique<Child>(HostArgs()));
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
