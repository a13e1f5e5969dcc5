// The desktop window, driven as a player would: the built program runs under the X display of the
// test command (xvfb-run), plays a script of host commands with injected mouse and window events,
// and the test reads back its answers, its screenshots and, through SDL's disk driver, its sound.
//
// The game's own first minutes are played with the mouse through a LiveWindow, which answers each
// command before the test writes the next: the test asks where an element is (`rect`) and presses
// there. The small demo and gallery scenes test the window's mechanics one at a time.
//
// HYBRIDLAB_SCREENSHOTS=DIR copies the first launch's pictures there (docs/screenshots/ holds them).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/host/content_check.h"
#include "platform/scene/content.h"
#include "platform/store/pref_store.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite_backend.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The window the tests open: half the reference canvas, so a canvas pixel is half a window pixel.
constexpr int kWindowW = 540, kWindowH = 960;
constexpr float kScale = 0.5f;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A screenshot, read with SDL_image.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // ARGB

    static Shot Load(const fs::path& file) {
        Shot s;
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (!raw) return s;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!argb) return s;
        s.w = argb->w;
        s.h = argb->h;
        s.px.resize(static_cast<size_t>(s.w) * s.h);
        for (int y = 0; y < s.h; ++y)
            std::memcpy(&s.px[static_cast<size_t>(y) * s.w], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                        static_cast<size_t>(s.w) * 4);
        SDL_FreeSurface(argb);
        return s;
    }
    bool Empty() const { return px.empty(); }
    uint32_t Raw(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // The colour at a reference-canvas point (y up, origin bottom left).
    Rgb At(float cx, float cy) const {
        const int x = std::clamp(static_cast<int>(cx * kScale), 0, w - 1);
        const int y = std::clamp(static_cast<int>((1920 - cy) * kScale), 0, h - 1);
        const uint32_t p = Raw(x, y);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
};

// A rectangle of the reference canvas, given by its centre and size (y up).
struct Region {
    float cx, cy, w, h;
    template <class F>
    void ForEach(const Shot& s, F f) const {
        const int x0 = static_cast<int>((cx - w / 2) * kScale), x1 = static_cast<int>((cx + w / 2) * kScale);
        const int y0 = static_cast<int>((1920 - cy - h / 2) * kScale), y1 = static_cast<int>((1920 - cy + h / 2) * kScale);
        for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s.w, x1); ++x) f(x, y);
    }
    // The share of pixels that differ visibly between two pictures. Drawing only what changed may
    // round a blend a level or two differently from drawing the whole window: that is not a change.
    double ChangedShare(const Shot& a, const Shot& b) const {
        size_t all = 0, changed = 0;
        ForEach(a, [&](int x, int y) {
            ++all;
            const uint32_t p = a.Raw(x, y), q = b.Raw(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)) > 24) {
                    ++changed;
                    break;
                }
        });
        return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
    }
};

size_t DistinctColours(const Shot& s) {
    return std::set<uint32_t>(s.px.begin(), s.px.end()).size();
}

// Where the window shows an element, from its `rect` answer: window pixels, origin top left.
struct WindowBox {
    float x = 0, y = 0, w = 0, h = 0;

    static std::optional<WindowBox> Parse(const std::string& answer) {
        if (answer.rfind("ok ", 0) != 0) return std::nullopt;
        const auto list = nlohmann::json::parse(answer.substr(3), nullptr, false);
        if (!list.is_array() || list.size() != 4) return std::nullopt;
        for (const auto& v : list)
            if (!v.is_number()) return std::nullopt;
        return WindowBox{list[0].get<float>(), list[1].get<float>(), list[2].get<float>(), list[3].get<float>()};
    }
    // The same place on the reference canvas, for the screenshot comparisons.
    Region OnCanvas() const { return {(x + w / 2) / kScale, 1920 - (y + h / 2) / kScale, w / kScale, h / kScale}; }
    std::string Centre() const {
        return std::to_string(std::lround(x + w / 2)) + " " + std::to_string(std::lround(y + h / 2));
    }
    bool InWindow() const { return x >= 0 && y >= 0 && x + w <= kWindowW && y + h <= kWindowH; }
};

// The share of a region's pixels that stand out from its commonest colour: text or a picture on
// its background.
double InkShare(const Shot& s, const Region& r) {
    std::vector<uint32_t> colours;
    r.ForEach(s, [&](int x, int y) { colours.push_back(s.Raw(x, y) & 0xFFFFFF); });
    if (colours.empty()) return 0;
    std::sort(colours.begin(), colours.end());
    uint32_t background = colours.front();
    size_t best = 0;
    for (size_t i = 0; i < colours.size();) {
        size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) ++j;
        if (j - i > best) {
            best = j - i;
            background = colours[i];
        }
        i = j;
    }
    size_t ink = 0;
    for (uint32_t c : colours)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((background >> shift) & 255)) > 96) {
                ++ink;
                break;
            }
    return static_cast<double>(ink) / static_cast<double>(colours.size());
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct Outcome {
    int exitCode = -1;
    std::vector<std::string> answers;
    std::string errors;
};

