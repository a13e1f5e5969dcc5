// A session recorded in the real window, played with the X server's own mouse and window events,
// replays in the headless host to the window's store and scene.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so a missing output shows up as a failed
// text check, not as an exception.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where an element's middle is in a 540 x 960 window: half the reference canvas, origin top left.
struct WindowPoint {
    int x = 0, y = 0;
    std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};

// Asks the host for the object's full path, then walks the live scene by name to that object and
// turns the middle of its rectangle into window pixels. An unknown address or a name not found on
// the way gives {0, 0}, which the test catches by asserting that y is above zero.
WindowPoint WindowCentreOf(hl::Host& host, const std::string& address) {
    const std::string answer = host.Execute("path " + address);
    if (answer.rfind("ok \"", 0) != 0) return {};
    // Drops the four characters before the path and the closing quote: an answer of 9 characters
    // holding "/A/B" gives substr(4, 4).
    const std::string path = answer.substr(4, answer.size() - 5);
    hl::SceneObject* o = nullptr;
    // Starts at 1 to skip the leading slash. For "/A/B" the names are cut at 1..2 and 3..4, then
    // from becomes 5, past the size of 4, and the loop ends.
    for (size_t from = 1; from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        const auto& list = o ? o->Children() : host.App().Eng().ActiveScene()->Roots();
        hl::SceneObject* next = nullptr;
        // Objects already marked for destruction may still be in the list under the same name, so
        // they are passed over. The loop runs to the end, so among live siblings of one name the
        // last is taken.
        for (const auto& c : list)
            if (c->name == name && !c->DestroyPending()) next = c.get();
        if (!next) return {};
        o = next;
        from = slash + 1;
    }
    // The object's origin is its pivot, so the middle lies (0.5 - pivot) * size away from it:
    // nothing for a pivot of 0.5, 100 to the right for a pivot of 0 and a width of 200.
    const hl::Vec3 c = o->WorldMatrix().Apply(
        {(0.5f - o->rect.pivot.x) * o->rect.size.x, (0.5f - o->rect.pivot.y) * o->rect.size.y, 0});
    // Canvas y grows upwards and window y downwards, hence the subtraction from 1920. Canvas point
    // (540, 960) becomes window point (270, 480).
    return {static_cast<int>(c.x / 2), static_cast<int>((1920 - c.y) / 2)};
}

class RecordedSessionTest : public ::testing::Test {
protected:
    // A skip returns before dir_ is set, and TearDown still runs after it; that is why TearDown
    // tests dir_ for being empty.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: run the tests under xvfb-run";
        if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("hybridlab-session-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "window");
        fs::create_directories(dir_ / "replay");
    }
    void TearDown() override {
        // Still positive only when the test stopped early, between the fork and its own waitpid.
        // The child is then killed and reaped so that no window outlives the test.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        // After a failure the folder stays, with the session, the outputs and both saved games to
        // look into.
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }
    // Each call overwrites the same output file, and error text lands in it together with the
    // answer. The timeout keeps a search for a window that never comes from hanging the test.
    std::string Xdotool(const std::string& args) {
        const fs::path out = dir_ / "xdotool.txt";
        std::system(("timeout 10 xdotool " + args + " > '" + out.string() + "' 2>&1").c_str());
        return Slurp(out);
    }
    // The point is relative to the window, so it doesn't matter where the window was placed. The
    // pause gives the running game real time to react before the next event.
    void Click(const std::string& window, WindowPoint p, double pauseSeconds) {
        Xdotool("mousemove --window " + window + " " + p.Text() + " click 1");
        ::usleep(static_cast<useconds_t>(pauseSeconds * 1e6));
    }
    fs::path dir_;
    // Must stay negative while there is no child, and TearDown must test it: kill with -1 would
    // signal every process the user may signal.
    pid_t pid_ = -1;
};

