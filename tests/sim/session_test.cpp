// Recorded sessions: a session played on one copy of the game, written by the recorder as the
// window writes it, replays on a fresh host to the same store and the same scene, and a file cut
// short or edited replays up to its first bad line and names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/session_recorder.h"
#include "app/session/session_replay.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/clock.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

// A fixed start keeps the recording independent of the machine's own clock.
constexpr int64_t kStart = 639'000'000'000'000'000;  // some moment of 2025

// The middle of an interface element, in the canvas points the input takes.
Vec2 CentreOf(Host& host, const std::string& path) {
    // The host resolves the path first, so a search such as "@BoxSelector/SelectButton" works as
    // well as a full path from the root.
    const std::string answer = host.Execute("path " + path);
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << path << ": " << answer;
    SceneObject* o = nullptr;
    // Walk the printed path down from the roots.
    std::string rest = answer.substr(5, answer.size() - 6);
    const auto& roots = host.App().Eng().ActiveScene()->Roots();
    // Takes one name per turn. For "Canvas/Taps" the slash is found at 6, the next name starts at
    // 7, and the missing second slash is read as the end, 11; from becomes 12 and the loop ends.
    for (size_t from = 0; from <= rest.size();) {
        const size_t slash = std::min(rest.find('/', from), rest.size());
        const std::string name = rest.substr(from, slash - from);
        // The first name is looked up among the scene's roots, each later one among the children
        // of the object just found.
        const auto& list = o ? o->Children() : roots;
        SceneObject* next = nullptr;
        for (const auto& c : list)
            if (c->name == name && !c->DestroyPending()) next = c.get();
        if (!next) return {};
        o = next;
        from = slash + 1;
    }
    // Local coordinates start at the pivot, so the middle lies at (0.5 - pivot) * size. A 200 by
    // 80 element with its pivot at (0, 1) has its middle at (100, -40), which the world matrix
    // then places on the canvas.
    const Vec3 c = o->WorldMatrix().Apply({(0.5f - o->rect.pivot.x) * o->rect.size.x, (0.5f - o->rect.pivot.y) * o->rect.size.y, 0});
    return {c.x, c.y};
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("hl-session-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "played");
        fs::create_directories(dir_ / "replayed");
    }
    void TearDown() override {
        // A failed test leaves its folder behind, so the recording and both saves can be looked
        // at.
        if (!HasFailure()) fs::remove_all(dir_);
    }
    // The options shared by recording, replay and relaunch; they differ in the data folder. The
    // start time and time zone are left out here and set by Record alone.
    AppOptions Options(const fs::path& data) const {
        AppOptions o;
        o.dataDir = data;
        o.contentDir = HL_CONTENT_DIR;
        o.manualClock = true;
        o.recordAnalytics = true;
        return o;
    }

    // A player's session as the window plays it: uneven frames, presses, a pause, the clock moving.
    void Record(const fs::path& file, std::string& store, std::string& dump) {
        AppOptions o = Options(dir_ / "played");
        o.clockUtcTicks = kStart;
        o.tzMinutes = 60;
        SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, error)) << error;
        // These values must match the options the host starts with. Replay sets neither the clock
        // nor the time zone, so the file has to carry them.
        recorder.Begin({}, kStart, 60, o.seed);
        Host host(o);
        ASSERT_TRUE(host.Start(error)) << error;
        recorder.Attach(host);
        // Wall-clock time, kept apart from the frame times so that the two can drift.
        int64_t real = kStart;
        int frame = 0;
        auto run = [&](double seconds) {
            for (double t = 0; t < seconds;) {
                // Frames 3, 10, 17 and so on take a long 0.1 s; the others vary from 1/55 to 1/63
                // s. A replay that assumed an even frame rate would drift from the recording.
                const float dt = frame % 7 == 3 ? 0.1f : 1.0f / (55 + frame % 9);  // a window's frame times
                // Frame 0 and each fiftieth frame after it add 2,000,000 ticks, so the wall clock
                // runs ahead of the summed frame times.
                real += static_cast<int64_t>(dt * kTicksPerSecond) + (frame % 50 == 0 ? 2'000'000 : 0);
                // The game advances by what BeforeFrame returns, not by dt itself, so the recorder
                // decides the step the game sees. BeforeFrame and AfterFrame have to enclose each
                // frame.
                host.App().Frame(recorder.BeforeFrame(dt, real));
                recorder.AfterFrame();
                t += dt;
                ++frame;
            }
        };
        auto press = [&](const std::string& path) {
            // The position is looked up again for each press, since the element may have moved or
            // been rebuilt since the last one.
            const Vec2 at = CentreOf(host, path);
            recorder.Pointer(Input::Phase::Down, at);
            // Frames run between down and up, and again after up, so the game sees the two phases
            // in separate frames.
            run(0.05);
            recorder.Pointer(Input::Phase::Up, at);
            run(0.05);
        };
        run(3);
        // The presses below name objects of this scene, so recording stops here if the opening has
        // not reached it within three seconds.
        ASSERT_EQ(host.Execute("scene"), "ok 1");
        press("/Scientist/Dim");
        press("/Scientist/Dim");
        press("@BoxSelector/SelectButton");
        run(4.7);
        press("@BoxSelector/SelectButton");
        run(6);
        ASSERT_EQ(host.Execute("pref get Scientist"), "ok int 1");
        for (int i = 0; i < 6; ++i) press("/Canvas/Taps/TapButton");
        for (int i = 0; i < 3; ++i) press("/Canvas/Characters/SlotPanel1/Holder/0/Head/BuyButton");
        // Three buy presses give three owned parts. The last of them is also the last press in the
        // file, which the edited-session test relies on.
        EXPECT_EQ(host.Execute("get /Canvas/Characters/SlotPanel1/Holder/0/Head#ProductClass.owned"), "ok 3");
        // Away for ten minutes: the offline earnings wait on return.
        recorder.SetPaused(true, real);
        // No frame runs while paused; the wall clock alone moves on, by 600 seconds.
        real += 600 * kTicksPerSecond;
        recorder.SetPaused(false, real);
        run(3);
        recorder.SetPaused(true, real);
        recorder.Finish();
        // Read after Finish and straight from the host, so these queries are not part of the
        // recorded session.
        store = host.Execute("pref get Level") + host.Execute("pref get LastTime") +
                host.Execute("get @Money.money");
        dump = host.Execute("dump");
    }

    // Replays into the "replayed" folder and returns the exit code: 0 when the session matches, 1
    // when a line fails or the result differs.
    int Replay(const fs::path& file, std::string& out, std::string& err) {
        HostFlags flags;
        flags.app = Options(dir_ / "replayed");
        flags.script = file.string();
        std::ostringstream o, e;
        const int code = ReplaySessionFile(flags, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    fs::path dir_;
};

TEST_F(SessionTest, ARecordedSessionReplaysToTheSameStoreAndScene) {
    const fs::path file = dir_ / "session.txt";
    std::string store, dump;
    Record(file, store, dump);
    ASSERT_TRUE(IsSessionFile(file));
    std::string out, err;
    ASSERT_EQ(Replay(file, out, err), 0) << err;
    EXPECT_EQ(err, "");
    // The replay checked every key and the dump against the recording; check it the other way too.
    EXPECT_NE(out.find(dump + "\n"), std::string::npos) << "the replay's dump differs";
    AppOptions o = Options(dir_ / "replayed");
    std::string error;
    Host again(o);  // the replay's saved game, as the next launch reads it
    ASSERT_TRUE(again.Start(error)) << error;
    Host recorded(Options(dir_ / "played"));
    ASSERT_TRUE(recorded.Start(error)) << error;
    const auto keys = recorded.App().Store().Keys();
    EXPECT_EQ(again.App().Store().Keys(), keys);
    // The answers include the type, as in "ok int 1", so a value saved under another type fails as
    // well as a different value.
    for (const std::string& key : keys) EXPECT_EQ(again.Execute("pref get " + key), recorded.Execute("pref get " + key)) << key;
    // Shows that the recorded game really had an integer to save; two empty stores would pass the
    // comparison above.
    EXPECT_NE(store.find("ok int"), std::string::npos);
}

TEST_F(SessionTest, ACutOrEditedSessionStopsAtItsFirstBadLine) {
    const fs::path file = dir_ / "session.txt";
    std::string store, dump;
    Record(file, store, dump);
    std::vector<std::string> lines;
    {
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // Zero stands for "not found", which works because none of the wanted lines is the first of
    // the file. The first* values keep their first match, the last* values are overwritten up to
    // the end.
    size_t firstPointer = 0, lastPress = 0, firstDt = 0, lastDump = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!firstPointer && lines[i].rfind("pointer ", 0) == 0) firstPointer = i;
        if (lines[i].rfind("pointer down ", 0) == 0) lastPress = i;
        if (!firstDt && lines[i].rfind("dt ", 0) == 0) firstDt = i;
        if (lines[i].rfind("=> ok {", 0) == 0) lastDump = i;
    }
    ASSERT_TRUE(firstPointer && firstDt && lastDump);
    struct Case {
        std::string name;
        std::function<std::string()> write;  // the file's text
        std::string message;
    };
    // Keeps the first upTo lines. Without the final newline the file ends inside its last line, as
    // an interrupted write would leave it.
    auto join = [&](size_t upTo, bool newline) {
        std::string text;
        for (size_t i = 0; i < upTo; ++i) text += lines[i] + "\n";
        if (!newline && !text.empty()) text.pop_back();
        return text;
    };
    // Replaces one line and keeps the line count, so the numbers in the expected messages still
    // hold.
    auto edited = [&](size_t at, const std::string& line) {
        auto copy = lines;
        copy[at] = line;
        std::string text;
        for (const auto& l : copy) text += l + "\n";
        return text;
    };
    const std::vector<Case> cases = {
        {"cut between lines", [&] { return join(firstPointer + 3, true); },
         "session line " + std::to_string(firstPointer + 4) + ": the file ends without \"# end of session\": it was cut short"},
        {"cut inside a line", [&] { return join(firstPointer + 1, false); },
         "session line " + std::to_string(firstPointer + 1) + ": cut short (\""},
        {"a command edited", [&] { return edited(firstDt, "dt fast"); },
         "session line " + std::to_string(firstDt + 1) + ": \"dt fast\": error usage: dt SECONDS"},
        {"the last purchase missed", [&] { return edited(lastPress, "pointer down 10 10"); },
         "the replay differs from the recording"},
        {"the end state edited", [&] { return edited(lastDump, "=> ok {}"); },
         "session line " + std::to_string(lastDump + 1) + ": the replay differs from the recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, because a replay refuses one that already holds a saved
        // game.
        fs::remove_all(dir_ / "replayed");
        fs::create_directories(dir_ / "replayed");
        const fs::path broken = dir_ / "broken.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the replay opens it.
        std::ofstream(broken) << c.write();
        std::string out, err;
        EXPECT_EQ(Replay(broken, out, err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(SessionTest, ASessionReplaysOnlyIntoAnEmptyFolder) {
    const fs::path file = dir_ / "session.txt";
    std::string store, dump;
    Record(file, store, dump);
    HostFlags flags;
    flags.app = Options({});
    flags.script = file.string();
    std::ostringstream out, err;
    // Code 2 means the replay was refused because of its folder, as opposed to 1 for a replay that
    // went wrong.
    EXPECT_EQ(ReplaySessionFile(flags, out, err), 2);
    EXPECT_NE(err.str().find("give --data EMPTY_FOLDER"), std::string::npos) << err.str();
    flags.app = Options(dir_ / "played");  // holds the recorded game's save
    std::ostringstream out2, err2;
    EXPECT_EQ(ReplaySessionFile(flags, out2, err2), 2);
    EXPECT_NE(err2.str().find("holds a saved game"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace hl