// The window playing a script that the test writes one command at a time: each answer is read
// before the next command goes, so the test can aim the mouse at where the scene puts an element.
class LiveWindow {
public:
    // Starts the window on `dir`/data, at the tests' size, its errors in `dir`/stderr.txt.
    explicit LiveWindow(const fs::path& dir) {
        std::signal(SIGPIPE, SIG_IGN);  // a window that ended fails the test instead of ending it
        int commands[2], answers[2];
        if (::pipe(commands) != 0 || ::pipe(answers) != 0) return;
        const std::string data = (dir / "data").string(), errors = (dir / "stderr.txt").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(commands[0], 0);
            ::dup2(answers[1], 1);
            for (int fd : {commands[0], commands[1], answers[0], answers[1]}) ::close(fd);
            std::freopen(errors.c_str(), "w", stderr);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(HL_BINARY, HL_BINARY, "--data", data.c_str(), "--window", "540x960", "--script", "/dev/stdin",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        toWindow_ = commands[1];
        fromWindow_ = answers[0];
    }
    ~LiveWindow() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {toWindow_, fromWindow_})
            if (fd >= 0) ::close(fd);
    }
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // The answer to one command; empty when none comes (the window ended, or hangs).
    std::string Send(const std::string& command) {
        const std::string line = command + "\n";
        if (toWindow_ < 0 || ::write(toWindow_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "";
        return ReadLine();
    }
    // A signal to the window, which must end it as closing it does; its exit code (-1 when it hangs or dies).
    int FinishWith(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) == 0; ++waited) {
            if (waited > 2000) return -1;  // twenty seconds: it hangs
            ::usleep(10'000);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The end of the script: the window quits; its exit code.
    int Finish() {
        ::close(toWindow_);
        toWindow_ = -1;
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::string ReadLine() {
        for (;;) {
            if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            // A guard against a window that stopped answering, far longer than any command takes.
            pollfd ready{fromWindow_, POLLIN, 0};
            if (::poll(&ready, 1, 60'000) <= 0) return "";
            char chunk[4096];
            const ssize_t n = ::read(fromWindow_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int toWindow_ = -1, fromWindow_ = -1;
    std::string buffer_;
};

// A press and a release of the mouse on the middle of an element, where the window shows it.
::testing::AssertionResult Click(LiveWindow& window, const std::string& address) {
    const std::string where = window.Send("rect " + address);
    const std::optional<WindowBox> box = WindowBox::Parse(where);
    if (!box) return ::testing::AssertionFailure() << "rect " << address << ": " << where;
    if (!box->InWindow()) return ::testing::AssertionFailure() << address << " is off the window: " << where;
    const std::string at = box->Centre();
    for (const std::string& command : {"mouse down " + at, "frames 1"s, "mouse up " + at, "frames 1"s})
        if (const std::string answer = window.Send(command); answer != "ok")
            return ::testing::AssertionFailure() << address << ": " << command << ": " << answer;
    return ::testing::AssertionSuccess();
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: run the tests under xvfb-run";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("hybridlab-desktop-" + std::string(info->name()) + "-" +
                                            std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    // Runs the program with `args` and the environment settings in `env` ("NAME=value ...").
    Outcome Launch(const std::string& args, const std::string& env = "SDL_AUDIODRIVER=dummy") {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        const std::string command = "cd '" + dir_.string() + "' && env " + env + " '" HL_BINARY "' " + args + " > '" +
                                    out.string() + "' 2> '" + err.string() + "' < /dev/null";
        Outcome run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.answers = Lines(ReadFile(out));
        run.errors = ReadFile(err);
        return run;
    }

    // Plays a script in a fresh window on this test's data folder.
    Outcome PlayScript(const std::vector<std::string>& lines, const std::string& content = "",
                   const std::string& env = "SDL_AUDIODRIVER=dummy") {
        const fs::path script = dir_ / "script.txt";
        std::ofstream s(script);
        for (const auto& l : lines) s << l << "\n";
        s.close();
        std::string args = "--data '" + (dir_ / "data").string() + "' --window " + std::to_string(kWindowW) + "x" +
                           std::to_string(kWindowH) + " --script '" + script.string() + "'";
        if (!content.empty()) args += " --content '" + content + "'";
        return Launch(args, env);
    }

    // The game's own content with the demo scene first in the build list.
    std::string DemoContent() {
        const fs::path content = dir_ / "demo-content";
        fs::remove_all(content);
        fs::copy(HL_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ofstream(content / "build.json") << R"({"scenes": ["scenes/demo.json"]})";
        return content.string();
    }

    // A content folder with the gallery scene and the game's own recipes.
    std::string GalleryContent() {
        const fs::path content = dir_ / "content";
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        const fs::path fixture = fs::path(HL_TEST_FIXTURES) / "desktop" / "fixtures" / "gallery";
        fs::copy_file(fixture / "build.json", content / "build.json");
        fs::copy_file(fixture / "scenes" / "gallery.json", content / "scenes" / "gallery.json");
        WriteRecipes(content);
        return content.string();
    }

    // Every sprite and sound recipe of the game, in one sprites.json and one sounds.json, and the
    // drawings its "svg" recipes name.
    static void WriteRecipes(const fs::path& content) {
        hl::Content game;
        std::string error;
        ASSERT_TRUE(game.Load(HL_CONTENT_DIR, error)) << error;
        std::ofstream(content / "sprites.json") << game.Sprites().dump(1);
        std::ofstream(content / "sounds.json") << game.Sounds().dump(1);
        fs::copy(fs::path(HL_CONTENT_DIR) / "drawings", content / "drawings", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    std::string Snap(const std::string& name) const { return "screenshot " + (dir_ / name).string(); }
    Shot Picture(const std::string& name) const { return ::Shot::Load(dir_ / name); }

    fs::path dir_;
};

// ---------------------------------------------------------------------------------------------
// The demo scene: the launch and a press of its button with the mouse

// The demo's counter label and +1 button, in canvas coordinates.
const Region kCounter{540, 1160, 900, 140};
const Region kTitle{540, 1560, 900, 160};
const Region kButton{540, 760, 560, 200};
// The button's centre in window pixels.
const std::string kButtonX = "270", kButtonY = "580";

TEST_F(DesktopTest, TheStartSceneIsDrawnAndAMouseClickCountsOnTheLabel) {
    const Outcome run = PlayScript({
        "frames 3", "text /Canvas/Counter", Snap("start.png"),
        "mouse down " + kButtonX + " " + kButtonY, "frames 2", "mouse up " + kButtonX + " " + kButtonY, "frames 1",
        Snap("shaking.png"), "frames 30", Snap("after.png"), "text /Canvas/Counter", "haptics"}, DemoContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> expected{"ok", "ok \"Count: 0\"", "ok", "ok", "ok", "ok", "ok", "ok",
                                            "ok", "ok", "ok \"Count: 1\"", "ok 1"};
    EXPECT_EQ(run.answers, expected);

    const Shot start = Picture("start.png"), shaking = Picture("shaking.png"), after = Picture("after.png");
    ASSERT_FALSE(start.Empty());
    EXPECT_EQ(start.w, kWindowW);
    EXPECT_EQ(start.h, kWindowH);
    EXPECT_GT(DistinctColours(start), 100u) << "the start scene looks blank";
    EXPECT_GT(kCounter.ChangedShare(start, after), 0.005) << "the counter label did not change";
    EXPECT_EQ(kTitle.ChangedShare(start, after), 0.0) << "the title changed too: the comparison says nothing";
    // The light pulse of the press shakes the button for a moment, then it is back in its place.
    EXPECT_GT(kButton.ChangedShare(shaking, after), 0.005) << "no shake of the pressed button";
    EXPECT_EQ(kButton.ChangedShare(start, after), 0.0);
}

TEST_F(DesktopTest, ThePauseOfTheAppFlushesTheStore) {
    // `relaunch` is the process killed: only what the store flushed survives it.
    struct Case {
        const char* name;
        std::vector<std::string> between;  // after the click, before the relaunch
        const char* countAfterRelaunch;
    };
    const std::vector<Case> cases{
        {"no pause", {}, "ok \"Count: 0\""},
        {"focus lost", {"window focus-lost", "window focus-gained"}, "ok \"Count: 1\""},
        {"minimised", {"window minimised", "window restored"}, "ok \"Count: 1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        std::vector<std::string> script{"frames 1", "mouse down " + kButtonX + " " + kButtonY, "frames 1",
                                        "mouse up " + kButtonX + " " + kButtonY, "frames 1"};
        script.insert(script.end(), c.between.begin(), c.between.end());
        script.insert(script.end(), {"relaunch", "frames 1", "text /Canvas/Counter"});
        const Outcome run = PlayScript(script, DemoContent());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.answers.empty());
        EXPECT_EQ(run.answers.back(), c.countAfterRelaunch);
    }
}

TEST_F(DesktopTest, ClosingTheWindowSavesAndQuits) {
    Outcome run = PlayScript({"frames 1", "mouse down " + kButtonX + " " + kButtonY, "frames 1",
                          "mouse up " + kButtonX + " " + kButtonY, "frames 1", "window close", "text /Canvas/Counter"},
                         DemoContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.answers.size(), 6u) << "the script went on after the window closed";
    run = PlayScript({"frames 1", "text /Canvas/Counter"}, DemoContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok \"Count: 1\""}));
}

// The same with the X server's own events, as a player's mouse and window manager send them.
class RealWindowTest : public DesktopTest {
protected:
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        DesktopTest::TearDown();
    }

    // Starts the program playing in real time and returns its window's X id.
    std::string Start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::freopen((dir_ / "stderr.txt").c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            const std::string data = (dir_ / "data").string(), content = (dir_ / "demo-content").string();
            ::execl(HL_BINARY, HL_BINARY, "--data", data.c_str(), "--content", content.c_str(), "--window", "540x960",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The window of this process, once it is on the screen.
        const std::string found = Xdotool("search --sync --onlyvisible --pid " + std::to_string(pid_));
        return found.substr(0, found.find('\n'));
    }

    std::string Xdotool(const std::string& args) {
        const fs::path out = dir_ / "xdotool.txt";
        std::system(("timeout 10 xdotool " + args + " > '" + out.string() + "' 2>&1").c_str());
        return ReadFile(out);
    }

    // Ends the program the hard way: nothing it did not save survives.
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

TEST_F(RealWindowTest, AClickOfTheXServerCountsAndHidingTheWindowSavesIt) {
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "window hidden before the kill" : "killed while shown");
        fs::remove_all(dir_ / "data");
        DemoContent();
        const std::string window = Start();
        ASSERT_FALSE(window.empty()) << "no window appeared";
        Xdotool("mousemove --window " + window + " " + kButtonX + " " + kButtonY + " click 1");
        ::usleep(700 * 1000);  // some frames for the click to land
        if (hide) {
            Xdotool("windowunmap " + window);
            ::usleep(700 * 1000);
        }
        Kill();
        const Outcome run = PlayScript({"frames 1", "text /Canvas/Counter"}, (dir_ / "demo-content").string());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.answers.back(), hide ? "ok \"Count: 1\"" : "ok \"Count: 0\"");
    }
}

TEST_F(DesktopTest, WhilePausedNoFramesRun) {
    const Outcome run =
        PlayScript({"frames 1", "window focus-lost", "frames 1", "window focus-gained", "frames 1"}, DemoContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.answers.size(), 5u);
    EXPECT_EQ(run.answers[2].rfind("error", 0), 0u) << run.answers[2];
    EXPECT_EQ(run.answers[4], "ok");
}

// ---------------------------------------------------------------------------------------------
// The game itself

// The first launch played with the host's own presses: the introduction, both reels, slot 1's animal.
const std::vector<std::string> kFirstLaunchByHost{
    "wait 10", "pointer down 540 960", "pointer up 540 960", "frames 2", "pointer down 540 960",
    "pointer up 540 960", "frames 2", "click @BoxSelector/SelectButton", "wait 4.6", "click @BoxSelector/SelectButton",
    "wait 5.6", "pref get Scientist"};

// The start scene, then the laboratory it hands over to: on a fresh install the scientist's
// introduction covers it; a player who has been through it sees the DNA balance where its label is.
TEST_F(DesktopTest, TheGameStartsOnItsStartSceneAndGoesOnToTheLaboratory) {
    struct Case {
        const char* name;
        bool playedBefore;
        const char* scientistShown, *balanceShown;  // the host's answers
        const char* textAddress;                    // where the picture must show text
    };
    const std::vector<Case> cases{
        {"fresh install", false, "ok true", "ok false", "/Scientist/Bubble/Text1"},
        {"after the first launch", true, "ok false", "ok true", "@Money.moneyText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        if (c.playedBefore) {
            const Outcome before = PlayScript(kFirstLaunchByHost);
            ASSERT_EQ(before.exitCode, 0) << before.errors;
            ASSERT_EQ(before.answers.back(), "ok int 1") << "the first launch did not finish";
        }
        const Outcome run = PlayScript({"frames 3", "scene", Snap("start.png"), "wait 10", "scene",
                                        "shown /Scientist", "shown @Money.moneyText",
                                        std::string("rect ") + c.textAddress, Snap("lab.png")});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(run.answers.size(), 9u);
        EXPECT_EQ(run.answers[1], "ok 0");
        EXPECT_EQ(run.answers[4], "ok 1");
        EXPECT_EQ(run.answers[5], c.scientistShown);
        EXPECT_EQ(run.answers[6], c.balanceShown);
        const std::optional<WindowBox> label = WindowBox::Parse(run.answers[7]);
        ASSERT_TRUE(label) << run.answers[7];
        const Shot start = Picture("start.png"), lab = Picture("lab.png");
        ASSERT_FALSE(start.Empty());
        ASSERT_FALSE(lab.Empty());
        EXPECT_GT(DistinctColours(start), 100u) << "the start scene looks blank";
        EXPECT_GT(DistinctColours(lab), 100u) << "the laboratory looks blank";
        const Region screen{540, 960, 1080, 1920};
        EXPECT_GT(screen.ChangedShare(start, lab), 0.3) << "the laboratory looks like the start scene";
        EXPECT_GT(InkShare(lab, label->OnCanvas()), 0.05) << "no text on screen at " << c.textAddress;
    }
}

// The system ending the window (shutdown, Ctrl-C, a closed terminal) is an orderly end: the game is
// saved as at a pause, even while the script waits for its next line; a second window refuses.
TEST_F(DesktopTest, ExitSignalsSaveTheGameAndASecondWindowRefuses) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(dir_ / "data");
        LiveWindow window(dir_);
        ASSERT_EQ(window.Send("load 1"), "ok") << signal;
        ASSERT_EQ(window.Send("frames 2"), "ok");
        ASSERT_EQ(window.Send("pref set Probe int 3"), "ok");
        ASSERT_EQ(window.Send("pref set Scene int 1"), "ok");
        if (signal == SIGTERM) {
            const std::string second = "SDL_AUDIODRIVER=dummy '" HL_BINARY "' --data '" + (dir_ / "data").string() +
                                       "' --window 540x960 --frames 1 2> '" + (dir_ / "second.txt").string() + "'";
            const int status = std::system(second.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
            std::ifstream errors(dir_ / "second.txt");
            const std::string said{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
            EXPECT_NE(said.find("hybridlab is already open in another tab or window. Close it to play here."),
                      std::string::npos) << said;
        }
        EXPECT_EQ(window.FinishWith(signal), 0) << signal;
        hl::SqliteBackendOptions options;
        options.backups = false;
        hl::PrefStore saved(std::make_shared<hl::SqliteBackend>(hl::StorePathIn(dir_ / "data"), options));
        EXPECT_EQ(saved.GetInt("Probe", 0), 3) << signal;
        EXPECT_EQ(saved.GetInt("Scene", -1), 0) << signal << ": the pause handler ran";
    }
}

// The first launch and the first part bought, with the mouse where the window shows each element.
TEST_F(DesktopTest, TheFirstLaunchAndTheFirstPurchaseArePlayedWithTheMouse) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    ASSERT_EQ(run("frames 3"), "ok");
    ASSERT_EQ(run(Snap("start.png")), "ok");
    ASSERT_EQ(run("wait 10"), "ok");
    ASSERT_EQ(run("scene"), "ok 1");

    // The scientist's introduction: a press anywhere goes on; the second one opens the first box.
    ASSERT_TRUE(Click(window, "/Scientist/Dim"));
    EXPECT_EQ(run("shown /Scientist/Bubble/Text3"), "ok true");
    ASSERT_TRUE(Click(window, "/Scientist/Dim"));
    EXPECT_EQ(run("shown /Scientist"), "ok false");
    EXPECT_EQ(run("get @Money.money"), "ok 30");

    // The mom's reel, then the dad's; the first box confirms itself a second after the dad shows.
    ASSERT_TRUE(Click(window, "@BoxSelector/SelectButton"));
    EXPECT_EQ(run("interactable @BoxSelector/SelectButton"), "ok false") << "the press did not spin the reel";
    ASSERT_EQ(run("wait 4.6"), "ok");
    EXPECT_EQ(run("text @BoxSelector/Title"), "ok \"Spin for the dad\"");
    ASSERT_TRUE(Click(window, "@BoxSelector/SelectButton"));
    ASSERT_EQ(run("wait 4.6"), "ok");
    EXPECT_EQ(run("shown @BoxSelector/DadImage"), "ok true");
    ASSERT_EQ(run("wait 1"), "ok");
    EXPECT_EQ(run("pref get Scientist"), "ok int 1");
    EXPECT_EQ(run("shown /Canvas"), "ok true");
    ASSERT_EQ(run("frames 2"), "ok");

    // The first session's one goal: the tutorial's first step, with no daily calendar over it (the
    // calendar waits for a later start's time away).
    EXPECT_EQ(run("shown /Canvas/Rewards/DailyRewards"), "ok false");
    EXPECT_EQ(run("shown /Canvas/Tutorial/EvoHand"), "ok true");

    // The first part of slot 1's animal, bought with its price button.
    const std::string part = "/Canvas/Characters/SlotPanel1/Holder/0/Head";
    EXPECT_EQ(run("text " + part + "/BuyButton/Price"), "ok \"3.64\"");
    EXPECT_EQ(run("text @Money.moneyText"), "ok \"30.00\"");
    const std::optional<WindowBox> dna = WindowBox::Parse(run("rect @Money.moneyText"));
    const std::optional<WindowBox> diamonds = WindowBox::Parse(run("rect @Diamond.diamondText"));
    ASSERT_TRUE(dna && diamonds);
    ASSERT_EQ(run(Snap("before.png")), "ok");
    ASSERT_TRUE(Click(window, part + "/BuyButton"));
    EXPECT_EQ(run("text " + part + "/Bar/BarText"), "ok \"1 / 30\"");
    EXPECT_EQ(run("text @Money.moneyText"), "ok \"26.36\"");
    ASSERT_EQ(run(Snap("after.png")), "ok");
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");

    const Shot start = Picture("start.png"), before = Picture("before.png"), after = Picture("after.png");
    for (const Shot* shot : {&start, &before, &after}) {
        ASSERT_FALSE(shot->Empty());
        EXPECT_EQ(shot->w, kWindowW);
        EXPECT_EQ(shot->h, kWindowH);
        EXPECT_GT(DistinctColours(*shot), 100u) << "a picture looks blank";
    }
    EXPECT_GT(InkShare(before, dna->OnCanvas()), 0.05) << "no DNA balance on screen";
    EXPECT_GT(dna->OnCanvas().ChangedShare(before, after), 0.02) << "the DNA balance did not change on screen";
    EXPECT_EQ(diamonds->OnCanvas().ChangedShare(before, after), 0.0)
        << "the diamonds changed too: the comparison says nothing";
    const Region screen{540, 960, 1080, 1920};
    EXPECT_GT(screen.ChangedShare(start, after), 0.3) << "the laboratory looks like the start scene";

    if (const char* folder = std::getenv("HYBRIDLAB_SCREENSHOTS")) {
        fs::copy_file(dir_ / "start.png", fs::path(folder) / "start.png", fs::copy_options::overwrite_existing);
        fs::copy_file(dir_ / "after.png", fs::path(folder) / "laboratory-after-first-purchase.png",
                      fs::copy_options::overwrite_existing);
    }
}

// The boosts played with the mouse: the auto-upgrade button's panel and claim, with its countdown on
// screen; the professor tube walking into the lab, pressed there, and his discount claimed.
TEST_F(DesktopTest, ABoostAndTheProfessorsDiscountArePlayedWithTheMouse) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    // Past the tutorial's tap step, after which the auto-upgrade button joins the laboratory.
    for (const char* command : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                "pref set EvolutionTutorial int 4", "load 1", "frames 3"})
        ASSERT_EQ(run(command), "ok") << command;

    ASSERT_TRUE(Click(window, "/Canvas/Boosts/BoostButtons/AutoUpgrade"));
    EXPECT_EQ(run("shown /Canvas/Boosts/AutoUpgradePanel"), "ok true");
    ASSERT_TRUE(Click(window, "/Canvas/Boosts/AutoUpgradePanel/AdButton"));
    EXPECT_EQ(run("get @AutoUpgrade.TapBool"), "ok true");
    EXPECT_EQ(run("shown /Canvas/Boosts/AutoUpgradePanel"), "ok false");

    ASSERT_EQ(run("set @ProffesorBoosts.counter 0.05"), "ok");
    ASSERT_EQ(run("wait 2"), "ok");
    EXPECT_EQ(run("get @ProfessorTube.clickBool"), "ok true");
    ASSERT_EQ(run(Snap("before.png")), "ok");
    // The tube stands at x 1.75, y 1.95 of the lab, whose view is 10 units tall.
    const std::optional<WindowBox> canvas = WindowBox::Parse(run("rect /Canvas"));
    ASSERT_TRUE(canvas);
    const float scale = canvas->w / 1080;
    const std::string at = std::to_string(std::lround(canvas->x + (540 + 1.75f * 192) * scale)) + " " +
                           std::to_string(std::lround(canvas->y + (960 - 1.95f * 192) * scale));
    for (const std::string& command : {"mouse down " + at, "frames 1"s, "mouse up " + at, "frames 1"s})
        ASSERT_EQ(run(command), "ok") << command;
    ASSERT_EQ(run("wait 0.6"), "ok");
    EXPECT_EQ(run("shown /Canvas/Boosts/DiscountPanel"), "ok true") << "the press on the professor opened nothing";
    ASSERT_TRUE(Click(window, "/Canvas/Boosts/DiscountPanel/AdButton"));
    ASSERT_EQ(run("frames 2"), "ok");
    EXPECT_EQ(run("get @ProfessorTube.halfPurchase"), "ok 0.5");
    EXPECT_EQ(run("shown /Canvas/Characters/SlotPanel1/Holder/0/Head/Discount"), "ok true");
    const std::optional<WindowBox> icon = WindowBox::Parse(run("rect /Canvas/Boosts/DiscountIcon"));
    const std::optional<WindowBox> time = WindowBox::Parse(run("rect /Canvas/Boosts/BoostButtons/AutoUpgrade/Backdrop/Time"));
    ASSERT_TRUE(icon && time);
    ASSERT_EQ(run(Snap("after.png")), "ok");
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");

    const Shot before = Picture("before.png"), after = Picture("after.png");
    ASSERT_FALSE(before.Empty());
    ASSERT_FALSE(after.Empty());
    EXPECT_GT(InkShare(before, time->OnCanvas()), 0.05) << "no countdown of the running boost on screen";
    EXPECT_GT(icon->OnCanvas().ChangedShare(before, after), 0.1) << "the discount's icon did not appear";
}

// A press on a shown modal panel, its dim or beside it reaches nothing behind: not the tap button
// under the daily calendar's dim, not the professor in the lab under it, not the tap button beside a
// boost's offer or the settings. Once the panel is put away the same presses reach them, so
// the places pressed are the right ones. The calendar opens as at a player's return: after the time
// away is claimed (1 DNA a second, last played 2025-12-01).
TEST_F(DesktopTest, APressOnAModalPanelsDimReachesNothingBehindIt) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    for (const char* command : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                "pref set Gains float 1", "pref set LastTime string \"-8584370164854775808\"", "load 1",
                                "frames 3", "wait 1.1"})
        ASSERT_EQ(run(command), "ok") << command;
    ASSERT_EQ(run("shown /Canvas/Rewards/DailyRewards"), "ok false") << "the calendar waits for the time away's claim";
    ASSERT_TRUE(Click(window, "/Popups/GainedMoneyPanel/Window/ClaimButton"));
    for (const char* command : {"wait 0.3", "set @ProffesorBoosts.counter 0.05", "wait 2"})
        ASSERT_EQ(run(command), "ok") << command;
    ASSERT_EQ(run("shown /Canvas/Rewards/DailyRewards"), "ok true") << "the claim opens the calendar";
    ASSERT_EQ(run("get @ProfessorTube.clickBool"), "ok true") << "the professor waits for a press";
    const std::optional<WindowBox> canvas = WindowBox::Parse(run("rect /Canvas"));
    const std::optional<WindowBox> tap = WindowBox::Parse(run("rect /Canvas/Taps/TapButton"));
    ASSERT_TRUE(canvas && tap);
    // The tube stands at x 1.75, y 1.95 of the lab, whose view is 10 units tall.
    const float scale = canvas->w / 1080;
    const std::string professor = std::to_string(std::lround(canvas->x + (540 + 1.75f * 192) * scale)) + " " +
                                  std::to_string(std::lround(canvas->y + canvas->h / 2 - 1.95f * 192 * scale));
    struct Case {
        const char* name;
        std::string at;
        const char* reached;  // the command whose answer says the press arrived
        const char* untouched, *touched;
    };
    const std::vector<Case> cases{
        {"the tap button", tap->Centre(), "pref get PressedTap", "ok none", "ok int 1"},
        {"the professor", professor, "shown /Canvas/Boosts/DiscountPanel", "ok false", "ok true"},
    };
    const auto press = [&](const std::string& at) {
        for (const std::string& command : {"mouse down " + at, "frames 1"s, "mouse up " + at, "frames 1"s, "wait 0.6"s})
            ASSERT_EQ(run(command), "ok") << command;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.at);
        EXPECT_EQ(run(c.reached), c.untouched) << "a press on the dim reached " << c.name;
        EXPECT_EQ(run("shown /Canvas/Rewards/DailyRewards"), "ok true");
    }
    ASSERT_TRUE(Click(window, "/Canvas/Rewards/DailyRewards/Window/CloseButton"));
    ASSERT_EQ(run("shown /Canvas/Rewards/DailyRewards"), "ok false");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.at);
        EXPECT_EQ(run(c.reached), c.touched) << "with the calendar away the press reaches " << c.name;
        run("call @ProfessorTube.ClosePanel");
    }

    // Beside the settings panel and a boost's offer: the right end of the tap button, outside both.
    const std::optional<WindowBox> panel = WindowBox::Parse(run("rect /Canvas/Settings/Panel"));
    ASSERT_TRUE(panel);
    const float besideX = tap->x + tap->w * 0.92f;
    const std::string beside = std::to_string(std::lround(besideX)) + " " + std::to_string(std::lround(tap->y + tap->h / 2));
    ASSERT_GT(besideX, panel->x + panel->w) << "the point is beside the panel";
    const std::string tapsBefore = run("pref get PressedTap");
    // Beside a boost's offer, on its dim.
    ASSERT_EQ(run("wait 1"), "ok");
    ASSERT_EQ(run("shown /Canvas/Boosts/DiscountPanel"), "ok false") << "the professor's offer is put away";
    ASSERT_EQ(run("call @AutoUpgrade.OpenPanel"), "ok");
    ASSERT_EQ(run("wait 0.6"), "ok");
    ASSERT_EQ(run("shown /Canvas/Boosts/AutoUpgradePanel"), "ok true");
    const std::optional<WindowBox> offer = WindowBox::Parse(run("rect /Canvas/Boosts/AutoUpgradePanel"));
    ASSERT_TRUE(offer);
    ASSERT_GT(besideX, offer->x + offer->w) << "the point is beside the offer";
    press(beside);
    EXPECT_EQ(run("pref get PressedTap"), tapsBefore) << "a press beside the offer reached the tap button";
    EXPECT_EQ(run("shown /Canvas/Boosts/AutoUpgradePanel"), "ok true");
    ASSERT_TRUE(Click(window, "/Canvas/Boosts/AutoUpgradePanel/CloseButton"));
    ASSERT_EQ(run("wait 0.6"), "ok");
    ASSERT_EQ(run("shown /Canvas/Boosts/AutoUpgradePanel"), "ok false");
    ASSERT_TRUE(Click(window, "/Canvas/Settings/SettingsButton"));
    ASSERT_EQ(run("wait 0.6"), "ok");
    ASSERT_EQ(run("shown /Canvas/Settings/Panel"), "ok true");
    press(beside);
    EXPECT_EQ(run("pref get PressedTap"), tapsBefore) << "a press beside the settings reached the tap button";
    ASSERT_TRUE(Click(window, "/Canvas/Settings/Panel/CloseButton"));
    ASSERT_EQ(run("wait 0.6"), "ok");
    press(beside);
    EXPECT_NE(run("pref get PressedTap"), tapsBefore) << "with the settings closed the press reaches it";
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");
}