TEST_F(RecordedSessionTest, TheWindowsSessionReplaysInTheHostToTheSameStoreAndScene) {
    // The buttons' places, from the laboratory's layout.
    hl::AppOptions layout;
    layout.memoryStore = true;
    layout.manualClock = true;
    layout.contentDir = HL_CONTENT_DIR;
    hl::Host probe(layout);
    std::string error;
    ASSERT_TRUE(probe.Start(error)) << error;
    // The first launch played on it up to the first animal, as the window will be.
    for (const char* line : {"dt 0.05", "wait 2", "frames 2", "pointer down 540 960", "pointer up 540 960", "frames 2",
                             "pointer down 540 960", "pointer up 540 960", "frames 2"})
        probe.Execute(line);
    const WindowPoint middle{270, 480};
    const WindowPoint select = WindowCentreOf(probe, "@BoxSelector/SelectButton");
    for (const char* line : {"click @BoxSelector/SelectButton", "wait 4.6", "click @BoxSelector/SelectButton", "wait 5.6",
                             "frames 2"})
        probe.Execute(line);
    ASSERT_EQ(probe.Execute("pref get Scientist"), "ok int 1");
    const WindowPoint tap = WindowCentreOf(probe, "/Canvas/Taps/TapButton");
    const WindowPoint buy = WindowCentreOf(probe, "/Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton");
    ASSERT_GT(tap.y, 0);
    ASSERT_GT(buy.y, 0);
    ASSERT_GT(select.y, 0);

    const fs::path session = dir_ / "session.txt";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::freopen((dir_ / "stderr.txt").c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        const std::string data = (dir_ / "window").string(), file = session.string();
        ::execl(HL_BINARY, HL_BINARY, "--data", data.c_str(), "--window", "540x960", "--record-session", file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string found = Xdotool("search --sync --onlyvisible --pid " + std::to_string(pid_));
    const std::string window = found.substr(0, found.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ::sleep(4);  // the start scene hands over to the laboratory
    Click(window, middle, 0.5);  // the scientist's introduction
    Click(window, middle, 1.0);
    Click(window, select, 5.5);  // the mom's reel, then the dad's
    Click(window, select, 7.0);
    for (int i = 0; i < 5; ++i) Click(window, tap, 0.2);
    for (int i = 0; i < 2; ++i) Click(window, buy, 0.4);
    Xdotool("windowunmap " + window);  // the app goes to the background and comes back
    ::sleep(2);
    Xdotool("windowmap " + window);
    ::usleep(800 * 1000);
    Click(window, tap, 0.5);
    ::kill(pid_, SIGTERM);  // quits as a closed window does: paused, saved, the session finished
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(dir_ / "stderr.txt");

    const std::string text = Slurp(session);
    for (const char* line : {"# hybridlab session\n", "\nrelaunch\n", "\npointer down ", "\npointer up ", "\ndt ",
                             "\nframes ", "\nclock advance ", "\npause\n", "\nresume\n", "\n# end of session\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in the session";

    // The window played what it was shown: the first animal drawn, taps and two parts bought.
    hl::AppOptions windowGame;
    windowGame.dataDir = dir_ / "window";
    windowGame.contentDir = HL_CONTENT_DIR;
    windowGame.manualClock = true;
    auto played = std::make_unique<hl::Host>(windowGame);
    ASSERT_TRUE(played->Start(error)) << error;
    EXPECT_EQ(played->Execute("pref get Scientist"), "ok int 1");
    played->Execute("dt 0.1");
    played->Execute("wait 3");
    ASSERT_EQ(played->Execute("scene"), "ok 1");
    EXPECT_EQ(played->Execute("get /Canvas/Characters/SlotPanel1/Holder/0/Head#ProductClass.owned"), "ok 2");

    // The replay: every key and the dump at the end are checked against the window's by the replay
    // itself; the saved games must match too.
    const std::string replay = std::string("'") + HL_BINARY + "' host --data '" + (dir_ / "replay").string() +
                               "' --script '" + session.string() + "' > '" + (dir_ / "replay.txt").string() +
                               "' 2> '" + (dir_ / "replay-errors.txt").string() + "'";
    const int code = std::system(replay.c_str());
    ASSERT_EQ(WEXITSTATUS(code), 0) << Slurp(dir_ / "replay-errors.txt");
    const std::string answers = Slurp(dir_ / "replay.txt");
    const size_t dumpAt = text.rfind("\ndump\n=> ");
    ASSERT_NE(dumpAt, std::string::npos);
    const std::string windowDump = text.substr(dumpAt + 9, text.find('\n', dumpAt + 9) - dumpAt - 9);
    EXPECT_NE(windowDump.find("\"Laboratory\""), std::string::npos);
    EXPECT_NE(answers.find(windowDump + "\n"), std::string::npos) << "the replay's dump is not the window's";

    hl::AppOptions replayGame = windowGame;
    replayGame.dataDir = dir_ / "replay";
    hl::Host replayed(replayGame);
    ASSERT_TRUE(replayed.Start(error)) << error;
    played.reset();  // one running copy of the game per data folder
    hl::Host window2(windowGame);
    ASSERT_TRUE(window2.Start(error)) << error;
    const auto keys = window2.App().Store().Keys();
    EXPECT_EQ(replayed.App().Store().Keys(), keys);
    for (const std::string& key : keys)
        EXPECT_EQ(replayed.Execute("pref get " + key), window2.Execute("pref get " + key)) << key;
}

}  // namespace