// The "Share play data" switch pressed with the mouse, as a player does: on, it shows so and the
// outbox's own file records it with a new install id; it stays on over a restart; off, it shows so
// and the file forgets the id.
TEST_F(DesktopTest, TheShareSwitchPressedInTheSettingsTurnsSharingOnAndOff) {
    const fs::path outbox = dir_ / "data" / "analytics.sqlite";
    // The switch and the install id as the outbox's file holds them.
    const auto stored = [&outbox]() {
        sqlite3* db = nullptr;
        std::pair<std::string, std::string> meta;
        if (sqlite3_open_v2(outbox.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, value FROM outbox_meta WHERE key IN ('sharing', 'install_id')", -1, &s, nullptr);
            while (s && sqlite3_step(s) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                (key == "sharing" ? meta.first : meta.second) = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            }
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return meta;
    };
    const char* const kSwitch = "/Canvas/Settings/Panel/ShareRow/Switch";
    const auto openSettings = [&](LiveWindow& window) {
        for (const char* command : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                    "load 1", "frames 3", "call @DailyIncoming.ClosePanel",
                                    "frames 3"})
            ASSERT_EQ(window.Send(command), "ok") << command;
        if (window.Send("shown /Canvas/Rewards/DailyRewards") == "ok true") {
            ASSERT_TRUE(Click(window, "/Canvas/Rewards/DailyRewards/Window/CloseButton"));
        }
        ASSERT_TRUE(Click(window, "/Canvas/Settings/SettingsButton"));
        ASSERT_EQ(window.Send("wait 0.6"), "ok");
        ASSERT_EQ(window.Send("shown /Canvas/Settings/Panel"), "ok true");
    };
    std::string installId;
    {
        LiveWindow window(dir_);
        openSettings(window);
        ASSERT_EQ(window.Send("get /Canvas/Settings#SettingsPanel.share"), "ok 0") << "off until the player turns it on";
        EXPECT_EQ(window.Send(std::string("sprite ") + kSwitch), "ok \"switch_off\"");
        EXPECT_NE(stored().first, "1");
        ASSERT_TRUE(Click(window, kSwitch));
        EXPECT_EQ(window.Send("get /Canvas/Settings#SettingsPanel.share"), "ok 1");
        EXPECT_EQ(window.Send(std::string("sprite ") + kSwitch), "ok \"switch_on\"");
        std::tie(std::ignore, installId) = stored();
        EXPECT_EQ(stored().first, "1");
        EXPECT_EQ(installId.size(), 32u) << installId;
        ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");
    }
    LiveWindow window(dir_);
    openSettings(window);
    EXPECT_EQ(window.Send("get /Canvas/Settings#SettingsPanel.share"), "ok 1") << "the switch is kept with the outbox";
    EXPECT_EQ(stored().second, installId);
    ASSERT_TRUE(Click(window, kSwitch));
    EXPECT_EQ(window.Send("get /Canvas/Settings#SettingsPanel.share"), "ok 0");
    EXPECT_EQ(window.Send(std::string("sprite ") + kSwitch), "ok \"switch_off\"");
    EXPECT_EQ(stored(), std::make_pair("0"s, ""s)) << "off records it and forgets the install id";
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");
}

// ---------------------------------------------------------------------------------------------
// Drawing: every kind of element at a place the gallery scene puts it

const Rgb kBackground{51, 51, 64};  // the gallery camera's background

// "Import save" played with the mouse and the keyboard: the window's script has no file dialog, so it
// asks for the path; what the keyboard types (SDL's text input and key events) edits it at the caret,
// Enter opens it, and a file that is not there is refused with its path.
TEST_F(DesktopTest, ASavesPathIsTypedWithTheKeyboardAndOpened) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    const fs::path save = dir_ / "carried save.json";
    std::ofstream(save) << hl::WriteSaveFile({{"Level", int32_t{6}}, {"Diamonds", int32_t{3}}}, "0.1.0", false);
    for (const char* command : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                "pref set EvolutionTutorial int 4", "load 1", "wait 2"})
        ASSERT_EQ(run(command), "ok") << command;
    if (run("shown /Canvas/Rewards/DailyRewards") == "ok true") {
        ASSERT_TRUE(Click(window, "/Canvas/Rewards/DailyRewards/Window/CloseButton"));
    }
    ASSERT_TRUE(Click(window, "/Canvas/Settings/SettingsButton"));
    ASSERT_EQ(run("wait 0.6"), "ok");
    ASSERT_TRUE(Click(window, "/Canvas/Settings/Panel/ImportButton"));
    ASSERT_EQ(run("shown /Canvas/Settings/PathPrompt"), "ok true");
    const std::string field = "/Canvas/Settings/PathPrompt/Window/Field#TextField";
    ASSERT_EQ(run("call " + field + ".SetText \"\""), "ok");
    // Typed in pieces of at most 31 bytes, as SDL hands them over, a slip mended with the keys.
    std::vector<std::string> typing;
    const std::string start = (dir_ / "carried").string();
    for (size_t at = 0; at < start.size(); at += 20) typing.push_back("keyboard " + nlohmann::json(start.substr(at, 20)).dump());
    for (const std::string& command : typing) ASSERT_EQ(run(command), "ok") << command;
    for (const std::string& command : std::vector<std::string>{"keyboard \" saXe.json\"", "keyboard home", "keyboard end", "keyboard left",
                                       "keyboard left", "keyboard left", "keyboard left", "keyboard left", "keyboard left", "keyboard backspace",
                                       "keyboard \"v\"", "frames 1"})
        ASSERT_EQ(run(command), "ok") << command;
    EXPECT_EQ(run("get " + field + ".text"), "ok " + nlohmann::json(save.string()).dump());
    ASSERT_EQ(run("keyboard enter"), "ok");
    ASSERT_EQ(run("frames 1"), "ok");
    EXPECT_EQ(run("shown /Canvas/Settings/ImportConfirm"), "ok true");
    EXPECT_EQ(run("text /Canvas/Settings/ImportConfirm/Window/Summary").rfind("ok \"Level 6\\n", 0), 0u);
    ASSERT_TRUE(Click(window, "/Canvas/Settings/ImportConfirm/Window/CancelButton"));
    // A file that is not there: refused, the field gone.
    ASSERT_TRUE(Click(window, "/Canvas/Settings/Panel/ImportButton"));
    ASSERT_EQ(run("call " + field + ".SetText \"/no/such.json\""), "ok");
    ASSERT_EQ(run("keyboard enter"), "ok");
    ASSERT_EQ(run("frames 1"), "ok");
    EXPECT_EQ(run("text /Canvas/Settings/Panel/SaveMessage"), "ok \"Not imported: no file /no/such.json\"");
    EXPECT_EQ(run("shown /Canvas/Settings/PathPrompt"), "ok false");
    EXPECT_EQ(run("keyboard \"" + std::string(40, 'x') + "\"").rfind("error usage: keyboard", 0), 0u);
    EXPECT_EQ(window.Finish(), 0);
}

TEST_F(DesktopTest, EveryKindOfElementIsDrawnWhereTheSceneSaysAndHiddenOnesAreNot) {
    const Outcome run = PlayScript({"frames 5", Snap("gallery.png")}, GalleryContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Shot s = Picture("gallery.png");
    ASSERT_FALSE(s.Empty());
    struct Probe {
        const char* what;
        float x, y;
        Rgb expected;
        int tolerance;
    };
    const std::vector<Probe> probes{
        {"plain red image", 160, 1760, {255, 0, 0}, 2},
        {"horizontal fill: the filled half", 390, 1760, {0, 0, 255}, 2},
        {"horizontal fill: the empty half", 490, 1760, kBackground, 2},
        {"radial fill of a quarter: twelve to three o'clock", 780, 1800, {0, 255, 0}, 2},
        {"radial fill of a quarter: nine to twelve is empty", 700, 1800, kBackground, 2},
        {"radial fill of a quarter: three to six is empty", 780, 1720, kBackground, 2},
        {"interactable button", 290, 1210, {255, 255, 255}, 2},
        {"greyed button", 790, 1210, {122, 122, 125}, 6},
        {"scroll view content inside the view", 540, 910, {255, 128, 0}, 2},
        {"scroll view content clipped outside the view", 540, 1080, kBackground, 2},
        {"open drop-down: a row", 480, 570, {246, 246, 248}, 3},
        {"open drop-down: the chosen row", 480, 480, {196, 218, 255}, 3},
        {"rotated image: along its diagonal", 790, 760, {255, 255, 255}, 2},
        {"rotated image: its unrotated corner", 860, 730, kBackground, 2},
        {"hidden object", 540, 80, kBackground, 2},
        {"switched-off image", 160, 80, kBackground, 2},
        {"world sprite through the camera", 1020, 346, {255, 0, 0}, 2},
        {"world sprite's corner", 1020 - 130, 346 + 130, {255, 0, 0}, 2},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(s.At(p.x, p.y), p.expected, p.tolerance))
            << p.what << ": " << Show(s.At(p.x, p.y)) << ", expected " << Show(p.expected);

    // The label mixes text (yellow) and an emoji drawn in its own colours.
    size_t yellow = 0, other = 0;
    Region{540, 1380, 900, 120}.ForEach(s, [&](int x, int y) {
        const uint32_t p = s.Raw(x, y);
        const Rgb c{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
        if (Near(c, {255, 255, 0}, 30)) ++yellow;
        else if (!Near(c, kBackground, 30) && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60) ++other;
    });
    EXPECT_GT(yellow, 200u) << "no yellow text";
    EXPECT_GT(other, 100u) << "no coloured emoji";

    // The particle burst around its origin: bright sparks where the background was.
    size_t bright = 0;
    Region{540, 346, 400, 400}.ForEach(s, [&](int x, int y) {
        if ((s.Raw(x, y) & 0xFF) > 180 && ((s.Raw(x, y) >> 16) & 0xFF) > 180) ++bright;
    });
    EXPECT_GT(bright, 20u) << "no particles";
}

TEST_F(DesktopTest, DrawingOnlyWhatChangedGivesThePictureOfAWholeDrawing) {
    // The gallery's particles move every frame, so each frame draws part of the window again.
    const std::string content = GalleryContent();
    const Outcome partial = PlayScript({"frames 10", Snap("early.png"), "frames 17", Snap("partial.png")}, content);
    ASSERT_EQ(partial.exitCode, 0) << partial.errors;
    const Outcome whole = PlayScript({"frames 27", Snap("whole.png")}, content,
                                     "SDL_AUDIODRIVER=dummy HYBRIDLAB_FULL_REDRAW=1");
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    const Shot early = Picture("early.png"), a = Picture("partial.png"), b = Picture("whole.png");
    ASSERT_FALSE(b.Empty());
    const Region screen{540, 960, 1080, 1920};
    EXPECT_GT(screen.ChangedShare(early, a), 0.001) << "nothing moved: the comparison says nothing";
    EXPECT_EQ(screen.ChangedShare(a, b), 0.0);
}

TEST_F(DesktopTest, MaterialValuesCrossFadeAndGlow) {
    const Outcome run = PlayScript({"frames 2", Snap("plain.png"), "call /Pet#SpriteRenderer.SetMaterialFloat \"_Blend\" 1",
                                "frames 1", Snap("blended.png"),
                                "call /Pet#SpriteRenderer.SetMaterialFloat \"_Highlighted\" 1", "frames 1",
                                Snap("glowing.png")},
                               GalleryContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Shot plain = Picture("plain.png"), blended = Picture("blended.png"), glowing = Picture("glowing.png");
    ASSERT_FALSE(glowing.Empty());
    // The second texture is a rounded square: its corner is empty where the first one's was red.
    EXPECT_TRUE(Near(plain.At(1020 - 138, 346 + 138), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(blended.At(1020 - 138, 346 + 138), kBackground, 2)) << Show(blended.At(1020 - 138, 346 + 138));
    EXPECT_TRUE(Near(blended.At(1020, 346), {255, 0, 0}, 2));
    // The glow lightens the picture.
    EXPECT_GT(glowing.At(1020, 346).g, 60) << Show(glowing.At(1020, 346));
}

// ---------------------------------------------------------------------------------------------
// Pointer input beyond buttons

TEST_F(DesktopTest, RectAnswersWhereTheWindowShowsAnElement) {
    struct Case {
        const char* address;
        std::optional<WindowBox> box;  // none: an error
        const char* error;
    };
    // Half the canvas: Red is 200 x 100 with its centre at canvas (160, 1760); Turned, a square of
    // 160 turned by 45 degrees at canvas (790, 660), takes its diagonal each way.
    const float diagonal = 80 * std::sqrt(2.0f);
    const std::vector<Case> cases{
        {"/Canvas/Red", WindowBox{30, 55, 100, 50}, ""},
        {"/Canvas/Turned", WindowBox{395 - diagonal / 2, 630 - diagonal / 2, diagonal, diagonal}, ""},
        {"/Speaker", std::nullopt, "error /Speaker is not an interface element"},
        {"/Nowhere", std::nullopt, "error no root object \"Nowhere\""},
        {"", std::nullopt, "error usage: rect ADDR"},
    };
    std::vector<std::string> script{"frames 1"};
    for (const Case& c : cases) script.push_back(std::string("rect ") + c.address);
    const Outcome run = PlayScript(script, GalleryContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.answers.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string& answer = run.answers[i + 1];
        SCOPED_TRACE(c.address);
        if (!c.box) {
            EXPECT_EQ(answer, c.error);
            continue;
        }
        const std::optional<WindowBox> box = WindowBox::Parse(answer);
        ASSERT_TRUE(box) << answer;
        EXPECT_NEAR(box->x, c.box->x, 0.02f) << answer;
        EXPECT_NEAR(box->y, c.box->y, 0.02f) << answer;
        EXPECT_NEAR(box->w, c.box->w, 0.02f) << answer;
        EXPECT_NEAR(box->h, c.box->h, 0.02f) << answer;
    }
}


TEST_F(DesktopTest, TheDropDownListChoosesWithTheMouse) {
    // The list's third row, "Deutsch", in window pixels: canvas (300, 390).
    const Outcome run = PlayScript({"frames 1", "mouse down 150 765", "mouse up 150 765", "frames 1",
                                "get /Canvas/Choice#Dropdown.value", "get /Canvas/Choice#Dropdown.expanded",
                                "text /Canvas/Choice/Caption"},
                               GalleryContent());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok 2", "ok false", "ok \"Deutsch\""}));
}

TEST_F(DesktopTest, DraggingAScrollViewMovesItsContentWithinItsExtent) {
    struct Case {
        int dragWindowPixels;  // upwards
        const char* position;
    };
    // 60 window pixels up is 120 canvas pixels; the content may move 200 at most.
    const std::vector<Case> cases{{60, "[0.0,120.0,0.0]"}, {200, "[0.0,200.0,0.0]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragWindowPixels);
        const std::string y1 = std::to_string(505 - c.dragWindowPixels);
        // The gallery's drop-down list is open, and a press anywhere first closes it.
        const Outcome run = PlayScript({"frames 1", "set /Canvas/Choice#Dropdown.expanded false", "mouse down 270 505", "frames 1", "mouse move 270 " + y1, "frames 1",
                                    "mouse up 270 " + y1, "frames 1", "dump /Canvas/Scroll/List"},
                                   GalleryContent());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(run.answers.size(), 9u);
        const auto dump = nlohmann::json::parse(run.answers.back().substr(3));
        EXPECT_EQ(dump["position"].dump(), c.position);
    }
}

// ---------------------------------------------------------------------------------------------
// Sound

// The samples SDL's disk driver wrote: signed 16-bit, as the mixer opened the device.
std::vector<int16_t> ReadSamples(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST_F(DesktopTest, AnEffectIsSynthesisedAndSoundsOnlyWhenPlayed) {
    for (bool play : {false, true}) {
        SCOPED_TRACE(play ? "played" : "not played");
        const fs::path audio = dir_ / (play ? "played.raw" : "silent.raw");
        std::vector<std::string> script{"frames 2"};
        if (play) script.push_back("call /Speaker#AudioSource.Play");
        script.insert(script.end(), {"frames 2", "sounds"});
        const Outcome run = PlayScript(script, GalleryContent(), "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio.string());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.answers.back(), play ? "ok [\"pop2\"]" : "ok []");
        const std::vector<int16_t> samples = ReadSamples(audio);
        ASSERT_FALSE(samples.empty()) << "the disk driver wrote nothing";
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (play) EXPECT_GT(peak, 3000) << "the effect was not heard";
        else EXPECT_EQ(peak, 0);
    }
}

// The first scene's sounds while it wakes are heard: the mixer is plugged in before it opens.
TEST_F(DesktopTest, ASoundPlayedAsTheFirstSceneWakesIsHeard) {
    const fs::path content = GalleryContent();
    const fs::path sceneFile = content / "scenes" / "gallery.json";
    nlohmann::json scene = nlohmann::json::parse(ReadFile(sceneFile), nullptr, true, true);
    bool found = false;
    for (auto& object : scene["objects"])
        if (object["name"] == "Speaker") {
            object["components"][0]["playOnAwake"] = true;
            found = true;
        }
    ASSERT_TRUE(found) << "the gallery has no speaker";
    std::ofstream(sceneFile) << scene.dump(1);
    const fs::path audio = dir_ / "awake.raw";
    const Outcome run = PlayScript({"sounds", "frames 2"}, content.string(),
                                   "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio.string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.answers.front(), "ok [\"pop2\"]");
    int peak = 0;
    for (int16_t v : ReadSamples(audio)) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << "the effect was not heard";
}

TEST_F(DesktopTest, WithoutASoundDeviceTheGameRunsSilentlyWithoutAnError) {
    const Outcome run = PlayScript({"frames 2", "call /Speaker#AudioSource.Play", "frames 2", Snap("quiet.png"), "sounds"},
                               GalleryContent(), "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.answers, (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok [\"pop2\"]"}));
    EXPECT_EQ(run.errors.find("hybridlab"), std::string::npos) << run.errors;
    EXPECT_FALSE(Picture("quiet.png").Empty());
}

// ---------------------------------------------------------------------------------------------
// The recipes and the command line

TEST_F(DesktopTest, EveryRecipeOfTheGamePaintsAndSynthesises) {
    // A scene with one image of every sprite recipe, and every sound played once.
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "scenes");
    WriteRecipes(content);
    hl::Content recipes;
    std::string error;
    ASSERT_TRUE(recipes.Load(HL_CONTENT_DIR, error)) << error;
    nlohmann::json images = nlohmann::json::array();
    int i = 0;
    for (const auto& [name, recipe] : recipes.Sprites().items()) {
        const float x = static_cast<float>(i % 8) * 130 - 455, y = 880 - static_cast<float>(i / 8) * 130;
        images.push_back({{"name", name}, {"position", {x, y}}, {"size", {120, 120}},
                          {"components", {{{"type", "Image"}, {"sprite", name}}}}});
        ++i;
    }
    nlohmann::json scene = {{"name", "Recipes"},
                            {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", images}},
                                         {{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}}}}}}}};
    std::ofstream(content / "scenes" / "recipes.json") << scene.dump(2);
    std::ofstream(content / "build.json") << R"({"scenes": ["scenes/recipes.json"]})";
    std::vector<std::string> script{"frames 2", Snap("recipes.png")};
    for (const auto& [name, recipe] : recipes.Sounds().items())
        script.push_back("call /Speaker#AudioSource.PlayOneShot \"" + name + "\"");
    const Outcome run = PlayScript(script, content.string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors.find("recipe"), std::string::npos) << run.errors;
    for (const auto& a : run.answers) EXPECT_EQ(a, "ok");
    // No recipe fell back to the placeholder for a missing one (magenta and black checks).
    const Shot s = Picture("recipes.png");
    ASSERT_FALSE(s.Empty());
    size_t magenta = 0;
    for (uint32_t p : s.px) magenta += (p & 0xFFFFFF) == 0xFF00FF;
    EXPECT_EQ(magenta, 0u);
}

TEST(DesktopContent, EverySpriteAndSoundTheScenesNameHasARecipe) {
    for (const std::string& problem : hl::CheckContent(HL_CONTENT_DIR)) {
        EXPECT_EQ(problem.find("sprite recipe"), std::string::npos) << problem;
        EXPECT_EQ(problem.find("sound recipe"), std::string::npos) << problem;
    }
}


TEST(DesktopContent, EveryAnimalIsDrawnAsThatAnimal) {
    hl::Content game;
    std::string error;
    ASSERT_TRUE(game.Load(HL_CONTENT_DIR, error)) << error;
    // The pictures of each animal: the mom's sprite, the dad's, their lab screens, and the hybrids, each
    // the drawing of that animal (a hybrid's of its mom and dad).
    const std::vector<std::pair<std::string, std::string>> pictures{
        {"cat", "drawings/cat/whole.svg"}, {"dog", "drawings/dog/whole.svg"}, {"tiger", "drawings/tiger/whole.svg"},
        {"flamingo", "drawings/flamingo/whole.svg"}, {"panda", "drawings/panda/whole.svg"},
        {"horse", "drawings/horse/whole.svg"}, {"turtle", "drawings/turtle/whole.svg"}, {"frog", "drawings/frog/whole.svg"},
        {"evolution_bee", "drawings/bee/whole.svg"}, {"evolution_dragon", "drawings/dragon/whole.svg"},
        {"evolution_chicken", "drawings/chicken/whole.svg"}, {"evolution_seahorse", "drawings/seahorse/whole.svg"},
        {"evolution_butterfly", "drawings/butterfly/whole.svg"}, {"evolution_kangaroo", "drawings/kangaroo/whole.svg"},
        {"evolution_iguana", "drawings/iguana/whole.svg"}, {"evolution_shark", "drawings/shark/whole.svg"},
        {"evolution_screen_seahorse", "drawings/seahorse/whole.svg"}, {"evolution_screen_bee", "drawings/bee/whole.svg"},
        {"evolution_hybrid_cat", "drawings/hybrid/cat-bee/whole.svg"}, {"evolution_hybrid_dog", "drawings/hybrid/dog-seahorse/whole.svg"},
        {"evolution_hybrid_tiger", "drawings/hybrid/tiger-iguana/whole.svg"},
        {"evolution_hybrid_flamingo", "drawings/hybrid/flamingo-dragon/whole.svg"},
        {"evolution_hybrid_panda", "drawings/hybrid/panda-butterfly/whole.svg"},
        {"evolution_hybrid_horse", "drawings/hybrid/horse-shark/whole.svg"},
        {"evolution_hybrid_turtle", "drawings/hybrid/turtle-chicken/whole.svg"},
        {"evolution_hybrid_frog", "drawings/hybrid/frog-kangaroo/whole.svg"}};
    for (const auto& [sprite, file] : pictures) {
        SCOPED_TRACE(sprite);
        ASSERT_TRUE(game.Sprites().contains(sprite));
        EXPECT_EQ(game.Sprites()[sprite].value("svg", ""), file);
        EXPECT_TRUE(fs::exists(fs::path(HL_CONTENT_DIR) / file));
    }
}

TEST_F(DesktopTest, ScreenshotFlagDrawsTheFirstFramesAndQuits) {
    const Outcome run = Launch("--data '" + (dir_ / "data").string() + "' --window 540x960 --screenshot '" +
                           (dir_ / "first.png").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Shot s = Picture("first.png");
    ASSERT_FALSE(s.Empty());
    EXPECT_GT(DistinctColours(s), 100u);
}

TEST_F(DesktopTest, BadFlagsAreRefusedWithTheirName) {
    struct Case {
        const char* args;
        const char* message;
    };
    const std::vector<Case> cases{
        {"--frobnicate 1", "unknown flag --frobnicate"},
        {"--frames 0", "--frames"},
        {"--frames", "--frames needs a value"},
        {"--seed many", "--seed"},
        {"--window 10x10", "--window"},
        {"--script a.txt --screenshot b.png", "do not go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = Launch(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

TEST_F(DesktopTest, AContentErrorStopsTheStartWithItsMessage) {
    const Outcome run = Launch("--data '" + (dir_ / "data").string() + "' --content '" + (dir_ / "nowhere").string() +
                           "' --frames 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("build.json"), std::string::npos) << run.errors;
}

// The rooms with the mouse: the lab's tube button, a repair, a swipe to the next tube and a tap of the
// egg in the tube room; back in the lab; the collection room, where the finished cat is dragged into
// a tube.
TEST_F(DesktopTest, TheRoomsArePlayedWithTheMouse) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    for (const char* key : {"Scientist int 1", "CatContainer int 1", "SlotPanel1unlocked int 1", "1Orderfinish int 1",
                            "1Orderpanel int 1", "CatContainerCloseToComplete int 1", "Diamonds int 5"})
        ASSERT_EQ(run(std::string("pref set ") + key), "ok");
    ASSERT_EQ(run("wait 10"), "ok");
    ASSERT_EQ(run("scene"), "ok 1");
    ASSERT_TRUE(Click(window, "/Canvas/RoomButtons/TubeRoomButton"));
    ASSERT_EQ(run("frames 2"), "ok");
    ASSERT_EQ(run("scene"), "ok 2");
    ASSERT_EQ(run(Snap("broken.png")), "ok");
    ASSERT_TRUE(Click(window, "/Canvas/Room/Tubes/Tube1/TubeCanvas/Repair/RepairButton"));
    EXPECT_EQ(run("pref get Tube1"), "ok int 1");
    EXPECT_EQ(run("get @Diamond.numberOfDiamond"), "ok 0");
    ASSERT_EQ(run("frames 3"), "ok");
    EXPECT_EQ(run("shown /Canvas/Room/Tubes/Tube1/Animals/Slot1Animal"), "ok true");
    ASSERT_EQ(run(Snap("repaired.png")), "ok");
    // A drag of 60 window pixels to the left (120 on the canvas) brings the second tube to the front.
    for (const char* command : {"mouse down 300 500", "frames 1", "mouse move 270 500", "frames 1", "mouse move 240 500",
                                "frames 1", "mouse up 240 500", "wait 1"})
        ASSERT_EQ(run(command), "ok") << command;
    EXPECT_EQ(run("get /Canvas/Room/Tubes#SlideTubes.childOrder"), "ok 1");
    ASSERT_TRUE(Click(window, "/Canvas/EggPanel/Egg"));
    EXPECT_EQ(run("pref get ClickedTime"), "ok int 1");
    ASSERT_TRUE(Click(window, "/Canvas/TopBar/BackButton"));
    ASSERT_EQ(run("frames 2"), "ok");
    EXPECT_EQ(run("scene"), "ok 1");

    // The collection room: the cat on the shelf stands at canvas (271, 1210), window (136, 605).
    ASSERT_EQ(run("load 3"), "ok");
    ASSERT_EQ(run("frames 3"), "ok");
    EXPECT_EQ(run("shown /Shelf/Slot1Animal"), "ok true");
    for (const char* command : {"mouse down 136 605", "frames 1", "mouse move 100 605", "frames 1", "mouse move 58 605",
                                "frames 3", "mouse up 58 605", "frames 2"})
        ASSERT_EQ(run(command), "ok") << command;
    EXPECT_EQ(run("shown /Tubes/CollectionTube1/Inside"), "ok true");
    EXPECT_EQ(run("shown /Shelf/Slot1Animal"), "ok false");
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");

    const Shot broken = Picture("broken.png"), repaired = Picture("repaired.png");
    ASSERT_FALSE(broken.Empty());
    ASSERT_FALSE(repaired.Empty());
    const Region tube{540, 1030, 330, 700};  // the front tube: its centre and size on the canvas, y up
    EXPECT_GT(tube.ChangedShare(broken, repaired), 0.05) << "the repaired tube looks like the broken one";
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// The lucky wheel in the window

TEST_F(DesktopTest, TheLuckyWheelVisiblyTurnsAndComesToRest) {
    const std::string wheel = "/Canvas/Rewards/LuckyWheelPanel/Panel/Window/Wheel";
    const Outcome run = PlayScript({
        // Past the tutorial, which hands out spins of its own: the wheel offers its bonus spin.
        // The wheel's button shows 30 s into the start.
        "pref set Scientist int 1", "pref set EvolutionTutorial int 4", "load 1", "wait 31",
        "click /Canvas/Rewards/Hud/LeftPanel/LuckyWheelButton", "wait 0.3",
        "rect " + wheel,
        "sounds",
        "click /Canvas/Rewards/LuckyWheelPanel/Panel/Window/AdButton",
        "sounds",
        "frames 20", Snap("turning1.png"), "frames 6", Snap("turning2.png"),
        "frames 240", "get @LuckyWheel.rotateBool",
        // The prize panel comes up over the wheel; put it away to see the wheel at rest.
        "frames 5", "call /Canvas/Rewards/LuckyWheelPanel/Panel/Window/Pointer/Tip#Selector.ClosePanel",
        "frames 2", Snap("rest1.png"), "frames 30", Snap("rest2.png"),
    });
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_GE(run.answers.size(), 16u);
    const std::optional<WindowBox> box = WindowBox::Parse(run.answers[6]);
    ASSERT_TRUE(box) << run.answers[6];
    EXPECT_EQ(run.answers[9], "ok [\"luckywheel\"]");
    EXPECT_EQ(run.answers[15], "ok false");

    const Shot a = Picture("turning1.png"), b = Picture("turning2.png");
    const Shot c = Picture("rest1.png"), d = Picture("rest2.png");
    for (const Shot* s : {&a, &b, &c, &d}) ASSERT_FALSE(s->Empty());
    const Region face = box->OnCanvas();
    // A tenth of a second apart, the turning wheel's sectors have moved under most of its face ...
    EXPECT_GT(face.ChangedShare(a, b), 0.2) << "the wheel does not visibly turn";
    // ... and at rest it stays as it is.
    EXPECT_LT(face.ChangedShare(c, d), 0.01) << "the wheel still moves after it stopped";
    EXPECT_GT(DistinctColours(c), 100u);
}

// ---------------------------------------------------------------------------------------------
// Driving the window from standard input, and the window's own commands inside `repeat`

TEST_F(DesktopTest, AScriptFromStandardInputDrivesTheWindowAndRepeatRunsItsCommands) {
    const std::string press = "mouse down " + kButtonX + " " + kButtonY + "; frames 1; mouse up " + kButtonX + " " +
                              kButtonY + "; frames 1";
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const std::string commands = "frames 1\\nrepeat 3 " + press + "\\n" + "repeat 1 " + Snap("shot.png") +
                                 "\\nrepeat 1 window bogus\\ntext /Canvas/Counter\\n";
    const std::string line = "cd '" + dir_.string() + "' && printf '" + commands + "' | env SDL_AUDIODRIVER=dummy '" +
                             HL_BINARY "' --data '" + (dir_ / "data").string() + "' --window " + std::to_string(kWindowW) +
                             "x" + std::to_string(kWindowH) + " --content '" + DemoContent() + "' --script - > '" +
                             out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
    const std::vector<std::string> expected{
        "ok", "ok", "ok",
        "error pass 1: usage: window focus-lost|focus-gained|minimised|restored|hidden|shown|close",
        "ok \"Count: 3\""};
    EXPECT_EQ(Lines(ReadFile(out)), expected);
    EXPECT_FALSE(Picture("shot.png").Empty()) << "the screenshot inside repeat was not taken";
}

// ---------------------------------------------------------------------------------------------
// A price the player cannot pay: the button shakes, the press changes nothing else

TEST_F(DesktopTest, AnUnaffordableBuyButtonShakesWhenPressedAndBuysNothing) {
    LiveWindow window(dir_);
    const auto run = [&](const std::string& command) { return window.Send(command); };
    // Slot 1's cat, with no DNA to spend, past the tutorial (whose pointing hand would pulse beside the button).
    for (const char* c : {"pref set Scientist int 1", "pref set CatContainer int 1", "pref set SlotPanel1unlocked int 1",
                                 "pref set EvolutionTutorial int 4",
                                 "wait 10", "frames 30", "set @Money.money 0", "frames 30"})
        ASSERT_EQ(run(c), "ok") << c;
    const std::string button = "/Canvas/Characters/SlotPanel1/Holder/CatContainer/Head/BuyButton";
    ASSERT_EQ(run("sprite " + button + "/Dna"), "ok \"dna_grey\"") << "the price is not shown as unaffordable";
    const std::optional<WindowBox> box = WindowBox::Parse(run("rect " + button));
    ASSERT_TRUE(box && box->InWindow());
    ASSERT_EQ(run(Snap("before.png")), "ok");
    for (const std::string& c : std::vector<std::string>{"mouse down " + box->Centre(), "frames 1", "mouse up " + box->Centre(), "frames 2"})
        ASSERT_EQ(run(c), "ok") << c;
    ASSERT_EQ(run(Snap("shaking.png")), "ok");
    ASSERT_EQ(run("frames 30"), "ok");
    ASSERT_EQ(run(Snap("after.png")), "ok");
    EXPECT_EQ(run("text /Canvas/Characters/SlotPanel1/Holder/CatContainer/Head/Bar/BarText"), "ok \"0 / 30\"");
    EXPECT_EQ(run("haptics"), "ok 0") << "a shake of the picture only: no pulse";
    EXPECT_EQ(run("sounds"), "ok []");
    ASSERT_EQ(window.Finish(), 0) << ReadFile(dir_ / "stderr.txt");

    const Shot before = Picture("before.png"), shaking = Picture("shaking.png"), after = Picture("after.png");
    const Region where = box->OnCanvas();
    EXPECT_GT(where.ChangedShare(before, shaking), 0.01) << "the button did not move";
    EXPECT_EQ(where.ChangedShare(before, after), 0.0) << "the button is not back in its place";
}

// ---------------------------------------------------------------------------------------------
// A plain start says nothing on standard error: facts for developers go to the data folder's
// developer log, and to standard error only when asked for

TEST_F(DesktopTest, APlainStartOnASoundStoreLeavesStandardErrorEmptyAndTheFactsInTheDeveloperLog) {
    // The first start makes the store; the ones after it start on a sound store.
    ASSERT_EQ(PlayScript({"wait 30", "quit"}).exitCode, 0);
    const fs::path log = dir_ / "data" / "developer.log";
    fs::remove(log);
    struct Case {
        const char* what;
        std::string args;
        std::string env;
        bool verbose;
    };
    const std::string data = "--data '" + (dir_ / "data").string() + "'";
    const std::string window = data + " --window " + std::to_string(kWindowW) + "x" + std::to_string(kWindowH);
    std::ofstream(dir_ / "quit.txt") << "wait 30\nquit\n";
    const std::string script = " --script '" + (dir_ / "quit.txt").string() + "'";
    const Case cases[] = {
        {"the window", window + script, "SDL_AUDIODRIVER=dummy", false},
        {"the host", "host " + data + script, "SDL_AUDIODRIVER=dummy", false},
        {"the window, asked to say more", window + script, "SDL_AUDIODRIVER=dummy HYBRIDLAB_VERBOSE=1", true},
        {"the host, asked with --verbose", "host " + data + script + " --verbose", "SDL_AUDIODRIVER=dummy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(log);
        const Outcome run = Launch(c.args, c.env);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::string written = ReadFile(log);
        // The build has no analytics key: a developer's fact, said once however many scenes start.
        const std::string fact = "api key refused";
        ASSERT_NE(written.find(fact), std::string::npos) << "developer.log: " << written;
        EXPECT_EQ(written.find(fact), written.rfind(fact)) << "said more than once: " << written;
        if (c.verbose) EXPECT_NE(run.errors.find(fact), std::string::npos) << run.errors;
        else EXPECT_EQ(run.errors, "");
    }
}
